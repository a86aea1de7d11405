#pragma once
// The text of a day line: the weekday, two spaces, the date, a colon, then the
// holiday and the extras the form asks for, padded with spaces (the line's
// rule). The reader of notes finds day lines by these same parts.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/date.hpp"
#include "core/day_extras.hpp"
#include "core/sheet_form.hpp"

namespace dodurada {

struct DayLineParts {
  std::string_view weekday;  // with its trailing spaces ("Lundi       ")
  std::string date;          // in the form's pattern
  std::string_view holiday;  // the holiday's label, or empty
  // Texts after the holiday, each starting " – ", in the order of the
  // extras' table (core/day_extras.hpp): " – semaine 23" on a Monday, then
  // " – Pleine lune" (or another phase) on its day, and so on.
  std::vector<std::string> extras;
  std::size_t paddedLength = 0;  // of the holiday and its extras, in characters
};

DayLineParts dayLineParts(DaySerial day, const SheetForm& form);
// Only the parts' extras, which the reader of notes looks for alone.
std::vector<std::string> dayLineExtras(DaySerial day, const SheetForm& form);

// The whole line, as the sheet shows it.
std::string dayLineText(DaySerial day, const SheetForm& form);

// The ISO 8601 week number of the day (weeks start on Monday; week 1 holds
// the year's first Thursday).
unsigned isoWeekNumber(DaySerial day);

}  // namespace dodurada
