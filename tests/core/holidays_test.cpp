// The holiday vocabulary: labels, keys and widths in characters.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include "core/french_names.hpp"
#include "core/holidays.hpp"
#include "core/utf8.hpp"

namespace dodurada {
namespace {

// Row of the label table; width counts characters, not bytes, so an accent does not change it. An
// empty word pairs with the plain width of 43.
struct LabelCase {
  const char* name;
  Date date;
  const char* word;  // empty: no holiday
  std::size_t width;
};

class FrenchHoliday : public testing::TestWithParam<LabelCase> {};

// A null pointer means no holiday. The test turns it into an empty label and kPlainDayLabelLength,
// so ordinary days and holidays share one row type and one pair of checks.
TEST_P(FrenchHoliday, NamesItsDayWithItsWidth) {
  const LabelCase& c = GetParam();
  const Holiday* holiday = holidayOn(encodeDate(c.date), defaultHolidayRegion());
  EXPECT_EQ(holiday ? holiday->label : std::string_view{}, c.word);
  EXPECT_EQ(holiday ? holiday->paddedLength : kPlainDayLabelLength, c.width);
}

// The row for 5 August 2024 expects nothing: with day and month swapped it would read as 8 May and
// give "Victoire45".
INSTANTIATE_TEST_SUITE_P(
    France2024, FrenchHoliday,
    testing::Values(LabelCase{"LabourDay", {2024, 5, 1}, "Fête travail", 43},
                    LabelCase{"VictoryDay", {2024, 5, 8}, "Victoire45", 43},
                    LabelCase{"BastilleDay", {2024, 7, 14}, "Fête Nationale", 43},
                    LabelCase{"Assumption", {2024, 8, 15}, "Assomption", 44},
                    LabelCase{"AllSaints", {2024, 11, 1}, "Toussaint", 44},
                    LabelCase{"Armistice", {2024, 11, 11}, "Armistice18", 44},
                    LabelCase{"Christmas", {2024, 12, 25}, "Noël", 44},
                    LabelCase{"Easter", {2024, 3, 31}, "Pâques", 43},
                    LabelCase{"Pentecost", {2024, 5, 19}, "Pentecôte", 43},
                    LabelCase{"Ascension", {2024, 5, 9}, "Ascension", 43},
                    LabelCase{"NewYear", {2024, 1, 1}, "Jour de l'An", 43},
                    LabelCase{"EasterMonday", {2024, 4, 1}, "Lundi de Pâques", 43},
                    LabelCase{"WhitMonday", {2024, 5, 20}, "Lundi de Pentecôte", 43},
                    LabelCase{"OrdinaryDay", {2024, 5, 2}, "", 43},
                    LabelCase{"MonthFirstIsNoHoliday", {2024, 8, 5}, "", 43},
                    // In 2008 Ascension fell on 1 May: the later entry wins.
                    LabelCase{"AscensionOverLabourDay", {2008, 5, 1}, "Ascension", 43}),
    CaseName{});

struct WeekdayNameCase {
  unsigned weekday;
  const char* text;
};

// Weekdays count from 1 for Sunday to 7 for Saturday. The padding belongs to the name and is
// uneven: "Dimanche" has 8 characters, "Vendredi " 9, "Mercredi  " 10 and "Lundi       " 12, so a
// trimmed or evenly padded name fails here.
TEST(SheetWeekdayNames, CarryTheirOwnTrailingSpaces) {
  const WeekdayNameCase cases[] = {{1, "Dimanche"},   {2, "Lundi       "}, {3, "Mardi       "},
                                   {4, "Mercredi  "}, {5, "Jeudi       "}, {6, "Vendredi "},
                                   {7, "Samedi    "}};
  for (const auto& c : cases) EXPECT_EQ(sheetWeekdayName(c.weekday), c.text) << c.weekday;
  // 0 and 8 are the nearest values outside 1 to 7; both must throw rather than wrap round to a
  // neighbouring day.
  EXPECT_THROW(sheetWeekdayName(0), std::out_of_range);
  EXPECT_THROW(sheetWeekdayName(8), std::out_of_range);
}

TEST(FrenchMonthNames, AreWrittenWithTheirAccents) {
  EXPECT_EQ(frenchMonthName(1), "Janvier");
  EXPECT_EQ(frenchMonthName(2), "Février");
  EXPECT_EQ(frenchMonthName(8), "Août");
  EXPECT_EQ(frenchMonthName(12), "Décembre");
  // "Février" is 7 characters but 8 bytes in UTF-8, since é takes two, so a byte count would fail.
  EXPECT_EQ(characterCount(frenchMonthName(2)), 7U);
  EXPECT_THROW(frenchMonthName(13), std::out_of_range);
}

}  // namespace
}  // namespace dodurada
