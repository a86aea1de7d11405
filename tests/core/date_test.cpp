// Dates as day counts, Sunday-first weekdays and the texts dates are written in.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include "core/date.hpp"
#include "core/date_text.hpp"

namespace dodurada {
namespace {

// Checks the date functions through tables of cases: encodeDate turns a date into a day count, on
// which weekdayNumber, addDays and shortDateText work, and decodeDate turns it back. Each table
// has its own row type whose name field CaseName uses as the test's name, so names must be unique
// within a table and hold only letters, digits or underscores. Impossible dates must throw, and
// one loop runs through 400 years of valid ones.
struct WeekdayCase {
  const char* name;
  Date date;
  unsigned weekday;
};

class WeekdayNumber : public testing::TestWithParam<WeekdayCase> {};

TEST_P(WeekdayNumber, CountsFromSunday) {
  EXPECT_EQ(weekdayNumber(encodeDate(GetParam().date)), GetParam().weekday);
}

// Days run from 1 for Sunday to 7 for Saturday. 4 and 5 May 2024 are neighbours and show the wrap
// from 7 to 1.
INSTANTIATE_TEST_SUITE_P(Days, WeekdayNumber,
                         testing::Values(WeekdayCase{"NewYear2024IsMonday", {2024, 1, 1}, 2},
                                         WeekdayCase{"FifthMay2024IsSunday", {2024, 5, 5}, 1},
                                         WeekdayCase{"FourthMay2024IsSaturday", {2024, 5, 4}, 7},
                                         WeekdayCase{"LeapDay2000IsTuesday", {2000, 2, 29}, 3},
                                         WeekdayCase{"FirstJune2008IsSunday", {2008, 6, 1}, 1}),
                         CaseName{});

struct AddCase {
  const char* name;
  Date from;
  int days;
  Date to;
};

class AddDays : public testing::TestWithParam<AddCase> {};

TEST_P(AddDays, CrossesMonthAndYearEnds) {
  const AddCase& c = GetParam();
  // Adds on the day count and compares as dates, so a failure shows in either conversion as well
  // as in the sum.
  EXPECT_EQ(decodeDate(addDays(encodeDate(c.from), c.days)), c.to);
}

// From 1 February, 29 days lead to 1 March in a leap year, so 30 give the 2nd; with 28 days in the
// month they give the 3rd. 1900 divides by 100 but not by 400, so it has no 29 February.
INSTANTIATE_TEST_SUITE_P(
    Spans, AddDays,
    testing::Values(AddCase{"ThirtyDaysFromFebruaryInLeapYear", {2024, 2, 1}, 30, {2024, 3, 2}},
                    AddCase{"ThirtyDaysFromFebruaryInCommonYear", {2025, 2, 1}, 30, {2025, 3, 3}},
                    AddCase{"IntoNextYear", {2024, 12, 31}, 1, {2025, 1, 1}},
                    AddCase{"Backwards", {2024, 3, 1}, -1, {2024, 2, 29}},
                    AddCase{"CenturyNotLeap", {1900, 2, 28}, 1, {1900, 3, 1}}),
    CaseName{});

// Plain unsigned fields, since those of Date have 16 bits: 70000 would not fit and would wrap to
// 4464, a possible year.
struct ImpossibleCase {
  const char* name;
  unsigned year, month, day;
};

class ImpossibleDate : public testing::TestWithParam<ImpossibleCase> {};

TEST_P(ImpossibleDate, FailsWithTheUsersMessage) {
  const ImpossibleCase& c = GetParam();
  // Caught by hand because the text matters as well as the type: it is the message the user sees.
  // FAIL marks the case where nothing is thrown.
  try {
    encodeDate(c.year, c.month, c.day);
    FAIL() << "encoded an impossible date";
  } catch (const DateError& error) {
    EXPECT_STREQ(error.what(), "Argument incorrect pour l'encodage de date");
  }
}

// Each row breaks one bound: a day or month of 0, a month of 13, a day past the month's end, a
// year of 0 or one too large.
INSTANTIATE_TEST_SUITE_P(Dates, ImpossibleDate,
                         testing::Values(ImpossibleCase{"LeapDayOfCommonYear", 2025, 2, 29},
                                         ImpossibleCase{"LeapDayOf1900", 1900, 2, 29},
                                         ImpossibleCase{"Month13", 2024, 13, 1},
                                         ImpossibleCase{"Month0", 2024, 0, 1},
                                         ImpossibleCase{"Day0", 2024, 5, 0},
                                         ImpossibleCase{"Day31OfApril", 2024, 4, 31},
                                         ImpossibleCase{"Year0", 0, 1, 1},
                                         ImpossibleCase{"YearBeyond16Bits", 70000, 1, 1}),
                         CaseName{});

// The Gregorian calendar repeats after 400 years, or 146,097 days, so this range meets every kind
// of year, with 1900 and 2100 common and 2000 leap.
TEST(DateRoundTrip, EveryDayOfFourHundredYearsDecodesToItself) {
  for (unsigned year = 1900; year < 2300; ++year) {
    for (unsigned month = 1; month <= 12; ++month) {
      for (unsigned day = 1; day <= daysInMonth(year, month); ++day) {
        const Date date{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day)};
        // ASSERT stops at the first mismatch; one wrong rule could otherwise report thousands of
        // days.
        ASSERT_EQ(decodeDate(encodeDate(date)), date);
      }
    }
  }
}

TEST(NumberText, DecimalHasNoLeadingZeroAndTwoDigitPrefixesZero) {
  EXPECT_EQ(decimalText(5), "5");
  EXPECT_EQ(decimalText(2024), "2024");
  EXPECT_EQ(twoDigitText(5), "05");
  EXPECT_EQ(twoDigitText(10), "10");
  EXPECT_EQ(twoDigitText(31), "31");
}

struct PatternCase {
  const char* name;
  const char* pattern;
  Date date;
  const char* text;
};

class ShortDate : public testing::TestWithParam<PatternCase> {};

TEST_P(ShortDate, WritesTheUsersPattern) {
  const PatternCase& c = GetParam();
  EXPECT_EQ(shortDateText(encodeDate(c.date), c.pattern), c.text);
}

// A single d or M drops the leading zero and yy keeps the last two digits. Quotes protect letters
// such as the d of 'de' from being read as a day, and two quotes in a row write one.
INSTANTIATE_TEST_SUITE_P(
    Patterns, ShortDate,
    testing::Values(PatternCase{"French", "dd/MM/yyyy", {2024, 5, 8}, "08/05/2024"},
                    PatternCase{"MonthFirst", "MM/dd/yyyy", {2024, 5, 8}, "05/08/2024"},
                    PatternCase{"AmericanShort", "M/d/yy", {2024, 5, 8}, "5/8/24"},
                    PatternCase{"TwoDigitYear", "dd/MM/yy", {2008, 12, 25}, "25/12/08"},
                    PatternCase{"Dashes", "dd-MM-yyyy", {2024, 11, 1}, "01-11-2024"},
                    PatternCase{"Iso", "yyyy-MM-dd", {2024, 7, 14}, "2024-07-14"},
                    PatternCase{"Dotted", "d.M.yyyy", {2024, 7, 4}, "4.7.2024"},
                    PatternCase{"QuotedLiteral", "dd 'de' MM", {2024, 7, 4}, "04 de 07"},
                    PatternCase{"EscapedQuote", "dd''MM", {2024, 7, 4}, "04'07"}),
    CaseName{});

}  // namespace
}  // namespace dodurada
