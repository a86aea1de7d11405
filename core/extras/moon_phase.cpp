// The moon's main phases on the day they fall in the user's time zone.

#include <algorithm>

#include "core/extras/extras.hpp"
#include "core/moon_phases.hpp"

namespace dodurada::extras {

void moonPhase(DaySerial day, const SheetForm& form, std::vector<std::string>& texts) {
  using namespace std::chrono;
  const int year = decodeDate(day).year;
  for (const int each : {year - 1, year, year + 1}) {
    const std::vector<MoonEvent>& events =
        keptForYear<std::vector<MoonEvent>, &moonPhasesOfYear>(each);
    // An offset is less than a day: only a phase within a day of `day` in UTC
    // can fall on it, and only for those is the offset, which may ask the
    // system's time zone, looked up. The events are in time order.
    const sys_seconds from = sys_seconds{day - days{1}};
    auto event = std::lower_bound(events.begin(), events.end(), from,
                                  [](const MoonEvent& e, sys_seconds t) { return e.instant < t; });
    for (; event != events.end() && floor<days>(event->instant) - day <= days{1}; ++event) {
      const sys_seconds local = event->instant + form.utcOffset(event->instant);
      if (floor<days>(local) == day) {
        texts.push_back(std::string{kExtraSeparator} + std::string{moonPhaseName(event->phase)});
      }
    }
  }
}

}  // namespace dodurada::extras
