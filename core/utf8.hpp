#pragma once
// Character counts of UTF-8 text: the sheet's widths are in characters, not bytes.

#include <cstddef>
#include <string>
#include <string_view>

namespace dodurada {

std::size_t characterCount(std::string_view utf8);
// Appends spaces until the text holds `width` characters; longer text is kept whole.
std::string padRight(std::string_view utf8, std::size_t width);

}  // namespace dodurada
