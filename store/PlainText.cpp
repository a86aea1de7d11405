/*
 * Turns the bytes of a plain-text file into a string with uniform line ends, and puts such a
 * string into a document as its whole content. The encoding is found by trying: byte order mark,
 * pure ASCII, strict UTF-8, then Windows-1252, which gives a character for each byte.
 */
#include "store/PlainText.hpp"

#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>

#include "rtf/CodePages.hpp"

namespace dodurada::rtf {

namespace {

QString decodeWindows1252(QByteArrayView data) {
  const UpperHalf& table = tableOrWindows1252(kWindows1252);
  QString text(data.size(), Qt::Uninitialized);
  QChar* out = text.data();
  for (const char byte : data) *out++ = QChar(decodeByte(table, static_cast<unsigned char>(byte)));
  return text;
}

bool isAscii(QByteArrayView data) {
  for (const char byte : data) {
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  }
  return true;
}

}  // namespace

QString decodePlainText(QByteArrayView data) {
  QString text;
  if (data.startsWith("\xEF\xBB\xBF")) {
    text = QStringDecoder(QStringDecoder::Utf8)(data.sliced(3));
  } else if (isAscii(data)) {
    text = QString::fromLatin1(data);
  } else {
    // Stateless makes a sequence cut off at the end an error too, so "caf" followed by the lone
    // byte E9 falls back to Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(data);
    if (utf8.hasError()) text = decodeWindows1252(data);
  }
  // Pairs go first; otherwise each CR LF would become two line ends.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

void setPlainTextContent(QTextDocument& document, QString text) {
  for (QChar& ch : text) {
    const char16_t unit = ch.unicode();
    // Characters a document keeps for its own structure or that no text holds.
    if ((unit >= 0xFDD0 && unit <= 0xFDEF) || unit >= 0xFFFE || unit == 0xFFFC) {
      ch = QChar::ReplacementCharacter;
    } else if (unit == 0x2029) {
      ch = u'\n';
    }
  }
  // Only one line end goes: "a\n\n" still gives an empty second line.
  if (text.endsWith(u'\n')) text.chop(1);
  const bool undo = document.isUndoRedoEnabled();
  document.setUndoRedoEnabled(false);
  QTextCursor cursor(&document);
  // Cleared inside the edit block, the text is laid out once, from scratch.
  cursor.beginEditBlock();
  document.clear();
  cursor = QTextCursor(&document);
  cursor.insertText(text);
  cursor.endEditBlock();
  document.setUndoRedoEnabled(undo);
  document.setModified(false);
}

}  // namespace dodurada::rtf
