// The moon's main phases on the day they fall in the user's time zone.

#include <algorithm>
#include <array>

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

std::string shortMoonPhase(std::string_view text) {
  // The almanacs' signs: the new moon dark, the full moon light.
  constexpr std::array<std::string_view, 4> kSigns = {"\xE2\x97\x8F", "\xE2\x97\x90",
                                                      "\xE2\x97\x8B", "\xE2\x97\x91"};
  for (std::size_t phase = 0; phase < kSigns.size(); ++phase) {
    const std::string_view name = moonPhaseName(static_cast<MoonPhase>(phase));
    if (text.ends_with(name)) return replaced(text, name, kSigns[phase]);
  }
  return std::string{text};
}

}  // namespace dodurada::extras
