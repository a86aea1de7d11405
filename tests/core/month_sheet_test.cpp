// The month sheet: 34 lines, day lines with weekday, date and holiday, Sundays red.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include <string>

#include "core/date_text.hpp"
#include "core/french_names.hpp"
#include "core/month_sheet.hpp"
#include "core/utf8.hpp"

namespace dodurada {
namespace {

// Composes the sheet of one month from its first day; the French date pattern is the default, so
// only the pattern tests pass their own.
MonthSheet sheetOf(unsigned year, unsigned month, std::string_view pattern = "dd/MM/yyyy") {
  // Static, so the year's text outlives the call. Each call overwrites the same string, so sheets
  // made in one test share it.
  static std::string headerYear;
  headerYear = decimalText(year);
  const SheetForm form{std::string{pattern}};
  return composeMonthSheet(
      SheetRequest{encodeDate(year, month, 1), frenchMonthName(month), headerYear, form});
}

// A day line as the sheet writes it: name, two spaces, date, colon, padded label.
std::string dayLine(std::string_view weekday, std::string_view date, std::string_view word = "",
                    std::size_t width = 43) {
  // The caller passes the weekday with its own trailing spaces, and two more follow. With
  // "Mercredi  " and a ten-character date the line is 10 + 2 + 10 + 1 + 43 = 66 characters. The
  // label goes through padRight, so width must be in characters.
  return std::string{weekday} + "  " + std::string{date} + ":" + padRight(word, width);
}

// One expected line of one month's sheet. The line index starts at 0 and the first day sits at 3,
// so day d of the month is at d + 2: 31 May is at 33.
struct LineCase {
  const char* name;
  unsigned year, month;
  std::size_t line;
  std::string text;
  bool red;
};

class SheetLineText : public testing::TestWithParam<LineCase> {};

// Compares the whole line, padding included, and its colour, so a wrong number of trailing spaces
// fails as surely as a wrong date.
TEST_P(SheetLineText, ReadsAsTheAlmanacWritesIt) {
  const LineCase& c = GetParam();
  const MonthSheet sheet = sheetOf(c.year, c.month);
  EXPECT_EQ(sheet[c.line].text, c.text);
  EXPECT_EQ(sheet[c.line].red, c.red);
}

INSTANTIATE_TEST_SUITE_P(
    Months, SheetLineText,
    testing::Values(
        LineCase{"May2024Header", 2024, 5, 1, "Mai         2024", false},
        LineCase{"May2024LabourDay", 2024, 5, 3,
                 dayLine("Mercredi  ", "01/05/2024", "Fête travail"), false},
        LineCase{"May2024OrdinaryThursday", 2024, 5, 4, dayLine("Jeudi       ", "02/05/2024"),
                 false},
        LineCase{"May2024FirstSunday", 2024, 5, 7, dayLine("Dimanche", "05/05/2024"), true},
        LineCase{"May2024VictoryDay", 2024, 5, 10,
                 dayLine("Mercredi  ", "08/05/2024", "Victoire45"), false},
        LineCase{"May2024Ascension", 2024, 5, 11,
                 dayLine("Jeudi       ", "09/05/2024", "Ascension"), false},
        LineCase{"May2024PentecostSunday", 2024, 5, 21,
                 dayLine("Dimanche", "19/05/2024", "Pentecôte"), true},
        LineCase{"May2024LastDay", 2024, 5, 33, dayLine("Vendredi ", "31/05/2024"), false},
        LineCase{"May2008AscensionWinsOverLabourDay", 2008, 5, 3,
                 dayLine("Jeudi       ", "01/05/2008", "Ascension"), false},
        LineCase{"March2024EasterSunday", 2024, 3, 33, dayLine("Dimanche", "31/03/2024", "Pâques"),
                 true},
        LineCase{"February2024RunsIntoMarch", 2024, 2, 32, dayLine("Vendredi ", "01/03/2024"),
                 false},
        LineCase{"February2024EndsOnSecondMarch", 2024, 2, 33, dayLine("Samedi    ", "02/03/2024"),
                 false},
        LineCase{"February2025RunsToSaturdayFirst", 2025, 2, 31,
                 dayLine("Samedi    ", "01/03/2025"), false},
        LineCase{"February2025SundaySecondIsRed", 2025, 2, 32, dayLine("Dimanche", "02/03/2025"),
                 true},
        LineCase{"February2025EndsOnMondayThird", 2025, 2, 33,
                 dayLine("Lundi       ", "03/03/2025"), false},
        LineCase{"April2024EndsOnLabourDay", 2024, 4, 33,
                 dayLine("Mercredi  ", "01/05/2024", "Fête travail"), false},
        LineCase{"April2030EndsOnLabourDay", 2030, 4, 33,
                 dayLine("Mercredi  ", "01/05/2030", "Fête travail"), false},
        LineCase{"December2024ChristmasIsWider", 2024, 12, 27,
                 dayLine("Mercredi  ", "25/12/2024", "Noël", 44), false},
        LineCase{"September2024StartsOnSunday", 2024, 9, 3, dayLine("Dimanche", "01/09/2024"),
                 true},
        LineCase{"August2024Header", 2024, 8, 1, "Août         2024", false}),
    CaseName{});

TEST(MonthSheet, HasRulesAroundTheHeaderAndNoRedOutsideSundays) {
  const MonthSheet sheet = sheetOf(2024, 5);
  EXPECT_EQ(sheet.size(), 34U);
  // The lines above and below the header are 72 spaces, not empty strings.
  EXPECT_EQ(sheet[0].text, std::string(72, ' '));
  EXPECT_EQ(sheet[2].text, std::string(72, ' '));
  // Gathers the red lines of the whole sheet, so the comparison also fails when a header, a rule
  // or a weekday is red. Sunday 5 May is at 5 + 2 = 7, and the others follow every seven lines.
  std::vector<std::size_t> redLines;
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    if (sheet[i].red) redLines.push_back(i);
  }
  // Sundays 5, 12, 19 and 26 May 2024.
  EXPECT_EQ(redLines, (std::vector<std::size_t>{7, 14, 21, 28}));
}

TEST(MonthSheet, DayLinesCountCharactersNotBytes) {
  // December holds Noël, a label one character wider; names vary in width by design.
  const MonthSheet sheet = sheetOf(2024, 12);
  // k counts days from 0, so k == 24 is 25 December, the one day here with the wider label.
  for (std::size_t k = 0; k < kDayLineCount; ++k) {
    const DaySerial day = addDays(encodeDate(2024, 12, 1), static_cast<int>(k));
    const std::size_t labelWidth = k == 24 ? 44 : 43;
    // Name with its own spaces, two spaces, ten characters of date, a colon, then the label. The
    // name's width has to be looked up for each day because it varies from 8 to 12.
    const std::size_t expected =
        characterCount(sheetWeekdayName(weekdayNumber(day))) + 2 + 10 + 1 + labelWidth;
    EXPECT_EQ(characterCount(sheet[kFirstDayLine + k].text), expected)
        << sheet[kFirstDayLine + k].text;
  }
  // "Fête travail" holds a two-byte character: 43 characters are 44 bytes.
  const std::string labourDay = sheetOf(2024, 5)[3].text;
  // The 10 is "Mercredi  " with its two spaces: 66 characters in all, and 67 bytes.
  EXPECT_EQ(characterCount(labourDay), 10 + 2 + 10 + 1 + 43U);
  EXPECT_EQ(labourDay.size(), 10 + 2 + 10 + 1 + 44U);
}

// A date pattern and the text it must give for one known day.
struct PatternCase {
  const char* name;
  const char* pattern;
  const char* firstDate;  // as the 1 May 2024 line writes it
};

class UserPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(UserPattern, ListsEveryDayInTheUsersFormWithItsHoliday) {
  // Holidays go by date: the line is the French one, its date in the user's form.
  const PatternCase& c = GetParam();
  const MonthSheet sheet = sheetOf(2024, 5, c.pattern);
  const MonthSheet french = sheetOf(2024, 5);
  EXPECT_EQ(sheet[3].text, dayLine("Mercredi  ", c.firstDate, "Fête travail"));
  for (std::size_t k = 0; k < kDayLineCount; ++k) {
    const DaySerial day = addDays(encodeDate(2024, 5, 1), static_cast<int>(k));
    // Takes the French line and swaps only the date, so weekday, spaces and label must stay as
    // they were. For 2 May with "MM/dd/yyyy", "02/05/2024" becomes "05/02/2024". A two-digit year
    // shortens the line by two characters, and the label is not widened to make up for it.
    std::string expected = french[kFirstDayLine + k].text;
    const std::string frenchDate = shortDateText(day, "dd/MM/yyyy");
    // If the French date were not in the line, find would give npos and replace would throw, which
    // fails the test.
    expected.replace(expected.find(frenchDate), frenchDate.size(), shortDateText(day, c.pattern));
    EXPECT_EQ(sheet[kFirstDayLine + k].text, expected);
  }
  EXPECT_TRUE(sheet[7].red);  // Sundays stay red whatever the pattern
}

INSTANTIATE_TEST_SUITE_P(Patterns, UserPattern,
                         testing::Values(PatternCase{"MonthFirst", "MM/dd/yyyy", "05/01/2024"},
                                         PatternCase{"Iso", "yyyy-MM-dd", "2024-05-01"},
                                         PatternCase{"Swiss", "dd.MM.yyyy", "01.05.2024"},
                                         PatternCase{"TwoDigitYear", "dd/MM/yy", "01/05/24"},
                                         PatternCase{"DashSeparator", "dd-MM-yyyy", "01-05-2024"}),
                         CaseName{});

}  // namespace
}  // namespace dodurada
