// Every region's public holidays over the almanac's years, against the lists
// written from the texts each table cites (tests/data/holidays).

#include <gtest/gtest.h>

#include "case_name.hpp"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/date_text.hpp"
#include "core/holidays.hpp"

namespace dodurada {
namespace {

// A directory with one list per region, named by the region's code.
const std::filesystem::path kData = DODURADA_HOLIDAY_DATA;

using Days = std::map<std::string, std::string>;  // "2024-05-01" → label

// A line is a date of ten characters, a separator and the label, which starts at index 11. Shorter
// lines carry no label and are skipped; a missing file gives an empty map, which the caller must
// refuse.
Days expectedDays(const std::string& code) {
  std::ifstream file(kData / (code + ".txt"));
  Days days;
  std::string line;
  while (std::getline(file, line)) {
    if (line.size() > 11) days[line.substr(0, 10)] = line.substr(11);
  }
  return days;
}

// Asks for each day of the 51 years, so a holiday too many is found as well as one missing.
// holidayOn gives null on an ordinary day and a single holiday otherwise.
Days shownDays(const HolidayRegion& region) {
  Days days;
  for (DaySerial day = encodeDate(2008, 1, 1); day <= encodeDate(2058, 12, 31);
       day = addDays(day, 1)) {
    if (const Holiday* holiday = holidayOn(day, region)) {
      days[shortDateText(day, "yyyy-MM-dd")] = std::string{holiday->label};
    }
  }
  return days;
}

TEST(HolidayRegions, AreFoundByTheirCodesFranceFirst) {
  std::set<std::string_view> codes;
  for (const HolidayRegion& region : holidayRegions()) {
    EXPECT_TRUE(codes.insert(region.code).second) << region.code << " twice";
    // Compares addresses: the lookup must give the table's own entry, not a copy.
    EXPECT_EQ(holidayRegionOf(region.code), &region);
    EXPECT_FALSE(region.name.empty()) << region.code;
    EXPECT_FALSE(region.timeZone.empty()) << region.code;
  }
  EXPECT_EQ(&defaultHolidayRegion(), holidayRegionOf("fr"));
  EXPECT_EQ(holidayRegionOf("ch-ge")->name, "Genève");
  // An unknown code gives null and not the default region, so callers must check.
  EXPECT_EQ(holidayRegionOf("xx"), nullptr);
}

TEST(HolidayRegions, EachHasItsListAndEachListItsRegion) {
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(kData)) {
    // Other files beside the lists are passed over; "ch-ge.txt" gives "ch-ge".
    if (entry.path().extension() == ".txt") files.insert(entry.path().stem().string());
  }
  std::set<std::string> codes;
  for (const HolidayRegion& region : holidayRegions()) codes.insert(std::string{region.code});
  // The sets must be equal: a list without a region fails like a region without its list.
  EXPECT_EQ(files, codes);
}

class RegionHolidays : public testing::TestWithParam<std::string> {};

TEST_P(RegionHolidays, MatchTheTextsFrom2008To2058) {
  const HolidayRegion* region = holidayRegionOf(GetParam());
  ASSERT_NE(region, nullptr);
  const Days expected = expectedDays(GetParam());
  // Without this, a region whose list could not be read would have nothing compared in the first
  // loop.
  ASSERT_FALSE(expected.empty());
  const Days shown = shownDays(*region);
  for (const auto& [day, label] : expected) {
    const auto found = shown.find(day);
    // A day the program does not show compares as an empty label, so the message still names the
    // label expected.
    EXPECT_EQ(found == shown.end() ? "" : found->second, label) << day;
  }
  // The first loop cannot see a holiday that the list does not hold.
  for (const auto& [day, label] : shown) {
    EXPECT_TRUE(expected.contains(day)) << day << " " << label << " is no holiday";
  }
}

std::vector<std::string> everyCode() {
  std::vector<std::string> codes;
  for (const HolidayRegion& region : holidayRegions()) codes.emplace_back(region.code);
  return codes;
}

INSTANTIATE_TEST_SUITE_P(Regions, RegionHolidays, testing::ValuesIn(everyCode()),
                         [](const testing::TestParamInfo<std::string>& param) {
                           // GoogleTest accepts only letters, digits and underscores in a test's
                           // name, so "fr-alsace-moselle" becomes "fr_alsace_moselle".
                           std::string name = param.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

// The days whose rule is not a plain date, each in a year it moves.
struct RuleCase {
  const char* name;
  const char* region;
  Date day;
  const char* label;  // empty: no holiday that day
};

class HolidayRule : public testing::TestWithParam<RuleCase> {};

TEST_P(HolidayRule, FallsOnItsDay) {
  const RuleCase& c = GetParam();
  // The region is dereferenced unchecked, so each case must name an existing code.
  const Holiday* holiday = holidayOn(encodeDate(c.day), *holidayRegionOf(c.region));
  // No holiday becomes an empty label, which is how a case asks for none.
  EXPECT_EQ(holiday ? holiday->label : std::string_view{}, c.label);
}

// The movable days of 2026 count from Easter, 5 April: Good Friday is two days before, on 3 April,
// Whit Monday 50 days after, on 25 May, and Corpus Christi 60 days after, on 4 June. Several rules
// have a case on either side of a change, such as 9 October in 2011 and in 2012 for `bl`.
INSTANTIATE_TEST_SUITE_P(
    Rules, HolidayRule,
    testing::Values(
        // The Thursday after the first Sunday of September; 2026's first Sunday is the 6th.
        RuleCase{"JeuneGenevois2026", "ch-ge", {2026, 9, 10}, "Jeûne genevois"},
        RuleCase{"JeuneGenevoisAfterSundayFirst2024", "ch-ge", {2024, 9, 5}, "Jeûne genevois"},
        // The Monday before 25 May; in 2026 the 25th is itself a Monday.
        RuleCase{"PatriotesBeforeAMonday25th",
                 "ca-qc",
                 {2026, 5, 18},
                 "Journée nationale des patriotes"},
        RuleCase{"PatriotesNotOnThe25th", "ca-qc", {2026, 5, 25}, ""},
        // 1 July 2029 is a Sunday: the holiday is the 2nd.
        RuleCase{"CanadaDayOnSundayMoves", "ca-qc", {2029, 7, 2}, "Fête du Canada"},
        RuleCase{"CanadaDaySundayItself", "ca-qc", {2029, 7, 1}, ""},
        RuleCase{
            "MondayAfterThirdSundayOfSeptember", "ch-vd", {2026, 9, 21}, "Lundi du Jeûne fédéral"},
        // Neuchâtel keeps 2 January only when it is a Monday.
        RuleCase{"BerchtoldOnMonday", "ch-ne", {2023, 1, 2}, "Saint-Berchtold"},
        RuleCase{"BerchtoldOnTuesday", "ch-ne", {2024, 1, 2}, ""},
        RuleCase{"FirstYearNotYetKept", "bl", {2011, 10, 9}, ""},
        RuleCase{"FirstYearKept", "bl", {2012, 10, 9}, "Abolition de l'esclavage"},
        RuleCase{"LastYearOfAnOldDate", "mf", {2017, 5, 27}, "Abolition de l'esclavage"},
        RuleCase{"OldDateNoLongerKept", "mf", {2018, 5, 27}, ""},
        RuleCase{"EuropeDayFrom2019", "lu", {2018, 5, 9}, ""},
        RuleCase{"CorpusChristi", "mc", {2026, 6, 4}, "Fête-Dieu"},
        RuleCase{"MonacoMondayAfterASundayHoliday", "mc", {2022, 12, 26}, "Noël"},
        RuleCase{"GoodFridayInAlsace", "fr-alsace-moselle", {2026, 4, 3}, "Vendredi saint"},
        RuleCase{"NoGoodFridayInParis", "fr", {2026, 4, 3}, ""},
        RuleCase{"WhitMondayInFrance", "fr", {2026, 5, 25}, "Lundi de Pentecôte"},
        // 2008: Ascension on 1 May, the later entry of France's table.
        RuleCase{"AscensionOverLabourDay", "fr", {2008, 5, 1}, "Ascension"}),
    CaseName{});

TEST(HolidayTables, HoldNoHolidayWithoutALabel) {
  for (const HolidayRegion& region : holidayRegions()) {
    // Goes through the tables and not the days, so an entry outranked by another on its date is
    // checked too. An empty label would read as no holiday in the cases above.
    for (const Holiday& holiday : region.holidays) {
      EXPECT_FALSE(holiday.label.empty()) << region.code;
    }
  }
}

}  // namespace
}  // namespace dodurada
