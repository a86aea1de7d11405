// The line writer: a day line's text and its parts, as the sheet writes them
// and the reader of notes looks for them.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include <string>
#include <vector>

#include "core/day_line_text.hpp"

namespace dodurada {
namespace {

TEST(DayLineExtras, WeekNumberOnMondaysThenThePhase) {
  SheetForm form{"dd/MM/yyyy"};
  form.weekNumbers = true;
  form.moonPhases = true;
  // Monday 1 June 2026: ISO week 23; no phase.
  EXPECT_EQ(dayLineText(encodeDate(2026, 6, 1), form),
            "Lundi         01/06/2026: \xE2\x80\x93 semaine 23" + std::string(30, ' '));
  // Tuesday: no week number.
  EXPECT_EQ(dayLineParts(encodeDate(2026, 6, 2), form).extras, std::vector<std::string>{});
}

struct WeekCase {
  const char* name;
  Date day;
  unsigned week;
};

class IsoWeek : public testing::TestWithParam<WeekCase> {};

TEST_P(IsoWeek, NumbersTheWeekHoldingTheYearsFirstThursdayOne) {
  const WeekCase& c = GetParam();
  EXPECT_EQ(isoWeekNumber(encodeDate(c.day)), c.week);
}

INSTANTIATE_TEST_SUITE_P(
    YearEdges, IsoWeek,
    testing::Values(WeekCase{"Monday29December2025InWeek1Of2026", {2025, 12, 29}, 1},
                    WeekCase{"Sunday3January2027InWeek53Of2026", {2027, 1, 3}, 53},
                    WeekCase{"Monday4January2027InWeek1Of2027", {2027, 1, 4}, 1},
                    WeekCase{"Friday1January2021InWeek53Of2020", {2021, 1, 1}, 53},
                    WeekCase{"Thursday1January2026InWeek1", {2026, 1, 1}, 1},
                    WeekCase{"Monday1June2026InWeek23", {2026, 6, 1}, 23}),
    CaseName{});

}  // namespace
}  // namespace dodurada
