/*
 * Converts between year, month and day fields and a count of days, using the chrono calendar
 * types. encodeDate is where fields are checked, and it throws before any day count exists. The
 * weekday and addition helpers work on the count alone, so month and year ends need no special
 * handling there.
 */
#include "core/date.hpp"

namespace dodurada {

using namespace std::chrono;

DateError::DateError() : std::invalid_argument(kDateErrorText) {}

// Century years are leap only when divisible by 400: 2000 is, 1900 is not.
bool isLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned daysInMonth(unsigned year, unsigned month) {
  static constexpr unsigned kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Guards the table index below, and the 0 makes encodeDate refuse every day of such a month.
  if (month < 1 || month > 12) return 0;
  return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

DaySerial encodeDate(unsigned year, unsigned month, unsigned day) {
  // Years are 16-bit: a year beyond that range is as impossible as month 13.
  if (year < 1 || year > 0xFFFF || day < 1 || day > daysInMonth(year, month)) throw DateError();
  return sys_days{std::chrono::year{static_cast<int>(year)} / std::chrono::month{month} /
                  std::chrono::day{day}};
}

DaySerial encodeDate(const Date& date) { return encodeDate(date.year, date.month, date.day); }

Date decodeDate(DaySerial serial) {
  const year_month_day ymd{serial};
  return Date{static_cast<std::uint16_t>(static_cast<int>(ymd.year())),
              static_cast<std::uint16_t>(static_cast<unsigned>(ymd.month())),
              static_cast<std::uint16_t>(static_cast<unsigned>(ymd.day()))};
}

// The chrono encoding has Sunday as 0 and Saturday as 6; adding 1 gives the 1 to 7 numbering.
unsigned weekdayNumber(DaySerial serial) { return weekday{serial}.c_encoding() + 1; }

DaySerial addDays(DaySerial serial, int days) { return serial + std::chrono::days{days}; }

}  // namespace dodurada
