#pragma once
// Puts a month sheet into a rich-text document: one paragraph a line, Sunday
// lines in pure red, every other line in the main colour, all in the
// document's default font.

#include <QColor>

#include "core/month_sheet.hpp"

class QTextDocument;

namespace dodurada {

inline const QColor kSundayRed{255, 0, 0};

// Replaces the document's whole content with the sheet. Every line carries its
// colour explicitly, so the colours travel with the text into files and print.
void writeSheet(QTextDocument& document, const MonthSheet& sheet, const QColor& mainColour);

}  // namespace dodurada
