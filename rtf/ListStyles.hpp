#pragma once
// RTF's number formats (\levelnfc) and the list styles of the view, both ways:
// the reader and the writer share them.

#include <QTextListFormat>

namespace dodurada::rtf {

// The list style of an RTF number format.
QTextListFormat::Style listStyleOfNumberFormat(int numberFormat);
// The \levelnfc of a list style, the inverse of the above.
int numberFormatOfListStyle(QTextListFormat::Style style);

}  // namespace dodurada::rtf
