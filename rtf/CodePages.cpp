#include "rtf/CodePages.hpp"

#include <cstddef>

namespace dodurada::rtf {

namespace {

struct CharsetCodePage {
  int charset;  // \fcharset
  int codePage;
};

constexpr CharsetCodePage kCharsetCodePages[] = {
    {77, 10000},  // Mac Roman
    {128, 932},   // Japanese (Shift JIS)
    {129, 949},   // Korean (Unified Hangul)
    {134, 936},   // Simplified Chinese (GBK)
    {136, 950},   // Traditional Chinese (Big5)
    {161, 1253},  // Greek
    {162, 1254},  // Turkish
    {163, 1258},  // Vietnamese
    {177, 1255},  // Hebrew
    {178, 1256},  // Arabic
    {186, 1257},  // Baltic
    {204, 1251},  // Cyrillic
    {222, 874},   // Thai
    {238, 1250},  // Central European
    {254, 437},   // PC 437
    {255, 850},   // OEM
};

}  // namespace

int codePageOfCharset(int charset) {
  for (const CharsetCodePage& entry : kCharsetCodePages) {
    if (entry.charset == charset) return entry.codePage;
  }
  return 0;
}

const char* doubleByteDecoderName(int codePage) {
  switch (codePage) {
    case 932:
      return "windows-932";
    case 936:
      return "windows-936";
    case 949:
      return "windows-949";
    case 950:
      return "windows-950";
    default:
      return nullptr;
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
