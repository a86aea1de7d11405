#pragma once
// Writes a QTextDocument as Rich Text Format: a standard, ASCII-only document
// (Windows-1252 header, font and colour tables) with one paragraph a block,
// each ended by \par, and for every run its font family, size, bold, italic,
// underline, strike-out and colour. Spaces at the end of a line are kept.

#include <QByteArray>

class QTextDocument;

namespace dodurada::rtf {

QByteArray writeRtf(const QTextDocument& document);

}  // namespace dodurada::rtf
