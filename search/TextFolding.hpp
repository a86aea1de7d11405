#pragma once
// Text as a search compares it: lower case, without accents, ligatures
// spelled out (œ → oe, æ → ae, ß → ss), curly apostrophes straight and every
// kind of space a plain one. "Noël", "NOEL" and "noel" fold alike.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dodurada::search {

// Appends the folded form of the UTF-8 text to `out`.
void appendFolded(std::string_view utf8, std::string& out);
// The same, and for each byte appended the offset in `utf8` of the
// character it comes from.
void appendFolded(std::string_view utf8, std::string& out, std::vector<std::uint32_t>& sources);

std::string folded(std::string_view utf8);

}  // namespace dodurada::search
