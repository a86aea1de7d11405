#include "core/month_sheet.hpp"

#include "core/date_text.hpp"
#include "core/french_names.hpp"
#include "core/holidays.hpp"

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
    const DaySerial day = addDays(request.firstDay, static_cast<int>(k));
    const unsigned weekday = weekdayNumber(day);
    const std::string dateText = shortDateText(day, request.shortDatePattern);
    SheetLine& line = sheet[kFirstDayLine + k];
    line.text = std::string{sheetWeekdayName(weekday)} + "  " + dateText + ":" +
                holidayLabel(dateText, request.holidayYear, request.feasts);
    line.red = weekday == kSunday;
  }
  return sheet;
}

}  // namespace dodurada
