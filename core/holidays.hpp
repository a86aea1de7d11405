#pragma once
// Public holidays and feasts as rules on dates, grouped by region. A region's
// table is tested in order for each day: a later match overrides an earlier
// one, so when two holidays share a day the one lower in the table shows.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "core/date.hpp"

namespace dodurada {

// The same day and month every year.
struct FixedDay {
  unsigned month = 1, day = 1;
  // Kept only in the years it falls on this weekday; 0: in every year.
  unsigned onlyOnWeekday = 0;
  // Kept the next day in the years it falls on a Sunday.
  bool mondayWhenSunday = false;
};

// A number of days after Easter Sunday (negative: before it).
struct AfterEaster {
  int days = 0;
};

// The nth `weekday` (1 = Sunday … 7 = Saturday) of a month, then `daysAfter`
// more days; a negative n counts from the month's end (-1: its last one).
struct NthWeekday {
  unsigned month = 1, weekday = kSunday;
  int n = 1;
  int daysAfter = 0;
  // A week later in the years the day is Whit Sunday (France's mothers' day).
  bool weekLaterOnPentecost = false;
};

// The last `weekday` strictly before a day of the month, or the first one
// strictly after it.
struct WeekdayNear {
  enum class Side { Before, After };
  unsigned month = 1, day = 1, weekday = kSunday;
  Side side = Side::Before;
};

using HolidayRule = std::variant<FixedDay, AfterEaster, NthWeekday, WeekdayNear>;

struct Holiday {
  std::string_view label;
  HolidayRule rule;
  // The label's width on the sheet, in characters, padded with spaces.
  std::size_t paddedLength = 43;
  // The first and last years the day is kept; 0 when it has no such bound.
  unsigned firstYear = 0;
  unsigned lastYear = 0;
};

struct HolidayRegion {
  std::string_view code;  // as the settings store it: "fr", "ch-ge"
  std::string_view name;  // as the user chooses it: "Genève"
  std::span<const Holiday> holidays;
  // The zone of its legal time, as the time zone database names it.
  std::string_view timeZone = "Europe/Paris";
  // The civil days the sheet names among the observances (mothers' and
  // fathers' days), by the same rules as holidays.
  std::span<const Holiday> civilDays = {};
};

inline constexpr std::size_t kPlainDayLabelLength = 43;

// The day a holiday falls on in `year`, or nothing in a year it is not kept.
std::optional<DaySerial> holidayDate(const Holiday& holiday, unsigned year);

// The holiday the sheet names on `day` in `region`: the last of the table
// that falls on it, or none.
const Holiday* holidayOn(DaySerial day, const HolidayRegion& region);

// Every region the user may choose, France first.
std::span<const HolidayRegion> holidayRegions();
// France, the region where no other is chosen.
const HolidayRegion& defaultHolidayRegion();
// The region of a code, or nothing for an unknown code.
const HolidayRegion* holidayRegionOf(std::string_view code);

}  // namespace dodurada
