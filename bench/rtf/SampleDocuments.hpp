#pragma once
// Documents to time the RTF reader and writer on.

#include <QByteArray>

class QTextDocument;

namespace dodurada::bench {

// The May 2024 sheet, default font bold underlined DejaVu Sans, Sundays red.
void writeMaySheet(QTextDocument& document);

// RTF of at least `minimumBytes`: sheet lines over and over, in several fonts,
// sizes, styles and colours, with accented notes here and there.
QByteArray largeRtf(qsizetype minimumBytes);

}  // namespace dodurada::bench
