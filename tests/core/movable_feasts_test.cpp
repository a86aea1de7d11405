// Easter, Pentecost and Ascension from the full-moon table.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include <cstdio>

#include "core/date.hpp"
#include "core/movable_feasts.hpp"

namespace dodurada {
namespace {

// Independent reference: the anonymous Gregorian computus (Meeus/Jones/Butcher).
DaySerial gregorianEaster(int y) {
  // For 2024: a = 10, b = 20, c = 24, d = 5, e = 0, then f = 1 and g = 6.
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  // Days from 21 March to the paschal full moon: for 2024, 214 % 30 = 4, so 25 March.
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  // Days to add to reach the Sunday after that moon: for 2024, 40 % 7 = 5. The 32 keeps the
  // dividend from going negative, as h is at most 29 and k at most 3.
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // 114 is 3 * 31 + 21, so h + l = 0 would mean 22 March. For 2024 the sum is 123, giving month 3
  // and day 30 + 1 = 31.
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return encodeDate(static_cast<unsigned>(y), static_cast<unsigned>(month),
                    static_cast<unsigned>(day));
}

// Writes a date in the form of the feast texts, zero-padded, so they can be compared as strings.
std::string ddmmyyyy(DaySerial serial) {
  const Date date = decodeDate(serial);
  char text[32];
  std::snprintf(text, sizeof text, "%02u/%02u/%u", unsigned{date.day}, unsigned{date.month},
                unsigned{date.year});
  return text;
}

// Ascension is 39 days after Easter and Pentecost 49: from 31 March 2024 that gives 9 May and 19
// May. The first year that differs ends the test.
TEST(MovableFeasts, MatchGregorianEasterEveryYearFrom1900To2099) {
  for (int year = 1900; year <= 2099; ++year) {
    const DaySerial easter = gregorianEaster(year);
    const MovableFeasts feasts = movableFeasts(static_cast<std::uint16_t>(year));
    ASSERT_EQ(feasts.paques, ddmmyyyy(easter)) << year;
    ASSERT_EQ(feasts.pentecote, ddmmyyyy(addDays(easter, 49))) << year;
    ASSERT_EQ(feasts.ascension, ddmmyyyy(addDays(easter, 39))) << year;
  }
}

// The three texts stand in the order Easter, Pentecost, Ascension, which is not their order in the
// year.
struct FeastCase {
  const char* name;
  std::uint16_t year;
  MovableFeasts feasts;
};

// The golden numbers in the case names are year % 19, without the traditional plus one: 2016 - 19
// * 106 = 2.
class FeastsOfYear : public testing::TestWithParam<FeastCase> {};

TEST_P(FeastsOfYear, AreWrittenDayMonthYear) {
  EXPECT_EQ(movableFeasts(GetParam().year), GetParam().feasts);
}

// The years of the window's range, and the golden numbers whose full moon is corrected:
// g = 2 (22 -> 23 March), g = 4 (0 -> 31 March), g = 5 (19 -> 18 April), g = 16 (-12 -> 17 April).
INSTANTIATE_TEST_SUITE_P(
    Years, FeastsOfYear,
    testing::Values(
        FeastCase{"EarliestOfRange2008", 2008, {"23/03/2008", "11/05/2008", "01/05/2008"}},
        FeastCase{"MarchEaster2024", 2024, {"31/03/2024", "19/05/2024", "09/05/2024"}},
        FeastCase{"PentecostInJune2025", 2025, {"20/04/2025", "08/06/2025", "29/05/2025"}},
        FeastCase{"AscensionInJune2038", 2038, {"25/04/2038", "13/06/2038", "03/06/2038"}},
        FeastCase{"LatestOfRange2058", 2058, {"14/04/2058", "02/06/2058", "23/05/2058"}},
        FeastCase{"GoldenTwoMoonMovedTo23March", 2016, {"27/03/2016", "15/05/2016", "05/05/2016"}},
        FeastCase{"GoldenFourMoonMovedTo31March", 2018, {"01/04/2018", "20/05/2018", "10/05/2018"}},
        FeastCase{"GoldenFiveMoonMovedTo18April", 2019, {"21/04/2019", "09/06/2019", "30/05/2019"}},
        FeastCase{
            "GoldenSixteenMoonMovedTo17April", 2030, {"21/04/2030", "09/06/2030", "30/05/2030"}}),
    CaseName{});

// Checks only the shape of the texts, not whether the dates are right, on both sides of 1900 to
// 2099.
TEST(MovableFeasts, YearsOutsideTheTablesRangeStillGiveWellFormedTexts) {
  for (const std::uint16_t year : {std::uint16_t{1583}, std::uint16_t{1899}, std::uint16_t{2100},
                                   std::uint16_t{2400}, std::uint16_t{9999}}) {
    const MovableFeasts feasts = movableFeasts(year);
    for (const std::string& text : {feasts.paques, feasts.pentecote, feasts.ascension}) {
      // Must stop the test on a short text, because substr throws when its start lies past the
      // end.
      ASSERT_EQ(text.size(), 10U) << text;
      EXPECT_EQ(text.substr(2, 1), "/") << text;
      EXPECT_EQ(text.substr(5, 1), "/") << text;
      EXPECT_EQ(text.substr(6), std::to_string(year)) << text;
    }
  }
}

}  // namespace
}  // namespace dodurada
