#pragma once
// Writes a QTextDocument as Rich Text Format: a standard, ASCII-only document
// (Windows-1252 header, font, colour and list tables) with one paragraph a
// block, each with its alignment and indents and ended by \par; for every run
// its font family, size, bold, italic, underline, strike-out, raised or
// lowered position, colour and highlight. Lists are written as \ls lists with
// their numbers as \listtext for older readers, tables as \trowd rows with the
// cells' widths, images as PNG or JPEG \pict data (a picture read from a file
// goes back as it came). Spaces at the end of a line are kept.

#include <QByteArray>

class QTextDocument;

namespace dodurada::rtf {

QByteArray writeRtf(const QTextDocument& document);

}  // namespace dodurada::rtf
