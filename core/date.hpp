#pragma once
// Gregorian dates as whole day counts, with Sunday-first weekday numbers.

#include <chrono>
#include <cstdint>
#include <stdexcept>

namespace dodurada {

// A whole count of days: adding n gives the date n days later.
using DaySerial = std::chrono::sys_days;

struct Date {
  std::uint16_t year = 0;
  std::uint16_t month = 0;  // 1 … 12
  std::uint16_t day = 0;    // 1 … length of the month

  friend bool operator==(const Date&, const Date&) = default;
};

// The one error an impossible date raises; its text is what the user reads.
class DateError : public std::invalid_argument {
 public:
  DateError();
};

inline constexpr const char* kDateErrorText = "Argument incorrect pour l'encodage de date";

// Weekday numbers: Sunday is 1, Saturday is 7.
inline constexpr unsigned kSunday = 1;
inline constexpr unsigned kSaturday = 7;

// Throws DateError when (year, month, day) is not a real Gregorian date.
DaySerial encodeDate(unsigned year, unsigned month, unsigned day);
DaySerial encodeDate(const Date& date);
Date decodeDate(DaySerial serial);
unsigned weekdayNumber(DaySerial serial);  // 1 = Sunday … 7 = Saturday
DaySerial addDays(DaySerial serial, int days);
bool isLeapYear(unsigned year);
unsigned daysInMonth(unsigned year, unsigned month);  // 0 for a month outside 1 … 12

}  // namespace dodurada
