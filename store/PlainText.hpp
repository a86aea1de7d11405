#pragma once
// Plain-text files: the fallback for a month file that is not RTF.

#include <QByteArrayView>
#include <QString>

class QTextDocument;

namespace dodurada::rtf {

// Decodes a plain-text file: UTF-8 when it starts with a byte order mark or is
// valid UTF-8 holding non-ASCII bytes, Windows-1252 otherwise. CR LF, LF and CR
// all end a line; the result separates lines with '\n'.
QString decodePlainText(QByteArrayView data);

// Replaces the document's content with the text, one block a line, in the
// document's default format. A line end closing the last line adds no empty
// line. Characters a document reserves for its structure become U+FFFD. The
// document's default font and text options stay.
void setPlainTextContent(QTextDocument& document, QString text);

}  // namespace dodurada::rtf
