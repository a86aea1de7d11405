// " – semaine 23" on each Monday's line: the ISO 8601 week.

#include "core/date_text.hpp"
#include "core/day_line_text.hpp"
#include "core/extras/extras.hpp"

namespace dodurada::extras {

void weekNumber(DaySerial day, const SheetForm&, std::vector<std::string>& texts) {
  constexpr unsigned kMonday = 2;
  // Weekdays count from 1 = Sunday, so Monday is 2. On the other six days nothing is appended, so
  // an ISO week is named once, where it starts.
  if (weekdayNumber(day) != kMonday) return;
  texts.push_back(std::string{kExtraSeparator} + "semaine " + decimalText(isoWeekNumber(day)));
}

std::string shortWeekNumber(std::string_view text) { return replaced(text, "semaine", "sem."); }

}  // namespace dodurada::extras
