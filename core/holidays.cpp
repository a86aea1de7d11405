/*
 * Turns holiday rules into dates and finds the holiday of a given day. holidayDate checks the year
 * bounds, then visits the rule with RuleDate, whose overloads each work out the date for one kind
 * of rule; holidayOn runs it over a region's table for the day's own year. The regions are
 * gathered once from the country tables, and the default region and the lookup by code both point
 * into that one list.
 */
#include "core/holidays.hpp"

#include <array>
#include <cstdint>
#include <vector>

#include "core/movable_feasts.hpp"
#include "core/regions/regions.hpp"

namespace dodurada {

namespace {

DaySerial nthWeekday(unsigned year, const NthWeekday& rule) {
  if (rule.n < 0) {
    const DaySerial last = encodeDate(year, rule.month, daysInMonth(year, rule.month));
    // Days from the month's end back to the wanted weekday, 0 when it ends on it. For the last
    // Sunday of May 2024, the 31st is a Friday (6): (6 - 1 + 7) % 7 = 5, hence the 26th.
    const int back =
        (static_cast<int>(weekdayNumber(last)) - static_cast<int>(rule.weekday) + 7) % 7;
    return addDays(last, -back + 7 * (rule.n + 1) + rule.daysAfter);
  }
  const DaySerial first = encodeDate(year, rule.month, 1);
  const int ahead =
      (static_cast<int>(rule.weekday) - static_cast<int>(weekdayNumber(first)) + 7) % 7;
  return addDays(first, ahead + 7 * (rule.n - 1) + rule.daysAfter);
}

DaySerial weekdayNear(unsigned year, const WeekdayNear& rule) {
  const DaySerial from = encodeDate(year, rule.month, rule.day);
  const int weekday = static_cast<int>(weekdayNumber(from));
  const int target = static_cast<int>(rule.weekday);
  if (rule.side == WeekdayNear::Side::Before) {
    // Adding 6 before the modulo and 1 after it turns a matching weekday into 7 rather than 0,
    // which keeps the result strictly before the day.
    const int back = (weekday - target + 6) % 7 + 1;  // 1 … 7
    return addDays(from, -back);
  }
  const int ahead = (target - weekday + 6) % 7 + 1;
  return addDays(from, ahead);
}

struct RuleDate {
  unsigned year;

  std::optional<DaySerial> operator()(const FixedDay& rule) const {
    const DaySerial day = encodeDate(year, rule.month, rule.day);
    const unsigned weekday = weekdayNumber(day);
    if (rule.onlyOnWeekday != 0 && weekday != rule.onlyOnWeekday) return std::nullopt;
    if (rule.mondayWhenSunday && weekday == kSunday) return addDays(day, 1);
    return day;
  }
  std::optional<DaySerial> operator()(const AfterEaster& rule) const {
    // A sheet's days share one or two years, and searches read thousands of
    // day lines: keep the last year's Easter.
    thread_local unsigned easterYear = 0;
    thread_local DaySerial easter{};
    if (easterYear != year) {
      easter = easterSunday(static_cast<std::uint16_t>(year));
      easterYear = year;
    }
    return addDays(easter, rule.days);
  }
  std::optional<DaySerial> operator()(const NthWeekday& rule) const {
    const DaySerial day = nthWeekday(year, rule);
    // In 2023 the last Sunday of May, the 28th, is also Easter (9 April) + 49, so the day moves to
    // 4 June.
    if (rule.weekLaterOnPentecost && operator()(AfterEaster{49}) == day) return addDays(day, 7);
    return day;
  }
  std::optional<DaySerial> operator()(const WeekdayNear& rule) const {
    return weekdayNear(year, rule);
  }
};

}  // namespace

std::optional<DaySerial> holidayDate(const Holiday& holiday, unsigned year) {
  if (year < holiday.firstYear || (holiday.lastYear != 0 && year > holiday.lastYear)) {
    return std::nullopt;
  }
  return std::visit(RuleDate{year}, holiday.rule);
}

const Holiday* holidayOn(DaySerial day, const HolidayRegion& region) {
  const unsigned year = decodeDate(day).year;
  const Holiday* found = nullptr;
  for (const Holiday& holiday : region.holidays) {
    // No early exit, since a later match must win. A holiday not kept that year gives an empty
    // optional, which equals no day.
    if (holidayDate(holiday, year) == day) found = &holiday;
  }
  return found;
}

std::span<const HolidayRegion> holidayRegions() {
  static const std::vector<HolidayRegion> all = [] {
    std::vector<HolidayRegion> regions;
    // France must stay first: defaultHolidayRegion takes the front of this list.
    for (const auto country : {regions::france, regions::belgium, regions::luxembourg,
                               regions::monaco, regions::switzerland, regions::quebec}) {
      const std::span<const HolidayRegion> its = country();
      regions.insert(regions.end(), its.begin(), its.end());
    }
    return regions;
  }();
  return all;
}

const HolidayRegion& defaultHolidayRegion() { return holidayRegions().front(); }

const HolidayRegion* holidayRegionOf(std::string_view code) {
  for (const HolidayRegion& region : holidayRegions()) {
    if (region.code == code) return &region;
  }
  return nullptr;
}

}  // namespace dodurada
