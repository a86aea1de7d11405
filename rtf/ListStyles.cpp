/*
 * Translates between RTF number formats and Qt list styles through one table, so both directions
 * agree on the five numbered styles. Everything else collapses into bullets: format 5 reads as a
 * disc, and a disc goes back as 23.
 */
#include "rtf/ListStyles.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace dodurada::rtf {

namespace {

constexpr int kBullet = 23;

constexpr std::array<std::pair<int, QTextListFormat::Style>, 5> kNumbered = {{
    {0, QTextListFormat::ListDecimal},
    {1, QTextListFormat::ListUpperRoman},
    {2, QTextListFormat::ListLowerRoman},
    {3, QTextListFormat::ListUpperAlpha},
    {4, QTextListFormat::ListLowerAlpha},
}};

}  // namespace

QTextListFormat::Style listStyleOfNumberFormat(int numberFormat) {
  const auto* found = std::find_if(kNumbered.begin(), kNumbered.end(),
                                   [&](const auto& entry) { return entry.first == numberFormat; });
  // Bullets (23) and all the formats the view cannot draw show as bullets.
  return found != kNumbered.end() ? found->second : QTextListFormat::ListDisc;
}

int numberFormatOfListStyle(QTextListFormat::Style style) {
  const auto* found = std::find_if(kNumbered.begin(), kNumbered.end(),
                                   [&](const auto& entry) { return entry.second == style; });
  // Discs, circles and squares are not in the table, so all three give 23 and their difference is
  // lost.
  return found != kNumbered.end() ? found->first : kBullet;
}

}  // namespace dodurada::rtf
