#include "core/utf8.hpp"

namespace dodurada {

std::size_t characterCount(std::string_view utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) {
    // Continuation bytes (10xxxxxx) belong to the character before them.
    if ((static_cast<unsigned char>(byte) & 0xC0U) != 0x80U) ++count;
  }
  return count;
}

std::string padRight(std::string_view utf8, std::size_t width) {
  std::string padded{utf8};
  const std::size_t count = characterCount(utf8);
  if (count < width) padded.append(width - count, ' ');
  return padded;
}

}  // namespace dodurada
