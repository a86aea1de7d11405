#pragma once
// The day lines' extras, a file each; the table of core/day_extras.cpp names
// them.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/day_extras.hpp"

namespace dodurada::extras {

// What `compute` gives for a year, kept for the few years a sheet or a
// search reads.
template <typename T, T (*compute)(int)>
const T& keptForYear(int year) {
  struct Kept {
    int year = 0;
    T value{};
  };
  thread_local std::array<Kept, 3> kept;
  thread_local std::size_t next = 0;
  for (const Kept& each : kept) {
    if (each.year == year) return each.value;
  }
  Kept& slot = kept[next];
  next = (next + 1) % kept.size();
  slot = {year, compute(year)};
  return slot.value;
}

// The same form in the westmost, universal and eastmost time zones: a phase
// or a season falls on the day of the writer's zone, any of UTC-12 to UTC+14.
SheetForms everyTimeZone(const SheetForm& form);

// `text` with `from` replaced by `to`, where it holds it.
std::string replaced(std::string_view text, std::string_view from, std::string_view to);

// " – semaine 23" on Mondays.
void weekNumber(DaySerial day, const SheetForm& form, std::vector<std::string>& texts);
std::string shortWeekNumber(std::string_view text);  // " – sem. 23"
// " – Pleine lune" on the day the phase falls in the user's time zone.
void moonPhase(DaySerial day, const SheetForm& form, std::vector<std::string>& texts);
std::string shortMoonPhase(std::string_view text);  // " – ○"
// " – 172e jour".
void dayOfYear(DaySerial day, const SheetForm& form, std::vector<std::string>& texts);
std::string shortDayOfYear(std::string_view text);  // " – 172e j."
// " – Fête des mères", " – Passage à l'heure d'été", " – Printemps".
void observances(DaySerial day, const SheetForm& form, std::vector<std::string>& texts);
std::string shortObservance(std::string_view text);  // " – F. des mères", " – Heure d'été"
SheetForms everyRegionAndTimeZone(const SheetForm& form);
// " – Ste Geneviève": the name printed calendars give the day.
void namesToWish(DaySerial day, const SheetForm& form, std::vector<std::string>& texts);
std::string_view nameToWish(unsigned month, unsigned day);

}  // namespace dodurada::extras
