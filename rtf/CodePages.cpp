#include "rtf/CodePages.hpp"

#include <cstddef>

namespace dodurada::rtf {

int codePageOfCharset(int charset) {
  switch (charset) {
    case 77:
      return 10000;  // Mac Roman
    case 161:
      return 1253;  // Greek
    case 162:
      return 1254;  // Turkish
    case 163:
      return 1258;  // Vietnamese
    case 177:
      return 1255;  // Hebrew
    case 178:
      return 1256;  // Arabic
    case 186:
      return 1257;  // Baltic
    case 204:
      return 1251;  // Cyrillic
    case 222:
      return 874;  // Thai
    case 238:
      return 1250;  // Central European
    case 254:
      return 437;  // PC 437
    case 255:
      return 850;  // OEM
    default:
      return 0;
  }
}

const UpperHalf& tableOrWindows1252(int codePage) {
  const UpperHalf* table = upperHalf(codePage);
  return table != nullptr ? *table : *upperHalf(kWindows1252);
}

std::optional<unsigned char> encodeWindows1252(char16_t unit) {
  if (unit < 0x80) return static_cast<unsigned char>(unit);
  // Latin-1 letters sit at their own code in Windows-1252.
  if (unit >= 0xA0 && unit <= 0xFF) return static_cast<unsigned char>(unit);
  const UpperHalf& table = *upperHalf(kWindows1252);
  for (std::size_t i = 0; i < 0x20; ++i) {
    if (table[i] == unit && unit != 0xFFFD) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace dodurada::rtf
