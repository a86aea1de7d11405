#pragma once
// Character sets of RTF text: code pages of \ansicpg and \fcharset, decoding of
// single bytes and the Windows-1252 encoding the writer uses.

#include <optional>

#include "rtf/CodePageTables.hpp"

namespace dodurada::rtf {

inline constexpr int kWindows1252 = 1252;

// The code page of an RTF \fcharset value; 0 for "the document's code page"
// (ANSI, default, symbol).
int codePageOfCharset(int charset);

// Whether a code page writes characters in one or two bytes (Japanese,
// Simplified and Traditional Chinese, Korean): those are decoded with their
// lead bytes by doubleByteDecoderName's decoder, never byte by byte.
inline bool isDoubleByte(int codePage) {
  return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}
// The name QStringDecoder knows the double-byte code page by.
const char* doubleByteDecoderName(int codePage);

// The table for a code page, Windows-1252's when the code page is unknown.
const UpperHalf& tableOrWindows1252(int codePage);

inline char16_t decodeByte(const UpperHalf& table, unsigned char byte) {
  return byte < 0x80 ? char16_t{byte} : table[static_cast<unsigned>(byte - 0x80)];
}

// The Windows-1252 byte of a character, nothing when the set lacks it.
std::optional<unsigned char> encodeWindows1252(char16_t unit);

}  // namespace dodurada::rtf
