/*
 * Composes the sheet from a request: three heading lines, then one line per day from the first day
 * on, with the text left to dayLineText and Sundays flagged red.
 */
#include "core/month_sheet.hpp"

#include "core/day_line_text.hpp"

namespace dodurada {

std::string sheetHeader(std::string_view monthName, std::string_view headerYear) {
  return std::string{monthName} + std::string(9, ' ') + std::string{headerYear};
}

MonthSheet composeMonthSheet(const SheetRequest& request) {
  MonthSheet sheet;
  const std::string rule(kRuleLength, ' ');
  sheet[0].text = rule;
  sheet[1].text = sheetHeader(request.monthName, request.headerYear);
  sheet[2].text = rule;

  // The sheet always lists 31 days: short months run into the next one.
  for (std::size_t k = 0; k < kDayLineCount; ++k) {
    // Going by day serial crosses month ends: from 1 June, k = 30 gives 1 July.
    const DaySerial day = addDays(request.firstDay, static_cast<int>(k));
    SheetLine& line = sheet[kFirstDayLine + k];
    line.text = dayLineText(day, request.form);
    line.red = weekdayNumber(day) == kSunday;
  }
  return sheet;
}

}  // namespace dodurada
