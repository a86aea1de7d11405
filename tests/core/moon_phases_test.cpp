// The moon's phases against PyEphem's (tests/data/moon/phases.txt), and the
// day a phase is written on in the user's time zone.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/day_line_text.hpp"
#include "core/moon_phases.hpp"

namespace dodurada {
namespace {

using namespace std::chrono;

// One row of the reference file: a UTC instant to the second, and the phase as the number that
// MoonEvent's phase converts to.
struct Published {
  sys_seconds instant;
  int phase;
};

// Reads rows shaped like 2026-06-29 23:56:00 followed by a phase number. Reading stops at the
// first row that does not parse, and a file that cannot be opened gives an empty list, so the
// caller must check the size.
std::vector<Published> publishedPhases() {
  std::ifstream file(DODURADA_MOON_DATA);
  std::vector<Published> phases;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, phase = 0;
  char dash = 0, colon = 0;
  // The dashes are read as characters of their own; otherwise "-06" would be read as month minus
  // six.
  while (file >> y >> dash >> mo >> dash >> d >> h >> colon >> mi >> colon >> s >> phase) {
    const sys_days day{year{y} / mo / d};
    phases.push_back({day + hours{h} + minutes{mi} + seconds{s}, phase});
  }
  return phases;
}

TEST(MoonPhases, AreWithinAMinuteOfPublishedOnesFrom2008To2058) {
  const std::vector<Published> published = publishedPhases();
  // Guards against a missing or cut-off file. 51 years at about 49.5 phases a year make some 2520.
  ASSERT_GT(published.size(), 2500U);
  std::vector<MoonEvent> computed;
  for (int year = 2008; year <= 2058; ++year) {
    // The years are joined end to end and then compared by index, so each must be in time order,
    // with no phase lost or repeated at a year's edge.
    for (const MoonEvent& event : moonPhasesOfYear(year)) computed.push_back(event);
  }
  // Stops here on a mismatch: the loop below indexes both lists with one counter, and one missing
  // event would shift all later pairs.
  ASSERT_EQ(computed.size(), published.size());
  for (std::size_t i = 0; i < computed.size(); ++i) {
    EXPECT_EQ(static_cast<int>(computed[i].phase), published[i].phase) << i;
    const auto gap = computed[i].instant - published[i].instant;
    EXPECT_LE(abs(gap), seconds{60})
        << published[i].instant.time_since_epoch().count() << " off by " << gap.count() << " s";
  }
}

// Europe/Paris: UTC+2 from the last Sunday of March to the last Sunday of October, 01:00 UTC.
seconds paris(sys_seconds instant) {
  // The UTC date is enough to pick the year, since both clock changes are far from New Year.
  const year_month_day date{floor<days>(instant)};
  const auto lastSunday = [&](month m) {
    return sys_days{year_month_weekday_last{date.year(), m, weekday_last{Sunday}}} + hours{1};
  };
  // The start is included and the end is not: at exactly 01:00 UTC on the last Sunday of March the
  // offset is already two hours, and in October it is back to one.
  const bool summer = instant >= lastSunday(March) && instant < lastSunday(October);
  return summer ? hours{2} : hours{1};
}

seconds montreal(sys_seconds instant) {
  // UTC-4 in summer, UTC-5 in winter; the edges do not matter here.
  const year_month_day date{floor<days>(instant)};
  // Whole months stand in for the real change dates; the cases below use only June and the turn of
  // the year.
  return date.month() >= April && date.month() <= October ? hours{-4} : hours{-5};
}

// zone gives the offset from UTC for an instant; extras is the complete list expected for the day,
// empty when no phase falls on it.
struct PhaseDayCase {
  const char* name;
  UtcOffset zone;
  Date day;
  std::vector<std::string> extras;
};

class MoonPhaseDay : public testing::TestWithParam<PhaseDayCase> {};

// The phase's instant is shifted by the zone's offset before its day is taken, so one full moon
// can belong to different dates for different users.
TEST_P(MoonPhaseDay, IsTheDayOfTheUsersTimeZone) {
  const PhaseDayCase& c = GetParam();
  SheetForm form{"dd/MM/yyyy"};
  form.moonPhases = true;
  form.utcOffset = c.zone;
  EXPECT_EQ(dayLineParts(encodeDate(c.day), form).extras, c.extras);
}

// Each extra carries its separator in front, so the expected text does too.
const std::string kFull = std::string{kExtraSeparator} + "Pleine lune";

// 23:56 UTC is 01:56 on 30 June in Paris and 19:56 on 29 June in Montreal. Each shifted zone is
// also checked on the neighbouring day, so a phase shown twice fails.
INSTANTIATE_TEST_SUITE_P(
    FullMoonOf29June2026At2356Utc, MoonPhaseDay,
    testing::Values(PhaseDayCase{"ParisNextDay", &paris, {2026, 6, 30}, {kFull}},
                    PhaseDayCase{"ParisNotTheDayBefore", &paris, {2026, 6, 29}, {}},
                    PhaseDayCase{"UtcSameDay", &universalTime, {2026, 6, 29}, {kFull}},
                    PhaseDayCase{"MontrealSameDay", &montreal, {2026, 6, 29}, {kFull}},
                    PhaseDayCase{"MontrealNotTheDayAfter", &montreal, {2026, 6, 30}, {}}),
    CaseName{});

// 01:10 UTC on 1 January 2054 is 20:10 on 31 December 2053 in Montreal, so a search through the
// UTC phases of 2053 alone would miss it.
const std::string kLastQuarter = std::string{kExtraSeparator} + "Dernier quartier";

// A phase of one year that falls on the last day of the year before.
INSTANTIATE_TEST_SUITE_P(
    LastQuarterOf1January2054At0110Utc, MoonPhaseDay,
    testing::Values(
        PhaseDayCase{"MontrealTheYearBefore", &montreal, {2053, 12, 31}, {kLastQuarter}},
        PhaseDayCase{"MontrealNotNewYearsDay", &montreal, {2054, 1, 1}, {}},
        PhaseDayCase{"UtcNewYearsDay", &universalTime, {2054, 1, 1}, {kLastQuarter}}),
    CaseName{});

}  // namespace
}  // namespace dodurada
