#pragma once
// Everything that decides the text of a sheet's day lines. The sheet writes
// its lines with one form, and the notes are read back with one: the two may
// differ (a file saved under another region, date pattern or choice of
// extras), which is why a reader accepts the lines of every form.

#include <chrono>
#include <string>
#include <string_view>

#include "core/holidays.hpp"

namespace dodurada {

// How far local time is ahead of UTC at an instant: which day a moon phase
// falls on depends on it. Always less than a day either way, as every real
// time zone's (UTC-12 to UTC+14).
using UtcOffset = std::chrono::seconds (*)(std::chrono::sys_seconds instant);

inline std::chrono::seconds universalTime(std::chrono::sys_seconds) { return {}; }

// How far the legal time of a zone named as the time zone database names it
// ("Europe/Paris") is ahead of UTC at an instant.
using ZoneOffset = std::chrono::seconds (*)(std::string_view zone,
                                            std::chrono::sys_seconds instant);

struct SheetForm {
  // The user's short-date pattern ("dd/MM/yyyy", "yyyy-MM-dd", "M/d/yy").
  std::string datePattern;
  // Whose public holidays the lines name; never null.
  const HolidayRegion* region = &defaultHolidayRegion();
  // " – semaine 23" on each Monday's line.
  bool weekNumbers = false;
  // The moon's main phases on the day they fall in the user's time zone.
  bool moonPhases = false;
  UtcOffset utcOffset = &universalTime;
  // The name to wish: " – Ste Geneviève".
  bool saints = false;
  // " – 172e jour".
  bool dayOfYear = false;
  // The region's mothers' and fathers' days, its clock changes, the seasons.
  bool observances = false;
  // The clock changes' source; none are written without it.
  ZoneOffset zoneOffset = nullptr;

  friend bool operator==(const SheetForm&, const SheetForm&) = default;
};

}  // namespace dodurada
