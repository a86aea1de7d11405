#include "core/day_line_text.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/date_text.hpp"
#include "core/french_names.hpp"
#include "core/moon_phases.hpp"
#include "core/utf8.hpp"

namespace dodurada {

namespace {

constexpr unsigned kMonday = 2;

std::string weekExtra(DaySerial day) {
  return std::string{kExtraSeparator} + "semaine " + decimalText(isoWeekNumber(day));
}

// The phases of a year, kept for the few years a sheet or a search reads.
const std::vector<MoonEvent>& phasesOf(int year) {
  struct Kept {
    int year = 0;
    std::vector<MoonEvent> events;
  };
  thread_local std::array<Kept, 3> kept;
  thread_local std::size_t next = 0;
  for (const Kept& each : kept) {
    if (each.year == year) return each.events;
  }
  Kept& slot = kept[next];
  next = (next + 1) % kept.size();
  slot = {year, moonPhasesOfYear(year)};
  return slot.events;
}

// The phases that fall on `day` where the offset from UTC is `offset`.
void addMoonExtras(DaySerial day, UtcOffset offset, std::vector<std::string>& extras) {
  using namespace std::chrono;
  const int year = decodeDate(day).year;
  for (const int each : {year - 1, year, year + 1}) {
    const std::vector<MoonEvent>& events = phasesOf(each);
    // An offset is less than a day: only a phase within a day of `day` in UTC
    // can fall on it, and only for those is the offset, which may ask the
    // system's time zone, looked up. The events are in time order.
    const sys_seconds from = sys_seconds{day - days{1}};
    auto event = std::lower_bound(events.begin(), events.end(), from,
                                  [](const MoonEvent& e, sys_seconds t) { return e.instant < t; });
    for (; event != events.end() && floor<days>(event->instant) - day <= days{1}; ++event) {
      const sys_seconds local = event->instant + offset(event->instant);
      if (floor<days>(local) == day) {
        extras.push_back(std::string{kExtraSeparator} + std::string{moonPhaseName(event->phase)});
      }
    }
  }
}

}  // namespace

unsigned isoWeekNumber(DaySerial day) {
  // The week's Thursday decides its year; week 1 holds that year's 4 January.
  const int fromMonday = (static_cast<int>(weekdayNumber(day)) + 5) % 7;  // Monday 0 … Sunday 6
  const DaySerial thursday = addDays(day, 3 - fromMonday);
  const DaySerial yearStart = encodeDate(decodeDate(thursday).year, 1, 1);
  return static_cast<unsigned>((thursday - yearStart).count() / 7 + 1);
}

DayLineParts dayLineParts(DaySerial day, const SheetForm& form) {
  DayLineParts parts;
  const unsigned weekday = weekdayNumber(day);
  parts.weekday = sheetWeekdayName(weekday);
  parts.date = shortDateText(day, form.datePattern);
  parts.paddedLength = kPlainDayLabelLength;
  if (const Holiday* holiday = holidayOn(day, *form.region)) {
    parts.holiday = holiday->label;
    parts.paddedLength = holiday->paddedLength;
  }
  parts.extras = dayLineExtras(day, form);
  return parts;
}

std::vector<std::string> dayLineExtras(DaySerial day, const SheetForm& form) {
  std::vector<std::string> extras;
  if (form.weekNumbers && weekdayNumber(day) == kMonday) extras.push_back(weekExtra(day));
  if (form.moonPhases) addMoonExtras(day, form.utcOffset, extras);
  return extras;
}

std::string dayLineText(DaySerial day, const SheetForm& form) {
  const DayLineParts parts = dayLineParts(day, form);
  std::string label{parts.holiday};
  for (const std::string& extra : parts.extras) label += extra;
  return std::string{parts.weekday} + "  " + parts.date + ":" + padRight(label, parts.paddedLength);
}

}  // namespace dodurada
