// The holiday vocabulary: labels, keys and widths in characters.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include "core/french_names.hpp"
#include "core/holidays.hpp"
#include "core/utf8.hpp"

namespace dodurada {
namespace {

const MovableFeasts kFeasts2024{"31/03/2024", "19/05/2024", "09/05/2024"};

struct LabelCase {
  const char* name;
  const char* dateText;
  const char* word;
  std::size_t width;
};

class HolidayLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(HolidayLabel, IsTheWordPaddedToItsWidthInCharacters) {
  const LabelCase& c = GetParam();
  const std::string label = holidayLabel(c.dateText, 2024, kFeasts2024);
  EXPECT_EQ(characterCount(label), c.width);
  EXPECT_EQ(label.substr(0, std::string_view{c.word}.size()), c.word);
  EXPECT_EQ(label.find_first_not_of(' ', std::string_view{c.word}.size()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(France2024, HolidayLabel,
                         testing::Values(LabelCase{"LabourDay", "01/05/2024", "Fête travail", 43},
                                         LabelCase{"VictoryDay", "08/05/2024", "Victoire45", 43},
                                         LabelCase{"BastilleDay", "14/07/2024", "Fête Nationale",
                                                   43},
                                         LabelCase{"Assumption", "15/08/2024", "Assomption", 44},
                                         LabelCase{"AllSaints", "01/11/2024", "Toussaint", 44},
                                         LabelCase{"Armistice", "11/11/2024", "Armistice18", 44},
                                         LabelCase{"Christmas", "25/12/2024", "Noël", 44},
                                         LabelCase{"Easter", "31/03/2024", "Pâques", 43},
                                         LabelCase{"Pentecost", "19/05/2024", "Pentecôte", 43},
                                         LabelCase{"Ascension", "09/05/2024", "Ascension", 43},
                                         LabelCase{"OrdinaryDay", "02/05/2024", "", 43},
                                         LabelCase{"HolidayOfAnotherYear", "01/05/2023", "", 43},
                                         LabelCase{"MonthFirstTextIsNoKey", "05/08/2024", "", 43}),
                         CaseName{});

TEST(HolidayLabel, LaterEntryOfTheTableWinsWhenTwoKeysMatch) {
  // In 2008 Ascension fell on 1 May.
  const MovableFeasts feasts2008{"23/03/2008", "11/05/2008", "01/05/2008"};
  EXPECT_EQ(holidayLabel("01/05/2008", 2008, feasts2008).substr(0, 9), "Ascension");
}

TEST(HolidayTable, ListsTheTenFeastsInTestingOrder) {
  std::vector<std::string_view> labels;
  for (const Holiday& holiday : holidayTable()) labels.push_back(holiday.label);
  EXPECT_EQ(labels, (std::vector<std::string_view>{"Fête travail", "Victoire45", "Fête Nationale",
                                                   "Assomption", "Toussaint", "Armistice18", "Noël",
                                                   "Pâques", "Pentecôte", "Ascension"}));
}

struct WeekdayNameCase {
  unsigned weekday;
  const char* text;
};

TEST(SheetWeekdayNames, CarryTheirOwnTrailingSpaces) {
  const WeekdayNameCase cases[] = {{1, "Dimanche"},   {2, "Lundi       "}, {3, "Mardi       "},
                                   {4, "Mercredi  "}, {5, "Jeudi       "}, {6, "Vendredi "},
                                   {7, "Samedi    "}};
  for (const auto& c : cases) EXPECT_EQ(sheetWeekdayName(c.weekday), c.text) << c.weekday;
  EXPECT_THROW(sheetWeekdayName(0), std::out_of_range);
  EXPECT_THROW(sheetWeekdayName(8), std::out_of_range);
}

TEST(FrenchMonthNames, AreWrittenWithTheirAccents) {
  EXPECT_EQ(frenchMonthName(1), "Janvier");
  EXPECT_EQ(frenchMonthName(2), "Février");
  EXPECT_EQ(frenchMonthName(8), "Août");
  EXPECT_EQ(frenchMonthName(12), "Décembre");
  EXPECT_EQ(characterCount(frenchMonthName(2)), 7U);
  EXPECT_THROW(frenchMonthName(13), std::out_of_range);
}

}  // namespace
}  // namespace dodurada
