#pragma once
// The May 2024 month sheet in a document whose default font is the sheet's:
// bold, underlined DejaVu Sans.

#include <QStringList>

#include "tests/TestTexts.hpp"

#include <QDate>
#include <QString>
#include <QTextCursor>

#include "core/sheet_form.hpp"

class QTextDocument;

namespace dodurada::test {

inline constexpr const char* kSheetFamily = "DejaVu Sans";

// Fills the document with the sheet, main colour black, Sundays red.
void writeMaySheet(QTextDocument& document);

// The May sheet's first day; the line of its day k is block kFirstDayBlock + k.
inline const QDate kMay2024(2024, 5, 1);
inline constexpr int kFirstDayBlock = 3;
// The form the May sheet is written in: French dates, France's holidays.
inline const SheetForm kFrenchForm{"dd/MM/yyyy"};

// A cursor at the end of the block `block`.
QTextCursor endOfBlock(QTextDocument& document, int block);
// Types `text` at the end of the line of day `day` (0 = the 1st).
void typeAfterDay(QTextDocument& document, int day, const QString& text);

// The sheet saved as May 2024's month file, opened and saved again as RTF by
// LibreOffice (`office`), and read back into `back` as a load reads it.
// Empty when all went well, else what failed.
QString throughLibreOffice(const QString& office, const QTextDocument& sheet, QTextDocument& back);

}  // namespace dodurada::test
