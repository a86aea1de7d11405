// The day lines' extras: each entry of the table written and read back under
// every choice of extras, and each one's days against data computed apart
// from the program (tests/data: PyEphem's seasons, the mothers' and fathers'
// days written from the rules by tests/data/holidays/make.py).

#include <gtest/gtest.h>

#include "case_name.hpp"

#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/date_text.hpp"
#include "core/day_extras.hpp"
#include "core/day_line_text.hpp"
#include "core/day_lines.hpp"
#include "core/french_names.hpp"
#include "core/month_sheet.hpp"
#include "core/seasons.hpp"

namespace dodurada {
namespace {

using namespace std::chrono;

// The European Union's rule (01:00 UTC on the last Sundays of March and
// October) for Europe/…, North America's (02:00 local on the second Sunday of
// March and the first of November) for America/Toronto, none elsewhere.
seconds zoneOffset(std::string_view zone, sys_seconds instant) {
  // The year comes from the UTC date. Around New Year the local year can differ, but both
  // changeovers are months away, so the winter offset comes out either way.
  const year y = year_month_day{floor<days>(instant)}.year();
  if (zone.starts_with("Europe/")) {
    const auto last = [&](month m) {
      return sys_days{year_month_weekday_last{y, m, weekday_last{Sunday}}} + hours{1};
    };
    // The interval is half-open: the instant of the spring change already has two hours, that of
    // the autumn change has one again. Each Europe/ zone gets this same answer.
    return instant >= last(March) && instant < last(October) ? hours{2} : hours{1};
  }
  if (zone == "America/Toronto") {
    // Local 02:00 put into UTC: standard time is five hours behind before the spring change, hence
    // 07:00, and daylight time four hours behind before the autumn one, hence 06:00.
    const sys_seconds spring = sys_days{y / March / Sunday[2]} + hours{7};
    const sys_seconds autumn = sys_days{y / November / Sunday[1]} + hours{6};
    return instant >= spring && instant < autumn ? hours{-4} : hours{-5};
  }
  return hours{4};
}

seconds paris(sys_seconds instant) { return zoneOffset("Europe/Paris", instant); }

const std::string kDash{kExtraSeparator};

// Bit i of `chosen` sets the field that entry i of the table points to: 5, binary 101, chooses
// entries 0 and 2. An entry added to the table needs no change here.
SheetForm formWith(unsigned chosen) {
  SheetForm form{"dd/MM/yyyy"};
  form.region = holidayRegionOf("fr");
  form.utcOffset = &paris;
  form.zoneOffset = &zoneOffset;
  for (std::size_t i = 0; i < dayExtras().size(); ++i) {
    form.*dayExtras()[i].chosen = ((chosen >> i) & 1U) != 0;
  }
  return form;
}

// Every month of a year written with one choice of extras, a note typed on
// each day line and one under it, then read with another choice: each note on
// its day, the line's own text none.
void expectNotesKept(unsigned written, unsigned read, unsigned year) {
  for (unsigned month = 1; month <= 12; ++month) {
    const DaySerial first = encodeDate(year, month, 1);
    const std::string headerYear = decimalText(year);
    const MonthSheet sheet = composeMonthSheet(
        SheetRequest{first, frenchMonthName(month), headerYear, formWith(written)});
    std::vector<std::string> paragraphs;
    for (std::size_t i = 0; i < sheet.size(); ++i) {
      paragraphs.push_back(sheet[i].text);
      // The lines above the first day get no note. Days are numbered from 0, as
      // ParagraphPlace::day numbers them, so the 1st of the month gets "rdv 0" and "sous 0".
      if (i >= kFirstDayLine) {
        const std::string day = decimalText(static_cast<unsigned>(i - kFirstDayLine));
        paragraphs.back() += "rdv " + day;
        paragraphs.push_back("sous " + day);
      }
    }
    const std::vector<std::string_view> views(paragraphs.begin(), paragraphs.end());
    const std::vector<ParagraphPlace> places = placeParagraphs(views, first, formWith(read));
    for (std::size_t i = 0; i < places.size(); ++i) {
      if (places[i].kind == ParagraphPlace::Kind::Heading) continue;
      const std::string day = decimalText(static_cast<unsigned>(places[i].day));
      // Nothing is trimmed: noteStart must stand right after the padding. Too early, an extra or a
      // space would show in the note; too late, letters of "rdv" would be lost.
      const std::string_view note = views[i].substr(places[i].noteStart);
      // The number comes from the day the reader gave and the note from the text, so a paragraph
      // placed on a neighbouring day fails. A day line taken for a note fails as well, since its
      // text does not begin with "sous".
      const std::string expected =
          places[i].kind == ParagraphPlace::Kind::DayLine ? "rdv " + day : "sous " + day;
      ASSERT_EQ(note, expected) << "written " << written << ", read " << read << ", " << headerYear
                                << "-" << month << ": " << views[i];
    }
  }
}

TEST(DayExtras, EachIsReadBackWhateverTheReadersChoice) {
  // One bit per entry: five entries would give 31, binary 11111. The table must stay shorter than
  // the number of bits in an unsigned.
  const unsigned every = (1U << dayExtras().size()) - 1;
  for (std::size_t i = 0; i < dayExtras().size(); ++i) {
    const unsigned alone = 1U << i;
    expectNotesKept(alone, 0, 2026);
    expectNotesKept(alone, every, 2024);
  }
}

TEST(DayExtras, NotesStayOnTheirDayUnderEveryCombination) {
  const unsigned combinations = 1U << dayExtras().size();
  for (unsigned written = 0; written < combinations; ++written) {
    // The reader takes the complement: with three extras, a sheet written with 5 (101) is read
    // with 2 (010). Each extra is thus chosen on one side and not on the other.
    expectNotesKept(written, combinations - 1 - written, 2025);
  }
}

TEST(DayExtras, HaveOneKeyAndFieldEach) {
  std::set<std::string_view> keys;
  for (const DayExtra& extra : dayExtras()) {
    EXPECT_TRUE(keys.insert(extra.key).second) << extra.key;
    EXPECT_FALSE(extra.label.empty()) << extra.key;
    // Turning one field off must make the form differ; it would not if the entry pointed to a
    // field that withEveryExtra leaves off or that the comparison leaves out.
    SheetForm others = withEveryExtra(SheetForm{});
    others.*extra.chosen = false;
    EXPECT_NE(others, withEveryExtra(SheetForm{})) << extra.key;
  }
}

struct DayCase {
  const char* name;
  Date day;
  unsigned chosen;  // bits of the table's entries
  std::vector<std::string> extras;
};

class ExtrasOfADay : public testing::TestWithParam<DayCase> {};

TEST_P(ExtrasOfADay, AreWrittenInTheTablesOrder) {
  const DayCase& c = GetParam();
  EXPECT_EQ(dayLineExtras(encodeDate(c.day), formWith(c.chosen)), c.extras);
}

// The bit of the extra `key` in a choice.
unsigned bit(std::string_view key) {
  // Found by key, so the cases still choose the same extras when the table is reordered.
  for (std::size_t i = 0; i < dayExtras().size(); ++i) {
    if (dayExtras()[i].key == key) return 1U << i;
  }
  ADD_FAILURE() << key << " is no extra";
  return 0;
}

const unsigned kSaints = bit("saints"), kWeeks = bit("weekNumbers"), kMoon = bit("moonPhases"),
               kDayOfYear = bit("dayOfYear"), kObservances = bit("observances");

// EveryExtraInOrder chooses the moon but expects no phase: the full moon of 29 June 2026, at 23:56
// UTC, is at 01:56 on the 30th in Paris. In MothersDayMovedByPentecost, Easter is 8 April 2012, so
// Pentecost takes the last Sunday of May, the 27th, and the day goes to 3 June.
INSTANTIATE_TEST_SUITE_P(
    InFrance, ExtrasOfADay,
    testing::Values(
        DayCase{"FirstDayOfTheYear", {2026, 1, 1}, kDayOfYear, {kDash + "1er jour"}},
        DayCase{"SummerSolsticeRank", {2026, 6, 21}, kDayOfYear, {kDash + "172e jour"}},
        DayCase{"LastDayOfALeapYear", {2024, 12, 31}, kDayOfYear, {kDash + "366e jour"}},
        DayCase{"SpringOn20March2025", {2025, 3, 20}, kObservances, {kDash + "Printemps"}},
        DayCase{"NotThe21st", {2025, 3, 21}, kObservances, {}},
        DayCase{"SummerTime",
                {2026, 3, 29},
                kObservances,
                {kDash + "Passage \xC3\xA0 l'heure d'\xC3\xA9t\xC3\xA9"}},
        DayCase{"WinterTime",
                {2026, 10, 25},
                kObservances,
                {kDash + "Passage \xC3\xA0 l'heure d'hiver"}},
        DayCase{"MothersDayMovedByPentecost",
                {2012, 6, 3},
                kObservances,
                {kDash + "F\xC3\xAAte des m\xC3\xA8res"}},
        DayCase{"EveryExtraInOrder",
                {2026, 6, 29},
                kSaints | kWeeks | kMoon | kDayOfYear | kObservances,
                {kDash + "S. Pierre, S. Paul", kDash + "semaine 27", kDash + "180e jour"}},
        DayCase{"NameToWish", {2026, 1, 3}, kSaints, {kDash + "Ste Genevi\xC3\xA8ve"}},
        DayCase{"LeapDay", {2024, 2, 29}, kSaints, {kDash + "S. Auguste"}},
        DayCase{"AfterTheLeapDayInACommonYear", {2026, 3, 1}, kSaints, {kDash + "S. Aubin"}},
        DayCase{"SolsticeAndFathersDay",
                {2026, 6, 21},
                kObservances | kDayOfYear,
                {kDash + "172e jour", kDash + "F\xC3\xAAte des p\xC3\xA8res",
                 kDash + "\xC3\x89t\xC3\xA9"}}),
    CaseName{});

TEST(DayExtras, TakeShortFormsWhereTheWordsDoNotFitTheHolidaysWidth) {
  SheetForm form = withEveryExtra(formWith(0));
  form.region = holidayRegionOf("ca-qc");
  // Monday 18 May 2026, Journée nationale des patriotes: the whole words
  // would run past the line's rule.
  const DaySerial patriots = encodeDate(2026, 5, 18);
  // dayLineParts fits the extras to the room left beside the holiday, shortening "semaine" to
  // "sem." and "jour" to "j."; dayLineExtras, checked next, keeps the whole words for the same
  // day.
  EXPECT_EQ(
      dayLineParts(patriots, form).extras,
      (std::vector<std::string>{kDash + "S. \xC3\x89ric", kDash + "sem. 21", kDash + "138e j."}));
  EXPECT_EQ(dayLineExtras(patriots, form),
            (std::vector<std::string>{kDash + "S. \xC3\x89ric", kDash + "semaine 21",
                                      kDash + "138e jour"}));
  // Monday 29 June 2026, the full moon at 23:56 UTC.
  form.utcOffset = &universalTime;
  EXPECT_EQ(dayLineParts(encodeDate(2026, 6, 29), form).extras,
            (std::vector<std::string>{kDash + "S. Pierre, S. Paul", kDash + "sem. 27",
                                      kDash + "\xE2\x97\x8B", kDash + "180e j."}));
  // A line whose words fit keeps them.
  EXPECT_EQ(dayLineParts(encodeDate(2026, 3, 29), form).extras.back(), kDash + "88e jour");
}

TEST(Seasons, AreWithinAMinuteOfPyEphemFrom2008To2058) {
  std::ifstream file(DODURADA_SEASONS_DATA);
  std::vector<std::pair<sys_seconds, int>> published;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, season = 0;
  char dash = 0, colon = 0;
  // Each line is a date, a time and a season's index. The dashes are read as characters first;
  // left to the int, "-03" would be month -3.
  while (file >> y >> dash >> mo >> dash >> d >> h >> colon >> mi >> colon >> s >> season) {
    const sys_days day{year{y} / mo / d};
    published.emplace_back(day + hours{h} + minutes{mi} + seconds{s}, season);
  }
  // 51 years of four seasons, 204 lines. A missing or cut file stops here instead of passing with
  // nothing compared.
  ASSERT_EQ(published.size(), 51U * 4);
  for (const auto& [instant, which] : published) {
    const int at = static_cast<int>(year_month_day{floor<days>(instant)}.year());
    const sys_seconds computed = seasonStarts(at)[static_cast<std::size_t>(which)];
    EXPECT_LE(abs(computed - instant), seconds{60})
        << at << " " << which << " off by " << (computed - instant).count() << " s";
  }
}

TEST(CivilDays, MatchTheRulesOfEachRegionFrom2008To2058) {
  std::ifstream file(DODURADA_CIVIL_DAYS_DATA);
  std::map<std::string, std::map<std::string, std::string>> expected;  // code → day → label
  std::string code, day, label;
  // The label is the rest of the line, spaces included, once std::ws has skipped the gap before
  // it.
  while (file >> code >> day && std::getline(file >> std::ws, label)) {
    expected[code][day] = label;
  }
  for (const HolidayRegion& region : holidayRegions()) {
    SheetForm form{"dd/MM/yyyy"};
    form.region = &region;
    form.observances = true;
    std::map<std::string, std::string> shown;
    for (DaySerial at = encodeDate(2008, 1, 1); at <= encodeDate(2058, 12, 31); at += days{1}) {
      for (const std::string& extra : dayLineExtras(at, form)) {
        // Observances also hold the seasons and the clock changes; only labels with these words
        // are compared with the file.
        if (extra.find("F\xC3\xAAte des") != std::string::npos) {
          shown[shortDateText(at, "yyyy-MM-dd")] = extra.substr(kDash.size());
        }
      }
    }
    // A region without lines in the file gets an empty map from operator[], so it must show no
    // such day.
    EXPECT_EQ(shown, expected[std::string{region.code}]) << region.code;
  }
}

}  // namespace
}  // namespace dodurada
