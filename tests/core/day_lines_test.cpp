// Which day each paragraph of a sheet belongs to, on sheets as people and
// other word processors leave them.

#include <gtest/gtest.h>

#include "case_name.hpp"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/date_text.hpp"
#include "core/day_line_text.hpp"
#include "core/day_lines.hpp"
#include "core/french_names.hpp"
#include "core/month_sheet.hpp"

namespace dodurada {
namespace {

using Paragraphs = std::vector<std::string>;

Paragraphs sheetOf(unsigned year, unsigned month, std::string_view pattern = "dd/MM/yyyy") {
  const std::string headerYear = decimalText(year);
  const SheetForm form{std::string{pattern}};
  const MonthSheet sheet = composeMonthSheet(
      SheetRequest{encodeDate(year, month, 1), frenchMonthName(month), headerYear, form});
  Paragraphs paragraphs;
  for (const SheetLine& line : sheet) paragraphs.push_back(line.text);
  return paragraphs;
}

// The line of day `k` (0 = the first day) in a sheet of 34 lines.
std::size_t lineOf(int k) { return kFirstDayLine + static_cast<std::size_t>(k); }

// Strips plain spaces only, so a typographic space that the reader left in front of a note still
// shows and fails the comparison.
std::string trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ')) text.remove_suffix(1);
  return std::string{text};
}

// What the tests compare. A day is its index in the sheet, 0 for the 1st, and kSheetTop stands for
// what is above the first day line.
struct Reading {
  int dayLines = 0;
  std::map<int, std::string> notes;  // day → its notes, trimmed, joined by "|"
};

// Runs placeParagraphs and gathers its answer by day, in the sheet's order, so two paragraphs of
// one day give "Garage 9h|Apporter les papiers". A day without a note has no entry at all.
Reading read(const Paragraphs& paragraphs, DaySerial firstDay, std::string_view pattern) {
  std::vector<std::string_view> views(paragraphs.begin(), paragraphs.end());
  const std::vector<ParagraphPlace> places =
      placeParagraphs(views, firstDay, SheetForm{std::string{pattern}});
  Reading reading;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const ParagraphPlace& place = places[i];
    std::string_view note = views[i];
    if (place.kind == ParagraphPlace::Kind::Heading) continue;
    if (place.kind == ParagraphPlace::Kind::DayLine) {
      ++reading.dayLines;
      // Only a day line has text of its own to cut off; a note's paragraph is kept whole, even
      // when it looks like a day line.
      note = note.substr(place.noteStart);
    }
    // Must come before the lookup: operator[] would make an empty entry for a bare day line, and
    // no expected map has one.
    if (!holdsText(note)) continue;
    std::string& notes = reading.notes[place.day];
    if (!notes.empty()) notes += "|";
    notes += trimmed(note);
  }
  return reading;
}

// `edit` changes a fresh sheet the way a person would; the two fields after it are what the reader
// must then find. `notes` is compared as a whole, so a day line's own words taken for a note fail
// the case too.
struct PlaceCase {
  const char* name;
  unsigned year, month;
  const char* pattern;  // the sheet's and the reader's short-date pattern
  std::function<void(Paragraphs&)> edit;
  int dayLines;
  std::map<int, std::string> notes;
};

class DayAttribution : public testing::TestWithParam<PlaceCase> {};

TEST_P(DayAttribution, GivesEachNoteToTheDayBeforeIt) {
  const PlaceCase& c = GetParam();
  Paragraphs paragraphs = sheetOf(c.year, c.month, c.pattern);
  c.edit(paragraphs);
  const Reading reading = read(paragraphs, encodeDate(c.year, c.month, 1), c.pattern);
  EXPECT_EQ(reading.dayLines, c.dayLines);
  EXPECT_EQ(reading.notes, c.notes);
}

// June 2024 starts on a Saturday: day 2 is Monday 3 June, day 30 is 1 July.
const char* const kFrench = "dd/MM/yyyy";
// `at` is counted in the list as it stands at the call. An insertion moves each later line down by
// one, so afterwards lineOf() holds only for the days above it.
const auto kInsert = [](Paragraphs& p, std::size_t at, std::string text) {
  p.insert(p.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
};

// A fresh sheet holds 31 day lines in these cases: for June, its 30 days and 1 July as day 30. A
// lower count means that an edit removed a line or left it unrecognisable, and what stands there
// then goes to the day before. A date alone does not make a day line, nor does the weekday and
// date of a day whose own line comes further down.
INSTANTIATE_TEST_SUITE_P(
    Sheets, DayAttribution,
    testing::Values(
        PlaceCase{"FreshSheetHoldsNoNotes", 2024, 6, kFrench, [](Paragraphs&) {}, 31, {}},
        PlaceCase{"NoteOnTheLineAndParagraphsAfterIt",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) {
                    p[lineOf(2)] += "Garage 9h";
                    kInsert(p, lineOf(2) + 1, "Apporter les papiers");
                    kInsert(p, lineOf(2) + 2, "");
                  },
                  31,
                  {{2, "Garage 9h|Apporter les papiers"}}},
        PlaceCase{"NoteAboveTheFirstDayIsTheTop",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) { kInsert(p, 2, "Vacances en juillet"); },
                  31,
                  {{kSheetTop, "Vacances en juillet"}}},
        PlaceCase{"NextMonthsDayKeepsItsOwnDate",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) { p[lineOf(30)] += "Départ"; },
                  31,
                  {{30, "Départ"}}},
        PlaceCase{"DeletedDayLineGivesItsNotesToTheDayBefore",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) {
                    // The note takes the place of the erased line of 10 June, right below that of
                    // the 9th, day 8, which receives it. 30 day lines are left.
                    p.erase(p.begin() + static_cast<std::ptrdiff_t>(lineOf(9)));
                    kInsert(p, lineOf(9), "Réunion");
                  },
                  30,
                  {{8, "Réunion"}}},
        PlaceCase{"DoubledDayLineIsANoteOfThatDay",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) {
                    // A copy, not a reference: the insertion can move the strings in memory. The
                    // first of the two lines stays the day's; the second is a note from its
                    // weekday on, padding included.
                    const std::string copy = p[lineOf(4)];
                    kInsert(p, lineOf(4) + 1, copy + "bis");
                  },
                  31,
                  {{4, "Mercredi    05/06/2024:" + std::string(43, ' ') + "bis"}}},
        PlaceCase{"EditedDayLineStillCounts",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) { p[lineOf(2)] = "  lundi  3/6/2024:garage"; },
                  31,
                  {{2, "garage"}}},
        PlaceCase{"TypographicSpacesOfAWordProcessor",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) {
                    // Each space becomes a three-byte typographic space and a plain one, so byte
                    // positions after the first space are no longer those the program wrote. Other
                    // bytes are copied one by one, which keeps accented letters whole.
                    std::string line;
                    for (const char c : p[lineOf(2)] + "Garage") {
                      line += c == ' ' ? std::string("\xE2\x80\x86 ") : std::string(1, c);
                    }
                    p[lineOf(2)] = line;
                  },
                  31,
                  {{2, "Garage"}}},
        PlaceCase{"DayLineWithoutItsWeekdayIsANote",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) { p[lineOf(2)] = "03/06/2024:courses"; },
                  30,
                  {{1, "03/06/2024:courses"}}},
        // 13 May 2024 is a Monday: notes about the next day typed under it.
        PlaceCase{
            "NoteThatStartsWithTheNextDaysDateIsANote",
            2024,
            5,
            kFrench,
            [](Paragraphs& p) { kInsert(p, lineOf(12) + 1, "14/05/2024 : rappeler le garage"); },
            31,
            {{12, "14/05/2024 : rappeler le garage"}}},
        PlaceCase{"NoteThatStartsWithTheNextDaysWeekdayAndDateIsANote",
                  2024,
                  5,
                  kFrench,
                  [](Paragraphs& p) { kInsert(p, lineOf(12) + 1, "Mardi 14/05/2024 : garage"); },
                  31,
                  {{12, "Mardi 14/05/2024 : garage"}}},
        PlaceCase{"NoteTypedOnADayLineWithTheNextDaysDate",
                  2024,
                  5,
                  kFrench,
                  [](Paragraphs& p) { p[lineOf(12)] += "Mardi  14/05/2024 : garage"; },
                  31,
                  {{12, "Mardi  14/05/2024 : garage"}}},
        PlaceCase{"NoteThatStartsWithALaterDateIsANote",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) { kInsert(p, lineOf(2) + 1, "Vendredi 28/06/2024: rappel"); },
                  31,
                  {{2, "Vendredi 28/06/2024: rappel"}}},
        PlaceCase{"BareDateIsANote",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) { kInsert(p, lineOf(11) + 1, "12/06/2024 payé"); },
                  31,
                  {{11, "12/06/2024 payé"}}},
        PlaceCase{"AmericanDates",
                  2024,
                  6,
                  "M/d/yy",
                  [](Paragraphs& p) { p[lineOf(6)] += "Dentiste"; },
                  31,
                  {{6, "Dentiste"}}},
        PlaceCase{"GermanDates",
                  2024,
                  6,
                  "dd.MM.yy",
                  [](Paragraphs& p) { p[lineOf(6)] += "Dentiste"; },
                  31,
                  {{6, "Dentiste"}}},
        PlaceCase{"IsoDates",
                  2024,
                  6,
                  "yyyy-MM-dd",
                  [](Paragraphs& p) { p[lineOf(6)] += "Dentiste"; },
                  31,
                  {{6, "Dentiste"}}},
        PlaceCase{"HolidayWordIsNotANote",
                  2024,
                  5,
                  kFrench,
                  [](Paragraphs& p) {
                    // 1 May is a holiday, whose word is already on the line: only what is typed
                    // after it is the note. The next line is retyped without padding, its note
                    // directly after the colon.
                    p[lineOf(0)] += "Muguet";
                    p[lineOf(1)] = "Jeudi       02/05/2024:Ménage";
                  },
                  31,
                  {{0, "Muguet"}, {1, "Ménage"}}},
        // Another region's holiday typed as a note, after the line's padding or
        // at once after its colon, stays a note; the region's own line, written
        // with it at once after the colon and padded, is the day's.
        PlaceCase{"OtherRegionsHolidayTypedAfterThePaddingIsANote",
                  2026,
                  12,
                  kFrench,
                  [](Paragraphs& p) { p[lineOf(25)] += "Saint-Étienne"; },
                  31,
                  {{25, "Saint-Étienne"}}},
        PlaceCase{"OtherRegionsHolidayRunOnIntoANote",
                  2026,
                  8,
                  kFrench,
                  [](Paragraphs& p) {
                    // Day 0's text starts right after the colon, where a line's own holiday would
                    // stand; day 1 has it after the padding. Both must come back whole, not cut
                    // down to "à Genève".
                    p[lineOf(0)] = p[lineOf(0)].substr(0, p[lineOf(0)].find(':') + 1) +
                                   "Fête nationale suisse à Genève";
                    p[lineOf(1)] += "Fête nationale suisse à Genève";
                  },
                  31,
                  {{0, "Fête nationale suisse à Genève"}, {1, "Fête nationale suisse à Genève"}}},
        PlaceCase{"OtherRegionsLineKeepsItsHolidayBeforeTheSameWordTyped",
                  2026,
                  12,
                  kFrench,
                  [](Paragraphs& p) {
                    // 26 December is a holiday in this form and not in the reader's, so the word
                    // stands twice on the line: the first is the line's, the second the note.
                    // Monday the 28th carries a week number that the reader has not chosen, and
                    // that must not become a note either.
                    SheetForm alsace{kFrench};
                    alsace.region = holidayRegionOf("fr-alsace-moselle");
                    alsace.weekNumbers = true;
                    p[lineOf(25)] = dayLineText(encodeDate(2026, 12, 26), alsace) + "Saint-Étienne";
                    p[lineOf(27)] = dayLineText(encodeDate(2026, 12, 28), alsace) + "Garage";
                  },
                  31,
                  {{25, "Saint-Étienne"}, {27, "Garage"}}},
        PlaceCase{"HeadingIsNotANoteButTextBesideItIs",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) {
                    // Set before the insertion, which moves the heading to index 2. Retyped in
                    // lower case, it still counts as a heading.
                    p[1] = "juin 2024";
                    kInsert(p, 0, "Liste de courses");
                  },
                  31,
                  {{kSheetTop, "Liste de courses"}}},
        // Typed at the end of a day line, a note gets a paragraph of its own
        // right below it: the day line keeps its rule, the note its day,
        // a Sunday's and the month's last line alike.
        PlaceCase{"NotesTypedBelowTheirDayLinesWholeLinesKept",
                  2024,
                  6,
                  kFrench,
                  [](Paragraphs& p) {
                    // The lower note goes in first. After an insertion below day 1, lineOf(30) + 1
                    // would stand above day 30's line, and the note would go to day 29.
                    kInsert(p, lineOf(30) + 1, "Départ en vacances");
                    kInsert(p, lineOf(1) + 1, "Garage 9h");
                  },
                  31,
                  {{1, "Garage 9h"}, {30, "Départ en vacances"}}}),
    CaseName{});

// A sheet written in one form, notes typed after some day lines, read in
// another: the holidays and extras of the writer's form are never notes.
struct FormCase {
  const char* name;
  SheetForm written;
  SheetForm read;
  bool wordProcessorSpaces;  // every space as a word processor keeps it
};

// The region must be a known code, since holidayRegionOf gives null for others. Fields not set
// here keep their defaults.
SheetForm formOf(const char* pattern, const char* region, bool weeks, bool moon) {
  SheetForm form{pattern};
  form.region = holidayRegionOf(region);
  form.weekNumbers = weeks;
  form.moonPhases = moon;
  return form;
}

class ReadUnderAnotherForm : public testing::TestWithParam<FormCase> {};

TEST_P(ReadUnderAnotherForm, KeepsEveryNoteOnItsDay) {
  // September 2026: the Jeûne genevois on Thursday 10, Mondays 7, 14, 21 and
  // 28, the full moon on the 26th, the new moon on the 11th.
  const FormCase& c = GetParam();
  const DaySerial first = encodeDate(2026, 9, 1);
  const MonthSheet sheet = composeMonthSheet(SheetRequest{first, "Septembre", "2026", c.written});
  Paragraphs paragraphs;
  for (const SheetLine& line : sheet) paragraphs.push_back(line.text);
  // Each note is on a line that has words of its own in some of the forms: day 9 is the 10th, the
  // Jeûne genevois, 6 and 20 are Mondays, 10 has the new moon and 25 the full moon. The notes are
  // single words without a space, so the replacement below leaves them as they are.
  const std::map<int, std::string> typed = {
      {6, "Garage"}, {9, "Piscine"}, {10, "Dentiste"}, {20, "Banque"}, {25, "Anniversaire"}};
  for (const auto& [day, note] : typed) paragraphs[lineOf(day)] += note;
  if (c.wordProcessorSpaces) {
    for (std::string& paragraph : paragraphs) {
      std::string kept;
      for (const char ch : paragraph)
        kept += ch == ' ' ? std::string("\xE2\x80\x86 ") : std::string(1, ch);
      paragraph = kept;
    }
  }
  std::vector<std::string_view> views(paragraphs.begin(), paragraphs.end());
  const std::vector<ParagraphPlace> places = placeParagraphs(views, first, c.read);
  std::map<int, std::string> notes;
  int dayLines = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (places[i].kind == ParagraphPlace::Kind::Heading) continue;
    std::string_view note = views[i];
    if (places[i].kind == ParagraphPlace::Kind::DayLine) {
      ++dayLines;
      note = note.substr(places[i].noteStart);
    }
    // Text left over from an extra or a holiday would make an entry for its day, or lengthen a
    // typed note, and the comparison with `typed` would fail.
    if (holdsText(note)) notes[places[i].day] = trimmed(note);
  }
  EXPECT_EQ(dayLines, 31);
  EXPECT_EQ(notes, typed);
}

// The pairs cross both ways: extras written but not chosen by the reader, extras chosen by the
// reader but absent from the sheet, holidays of a region the reader does not use. The last two go
// through a word processor's spaces, under the same form and under another.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadUnderAnotherForm,
    testing::Values(
        FormCase{"GenevaWithExtrasReadInFrance", formOf("dd.MM.yyyy", "ch-ge", true, true),
                 formOf("dd/MM/yyyy", "fr", false, false), false},
        FormCase{"FranceReadInQuebec", formOf("dd/MM/yyyy", "fr", false, false),
                 formOf("yyyy-MM-dd", "ca-qc", true, true), false},
        FormCase{"QuebecWithWeeksReadInGeneva", formOf("yyyy-MM-dd", "ca-qc", true, false),
                 formOf("dd.MM.yyyy", "ch-ge", false, true), false},
        FormCase{"SameFormThroughAWordProcessor", formOf("dd/MM/yyyy", "ch-ge", true, true),
                 formOf("dd/MM/yyyy", "ch-ge", true, true), true},
        FormCase{"ExtrasThroughAWordProcessorReadWithout",
                 formOf("dd/MM/yyyy", "ch-vd", true, true),
                 formOf("dd/MM/yyyy", "fr", false, false), true}),
    CaseName{});

TEST(DayAttribution, FrenchSheetReadUnderAnotherPatternKeepsItsDays) {
  // A file saved on a French desktop, opened where dates read month first.
  Paragraphs paragraphs = sheetOf(2024, 6);
  // Day 6 is 7 June, written 07/06/2024: read month first, it would be 6 July. From the 13th on,
  // the day could be no month at all.
  paragraphs[lineOf(6)] += "Dentiste";
  const Reading reading = read(paragraphs, encodeDate(2024, 6, 1), "M/d/yy");
  EXPECT_EQ(reading.dayLines, 31);
  EXPECT_EQ(reading.notes, (std::map<int, std::string>{{6, "Dentiste"}}));
}

TEST(DayAttribution, ParagraphsThatMayNotBeDayLinesAreNotes) {
  // Day 3's line moved into a table cell: the cell is a note of day 2.
  Paragraphs paragraphs = sheetOf(2024, 6);
  const std::vector<std::string_view> views(paragraphs.begin(), paragraphs.end());
  // One flag per paragraph, in the same order; 0 keeps a paragraph from being a day line whatever
  // its text.
  std::vector<char> mayBe(views.size(), 1);
  mayBe[lineOf(3)] = 0;
  // A std::span<const bool> needs real bools side by side, which std::vector<bool> does not store.
  const std::unique_ptr<bool[]> flags(new bool[views.size()]);
  for (std::size_t i = 0; i < views.size(); ++i) flags[i] = mayBe[i] != 0;
  const std::vector<ParagraphPlace> places =
      placeParagraphs(views, encodeDate(2024, 6, 1), SheetForm{kFrench},
                      std::span<const bool>(flags.get(), views.size()));
  // The refused line falls to the day above it, and the gap does not stop day 4 from being found.
  EXPECT_EQ(places[lineOf(3)].kind, ParagraphPlace::Kind::Note);
  EXPECT_EQ(places[lineOf(3)].day, 2);
  EXPECT_EQ(places[lineOf(4)].kind, ParagraphPlace::Kind::DayLine);
}

}  // namespace
}  // namespace dodurada
