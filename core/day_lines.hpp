#pragma once
// Which day each paragraph of a month sheet belongs to. The sheet's own
// lines (the heading, then one line a day) are found by their text, in order,
// and every other paragraph, and whatever follows a day's text on its own
// line, is a note of the day before it. Content above the first day line is
// the top of the sheet.
//
// A day line is recognised by its whole form as the sheet writes it (see
// day_line_text.hpp): the weekday, at least two spaces, the date and its
// colon at once, then any form's holiday and extras. A note that starts with
// a date ("14/05/2024 : garage") is a note. Sheets are edited by people and
// by other word processors, so some leeway stays: the weekday in another
// case, any white space for the spaces, the date in another short-date form
// ("12/1/24", "01.12.2024", "2024-12-01"), lines deleted or doubled, and the
// 31 lines running into the next month. The day lines kept are the longest
// run of lines whose dates rise through the sheet, so a copied day line does
// not cut the month in two.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/date.hpp"
#include "core/sheet_form.hpp"

namespace dodurada {

// The days a sheet lists: 31 from its first day.
inline constexpr int kSheetDays = 31;
// The day index of content above the first day line.
inline constexpr int kSheetTop = -1;

struct ParagraphPlace {
  enum class Kind {
    Heading,  // above the first day line, and the sheet's own (blank lines, "Juin   2024")
    DayLine,  // a day's line: what follows `noteStart` is a note typed on it
    Note,     // a whole paragraph of notes
  };
  Kind kind = Kind::Note;
  // kSheetTop, or 0 … 30: the day first day + `day`.
  int day = kSheetTop;
  // For a day line: the byte offset in its text where its note starts (the
  // text's size when nothing follows the day's own text). 0 otherwise.
  std::size_t noteStart = 0;

  friend bool operator==(const ParagraphPlace&, const ParagraphPlace&) = default;
};

// A paragraph that reads as a day line of the sheet starting on `firstDay`.
struct DayLineMatch {
  int day = 0;                // 0 … 30
  std::size_t noteStart = 0;  // as in ParagraphPlace
};

// Reads one paragraph (UTF-8) as a day line of the sheet that starts on
// `firstDay`; the form's date pattern decides an ambiguous date
// ("06/07/2024") before the French order does.
std::optional<DayLineMatch> readDayLine(std::string_view paragraph, DaySerial firstDay,
                                        const SheetForm& form);

// Places each paragraph (UTF-8, in document order) of the sheet that starts
// on `firstDay`. Paragraphs that cannot be day lines (inside a table, say)
// are passed with `mayBeDayLine` false, or left out of `candidates`.
std::vector<ParagraphPlace> placeParagraphs(std::span<const std::string_view> paragraphs,
                                            DaySerial firstDay, const SheetForm& form,
                                            std::span<const bool> mayBeDayLine = {});

// True when the text holds something other than white space.
bool holdsText(std::string_view utf8);

}  // namespace dodurada
