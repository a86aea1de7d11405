#pragma once
// The notes of a sheet document, day by day: where each day's notes stand in
// the document, so they can be kept through a redraw, joined with another
// sheet's, marked in the month grid and searched. The sheet's own lines are
// found by their text (core/day_lines.hpp); everything else is a note of the
// day before it.

#include <QDate>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "core/day_lines.hpp"
#include "core/sheet_form.hpp"

class QTextDocument;

namespace dodurada {

// One flag for each day the sheet lists.
using SheetDayFlags = std::array<bool, kSheetDays>;

// A stretch of the document that holds notes of one day: from `start` to
// `end` (document positions, end excluded).
struct NotePiece {
  int day = -1;  // -1: above the first day line; 0 … 30: first day + day
  int start = 0;
  int end = 0;
  // The piece starts on its day line, after the day's own text; otherwise it
  // is whole paragraphs (and tables) of its own.
  bool onDayLine = false;
  // It holds something other than white space: text, a picture, a table.
  bool holdsNotes = false;
};

struct SheetNotes {
  QDate firstDay;
  // In document order: at most one piece above the first day line, then one
  // piece for each day line found (empty when nothing follows it).
  std::vector<NotePiece> pieces;
  // Of the sheet's days: which hold notes.
  SheetDayFlags dayHoldsNotes{};
  bool topHoldsNotes = false;
  int dayLines = 0;

  bool holdsNotes() const;
};

// Reads the sheet of the kSheetDays days from `firstDay` out of `document`;
// `form` is how the user's sheets write day lines.
SheetNotes readSheetNotes(const QTextDocument& document, QDate firstDay, const SheetForm& form);

// Which days of a sheet hold notes, followed as the sheet is edited: a change
// within one paragraph of a day reads that paragraph again, which a typed key
// pays; any other change reads the whole sheet.
class DayNoteMarks {
 public:
  // Reads the sheet of the kSheetDays days from `firstDay` afresh.
  void read(const QTextDocument& document, QDate firstDay, const SheetForm& form);
  // After QTextDocument::contentsChange(position, removed, added).
  void changed(const QTextDocument& document, int position, int removed, int added);

  QDate firstDay() const { return firstDay_; }
  const SheetDayFlags& days() const { return days_; }

 private:
  struct Place {
    int day = -1;  // -1: above the first day line
    bool dayLine = false;
    bool inTable = false;
    bool holdsNotes = false;
  };
  void markDay(int day);

  QDate firstDay_;
  SheetForm form_;
  std::vector<Place> places_;  // one a block
  SheetDayFlags days_{};
};

}  // namespace dodurada
