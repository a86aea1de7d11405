#pragma once
// What a reload of the sheet's month file, changed on the disk, keeps: the
// caret's place (the day it is in, and where in that day's notes), and the
// day lines the sheet had, which a file half written lacks. Day lines are
// found as readSheetNotes finds them.

#include <QDate>
#include <QString>

#include "core/sheet_form.hpp"

#include "core/sheet_form.hpp"

class QTextDocument;

namespace dodurada {

struct SheetPlace {
  int day = -1;        // -1: above the first day line; 0 … 30: first day + day
  QString paragraph;   // the text of the paragraph the place is in
  int occurrence = 0;  // how many paragraphs of that day before it read the same
  int offset = 0;      // in the paragraph
  friend bool operator==(const SheetPlace&, const SheetPlace&) = default;
};

// The place of the document position `position` in the sheet of the 31 days
// from `firstDay`.
SheetPlace sheetPlaceAt(const QTextDocument& sheet, int position, QDate firstDay,
                        const SheetForm& form);

// The document position of `place` in `sheet`: the same place in the same
// paragraph of that day when the day still holds it unchanged; else the end
// of the day's own text on its line, where a key types a note of that day,
// never the start of the line, where it would break the date; the start of
// the sheet for a day it lacks.
int positionOfPlace(const QTextDocument& sheet, const SheetPlace& place, QDate firstDay,
                    const SheetForm& form);

// Whether `read` holds a day line for each day whose line `shown` holds,
// both sheets of the 31 days from `firstDay`: a file that lacks one is half
// written, or cut, and is not shown in place of the sheet.
bool keepsDayLines(const QTextDocument& read, const QTextDocument& shown, QDate firstDay,
                   const SheetForm& form);

}  // namespace dodurada
