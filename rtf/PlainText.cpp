/*
 * Turns the bytes of a text file into a string with \n line ends, and such a string into a
 * document of unformatted paragraphs. Decoding goes from the surest sign to the last resort: a
 * UTF-8 byte order mark, pure ASCII, valid UTF-8, then Windows-1252.
 */
#include "rtf/PlainText.hpp"

#include <QStringDecoder>

#include "rtf/CodePages.hpp"
#include "rtf/RichText.hpp"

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
    // Stateless makes a sequence cut off at the end an error too, instead of waiting for more
    // bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(data);
    if (utf8.hasError()) text = decodeWindows1252(data);
  }
  // Pairs go first; otherwise the \r of "\r\n" would become a line end of its own and double each
  // break.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

void setPlainTextContent(QTextDocument& document, const QString& text) {
  RichText rich;
  QStringView rest(text);
  // The last \n ends a line and starts none: "a\nb\n" gives two paragraphs.
  if (rest.endsWith(u'\n')) rest.chop(1);
  for (const QStringView line : rest.split(u'\n')) {
    RichParagraph paragraph;
    if (!line.isEmpty()) paragraph.runs.push_back(RichRun{line.toString(), 0});
    rich.paragraphs.push_back(std::move(paragraph));
  }
  fillDocument(rich, document);
}

}  // namespace dodurada::rtf
