#pragma once
// The texts dates are written in: decimal, two-digit and the user's short-date form.

#include <string>
#include <string_view>

#include "core/date.hpp"

namespace dodurada {

// The pattern used where the system offers none.
inline constexpr std::string_view kDefaultShortDatePattern = "dd/MM/yyyy";

std::string decimalText(long long value);
// "0" prefixed below 10: 5 -> "05", 12 -> "12".
std::string twoDigitText(unsigned value);

// Writes the date with a locale-style pattern: d, dd (day), M, MM (month),
// yy (two-digit year), yyyy (full year); text between single quotes and any
// other character stand as they are ('' is a quote). Longer runs of d or M
// (weekday or month names) are written as two digits, since the almanac
// carries its own French names.
std::string shortDateText(DaySerial serial, std::string_view pattern);

}  // namespace dodurada
