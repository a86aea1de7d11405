#include "core/holidays.hpp"

#include <array>

#include "core/date_text.hpp"
#include "core/utf8.hpp"

namespace dodurada {

namespace {

using namespace std::string_view_literals;

// The last four fixed holidays are padded one character wider than the rest.
const std::array<Holiday, 10> kHolidays = {{
    {"Fête travail", "01/05/"sv, 43},
    {"Victoire45", "08/05/"sv, 43},
    {"Fête Nationale", "14/07/"sv, 43},
    {"Assomption", "15/08/"sv, 44},
    {"Toussaint", "01/11/"sv, 44},
    {"Armistice18", "11/11/"sv, 44},
    {"Noël", "25/12/"sv, 44},
    {"Pâques", &MovableFeasts::paques, 43},
    {"Pentecôte", &MovableFeasts::pentecote, 43},
    {"Ascension", &MovableFeasts::ascension, 43},
}};

struct KeyText {
  const std::string& yearText;
  const MovableFeasts& feasts;

  std::string operator()(std::string_view dayMonth) const {
    return std::string{dayMonth} + yearText;
  }
  std::string operator()(std::string MovableFeasts::*feast) const { return feasts.*feast; }
};

}  // namespace

std::span<const Holiday> holidayTable() { return kHolidays; }

std::string holidayLabel(std::string_view dateText, unsigned year, const MovableFeasts& feasts) {
  const std::string yearText = decimalText(year);
  const KeyText keyText{yearText, feasts};
  std::string label(kPlainDayLabelLength, ' ');
  for (const Holiday& holiday : kHolidays) {
    if (std::visit(keyText, holiday.key) == dateText) {
      label = padRight(holiday.label, holiday.paddedLength);
    }
  }
  return label;
}

}  // namespace dodurada
