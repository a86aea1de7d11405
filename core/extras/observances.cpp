// The civil and astronomical days: the region's mothers' and fathers' days
// (its table's civil days), its clock changes, and the seasons' starts on the
// day they fall in the user's time zone.

#include <algorithm>
#include <array>

#include "core/extras/extras.hpp"
#include "core/holidays.hpp"
#include "core/seasons.hpp"

namespace dodurada::extras {

namespace {

void civilDays(DaySerial day, const SheetForm& form, std::vector<std::string>& texts) {
  const unsigned year = decodeDate(day).year;
  for (const Holiday& civil : form.region->civilDays) {
    if (holidayDate(civil, year) == day) {
      texts.push_back(std::string{kExtraSeparator} + std::string{civil.label});
    }
  }
}

// A day whose legal time starts and ends at different offsets from UTC.
void clockChange(DaySerial day, const SheetForm& form, std::vector<std::string>& texts) {
  using namespace std::chrono;
  if (form.zoneOffset == nullptr) return;
  const std::string_view zone = form.region->timeZone;
  const sys_seconds noon = sys_seconds{day} + hours{12};
  // The day's local midnights, to the hour: clocks change in the night,
  // never within an hour of midnight in the regions' zones.
  const sys_seconds start = sys_seconds{day} - form.zoneOffset(zone, noon);
  const seconds before = form.zoneOffset(zone, start);
  const seconds after = form.zoneOffset(zone, start + hours{24});
  if (before == after) return;
  texts.push_back(std::string{kExtraSeparator} +
                  (after > before ? "Passage \xC3\xA0 l'heure d'\xC3\xA9t\xC3\xA9"
                                  : "Passage \xC3\xA0 l'heure d'hiver"));
}

void seasonStart(DaySerial day, const SheetForm& form, std::vector<std::string>& texts) {
  using namespace std::chrono;
  const int year = decodeDate(day).year;
  for (const int each : {year - 1, year, year + 1}) {
    const auto& starts = keptForYear<std::array<std::chrono::sys_seconds, 4>, &seasonStarts>(each);
    for (std::size_t season = 0; season < starts.size(); ++season) {
      // As for the moon: the offset is asked only near the day.
      if (abs(floor<days>(starts[season]) - day) > days{1}) continue;
      if (floor<days>(starts[season] + form.utcOffset(starts[season])) == day) {
        texts.push_back(std::string{kExtraSeparator} +
                        std::string{seasonName(static_cast<Season>(season))});
      }
    }
  }
}

}  // namespace

void observances(DaySerial day, const SheetForm& form, std::vector<std::string>& texts) {
  civilDays(day, form, texts);
  clockChange(day, form, texts);
  seasonStart(day, form, texts);
}

std::string shortObservance(std::string_view text) {
  if (text.ends_with("\xC3\xA9t\xC3\xA9") || text.ends_with("hiver"))
    return replaced(text, "Passage \xC3\xA0 l'heure", "Heure");
  return replaced(text, "F\xC3\xAAte des", "F. des");
}

SheetForms everyRegionAndTimeZone(const SheetForm& form) {
  // The seasons differ by time zone, the civil days and clock changes by
  // region: each region whose zone or days another has not.
  SheetForms forms = everyTimeZone(form);
  std::vector<const HolidayRegion*> distinct;
  for (const HolidayRegion& region : holidayRegions()) {
    const bool seen = std::any_of(distinct.begin(), distinct.end(), [&](const HolidayRegion* r) {
      return r->timeZone == region.timeZone && r->civilDays.data() == region.civilDays.data();
    });
    if (seen) continue;
    distinct.push_back(&region);
    forms.push_back(form);
    forms.back().region = &region;
  }
  return forms;
}

}  // namespace dodurada::extras
