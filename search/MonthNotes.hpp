#pragma once
// The notes of one month sheet, day by day, as a search reads them: what the
// user typed after a day's own text and the paragraphs below it, never the
// sheet's generated lines (heading, weekday, date, holiday).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/date.hpp"
#include "core/day_lines.hpp"
#include "rtf/TextOnlyReader.hpp"

namespace dodurada::search {

struct MonthNotes {
  struct Day {
    int day = kSheetTop;                       // kSheetTop, or 0 … 30 from the sheet's first day
    std::uint32_t textStart = 0, textEnd = 0;  // in `text`
    std::uint32_t foldedStart = 0, foldedEnd = 0;  // in `folded`
  };
  // The notes as written (UTF-8), a day's paragraphs separated by '\n', and
  // the same folded (TextFolding), each day folded on its own.
  std::string text;
  std::string folded;
  std::vector<Day> days;  // the days holding notes, in the sheet's order

  std::string_view textOf(const Day& day) const {
    return std::string_view(text).substr(day.textStart, day.textEnd - day.textStart);
  }
  std::string_view foldedOf(const Day& day) const {
    return std::string_view(folded).substr(day.foldedStart, day.foldedEnd - day.foldedStart);
  }
  // The index into `days` of the day whose folded notes hold `offset`.
  std::size_t dayAt(std::size_t foldedOffset) const;
};

// Sorts the paragraphs of the sheet starting on `firstDay` into days' notes.
MonthNotes notesOfSheet(const rtf::ParagraphTexts& paragraphs, DaySerial firstDay,
                        const SheetForm& form);

// Reads a month file's paragraphs as a load would (RTF, else plain text);
// the French reason when a load would refuse the file. `buffer` is reused
// from one file to the next.
std::optional<QString> readMonthParagraphs(const QString& path, QByteArray& buffer,
                                           rtf::ParagraphTexts& out);

// The note's text around `at` (a byte offset into the day's text), cut at
// spaces, "…" where it was cut.
QString excerptAround(std::string_view dayText, std::size_t at);

// "vendredi 14 mars 2025", "samedi 1er mars 2025".
QString dayInFull(DaySerial day);
// "mars 2025".
QString monthInFull(int month, int year);

}  // namespace dodurada::search
