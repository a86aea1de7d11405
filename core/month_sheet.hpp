#pragma once
// The month sheet: a blank line, the header, a blank line and 31 day lines.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/date.hpp"
#include "core/day_lines.hpp"
#include "core/sheet_form.hpp"

namespace dodurada {

struct SheetLine {
  std::string text;  // UTF-8
  bool red = false;  // Sunday lines are drawn in red

  friend bool operator==(const SheetLine&, const SheetLine&) = default;
};

inline constexpr std::size_t kSheetLineCount = 34;
inline constexpr std::size_t kFirstDayLine = 3;
inline constexpr std::size_t kDayLineCount = kSheetDays;
inline constexpr std::size_t kRuleLength = 72;  // blank lines are 72 spaces

using MonthSheet = std::array<SheetLine, kSheetLineCount>;

struct SheetRequest {
  DaySerial firstDay;           // the first day listed
  std::string_view monthName;   // "Juin"
  std::string_view headerYear;  // "2024"
  const SheetForm& form;        // how the day lines read
};

MonthSheet composeMonthSheet(const SheetRequest& request);

// Header line: the month name, 9 spaces and the year text.
std::string sheetHeader(std::string_view monthName, std::string_view headerYear);

}  // namespace dodurada
