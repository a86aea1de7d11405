#pragma once
// Puts a month sheet into a rich-text document: one paragraph a line, Sunday
// lines in pure red, every other line in the main colour, all in the
// document's default font.

#include <QColor>
#include <QFont>

#include "core/month_sheet.hpp"
#include "store/SheetNotes.hpp"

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

}  // namespace dodurada
