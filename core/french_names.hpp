#pragma once
// The French words the almanac writes.

#include <string_view>

namespace dodurada {

// "Janvier" … "Décembre"; month 1 … 12. Throws std::out_of_range otherwise.
std::string_view frenchMonthName(unsigned month);
// Weekday names as the sheet writes them, trailing spaces included ("Lundi       ").
// Weekday number 1 = Sunday … 7 = Saturday. Throws std::out_of_range otherwise.
std::string_view sheetWeekdayName(unsigned weekday);

}  // namespace dodurada
