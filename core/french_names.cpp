#include "core/french_names.hpp"

#include <array>
#include <stdexcept>

namespace dodurada {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
    "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};

// Each name carries its own trailing spaces; the lengths differ on purpose.
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Dimanche",      // Sunday
    "Lundi       ",  // Monday
    "Mardi       ",  // Tuesday
    "Mercredi  ",    // Wednesday
    "Jeudi       ",  // Thursday
    "Vendredi ",     // Friday
    "Samedi    ",    // Saturday
};

}  // namespace

std::string_view frenchMonthName(unsigned month) {
  if (month < 1 || month > kMonthNames.size()) throw std::out_of_range("month out of range");
  return kMonthNames[month - 1];
}

std::string_view sheetWeekdayName(unsigned weekday) {
  if (weekday < 1 || weekday > kWeekdayNames.size())
    throw std::out_of_range("weekday out of range");
  return kWeekdayNames[weekday - 1];
}

}  // namespace dodurada
