#pragma once
// The May 2024 month sheet in a document whose default font is the sheet's:
// bold, underlined DejaVu Sans.

#include <QStringList>

#include "tests/TestTexts.hpp"

class QTextDocument;

namespace dodurada::test {

inline constexpr const char* kSheetFamily = "DejaVu Sans";

// Fills the document with the sheet, main colour black, Sundays red.
void writeMaySheet(QTextDocument& document);

}  // namespace dodurada::test
