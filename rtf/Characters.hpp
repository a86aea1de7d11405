#pragma once
// Which characters of a file reach the document, and as what.

#include <QByteArrayView>
#include <QString>
#include <optional>

#include "rtf/CodePages.hpp"

namespace dodurada::rtf {

// Non-characters are for a program's own use, never for exchanged text.
inline bool isNonCharacter(char16_t unit) {
  return (unit >= 0xFDD0 && unit <= 0xFDEF) || unit == 0xFFFE || unit == 0xFFFF;
}

// The character as the document keeps it, or nothing: control characters would
// split a paragraph or show nothing, and U+FFFC is the document's own mark of
// a picture.
inline std::optional<char16_t> keptCharacter(char16_t unit) {
  if ((unit < 0x20 && unit != u'\t') || unit == 0x7F || unit == 0xFFFC) return std::nullopt;
  if (unit == 0x2029) return u'\u2028';
  if (isNonCharacter(unit)) return u'\uFFFD';
  return unit;
}

// Bytes decoded in a code page, keeping the characters keptCharacter keeps.
inline QString decodeKept(const UpperHalf& table, QByteArrayView bytes) {
  QString text;
  for (const char c : bytes) {
    if (const auto kept = keptCharacter(decodeByte(table, static_cast<unsigned char>(c))))
      text.append(QChar(*kept));
  }
  return text;
}

}  // namespace dodurada::rtf
