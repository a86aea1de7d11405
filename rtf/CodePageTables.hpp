#pragma once
// Single-byte code pages: the characters of bytes 0x80 to 0xFF (the lower half
// is ASCII in all of them). Bytes a code page leaves undefined read as U+FFFD.

#include <array>

namespace dodurada::rtf {

using UpperHalf = std::array<char16_t, 128>;

// The table of a code page number (1252, 1250, 437, 10000 …), nullptr when the
// code page has none.
const UpperHalf* upperHalf(int codePage);

}  // namespace dodurada::rtf
