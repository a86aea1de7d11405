#pragma once
// Puts a month sheet into a rich-text document: one paragraph a line, Sunday
// lines in pure red, every other line in the main colour, all in the
// document's default font.

#include <QColor>
#include <QDate>
#include <QFont>
#include <QTextCharFormat>
#include <optional>

#include "core/month_sheet.hpp"
#include "store/SheetNotes.hpp"

class QTextCursor;
class QTextDocument;

namespace dodurada {

inline const QColor kSundayRed{255, 0, 0};

// Replaces the document's whole content with the sheet. Every line carries its
// colour explicitly, so the colours travel with the text into files and print.
// The user's undo history starts afresh.
void writeSheet(QTextDocument& document, const MonthSheet& sheet, const QColor& mainColour);

// Draws the sheet's own lines again, in `mainColour` (Sundays red), keeping
// every note of `notes` (read from this document) after its day, with its
// own formatting. One edit: one undo brings the document back.
void redrawSheet(QTextDocument& document, const MonthSheet& sheet, const QColor& mainColour,
                 const SheetNotes& notes);

// The sheet's look before a colour or font command, and after it.
struct SheetStyle {
  QFont font;
  QColor colour;
};

// The runs of `notes` (read from this document) drawn in the sheet's font
// or main colour of `before` take those of `after`: a run in the old font
// (its family and size, explicit or the document's) follows the document's
// font from now on, and one in the old main colour takes the new one. Runs
// the user formatted otherwise (another font, size or colour) keep theirs;
// the text itself does not move. Called inside the command's edit block, so
// one undo takes it back with the redraw.
void followSheetStyle(QTextDocument& document, const SheetNotes& notes, const SheetStyle& before,
                      const SheetStyle& after);

// The look of notes the user types: the sheet's font and size (the
// document's, so they follow the font command), neither bold nor
// underlined, in the main colour, whatever line they are typed after.
QTextCharFormat notesFormat(const QColor& mainColour);

// Where typing at `caret` starts a note of its own: on a day line of the
// sheet starting on `firstDay`, at or past the end of its label (in the
// rule's spaces or after them), with no note on the line yet. A note typed
// there goes into a paragraph of its own right below the line, in
// notesFormat: the day line stays whole, its rule as long as before, and the
// note starts at the left edge instead of after the rule. Returns that
// format, or nothing where typing goes on in the text as it is.
std::optional<QTextCharFormat> noteStartAt(const QTextCursor& caret, QDate firstDay,
                                           const SheetForm& form, const QColor& mainColour);

}  // namespace dodurada
