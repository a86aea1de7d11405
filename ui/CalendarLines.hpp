#pragma once
// The calendars' lines on a sheet document: each event under its day, after
// the day's notes, a paragraph of its own in grey italics ("14:30 Dentiste").
// They are shown-only blocks (rtf/ShownOnly.hpp): never written into a file,
// never read as notes, and putting them there is no change of the user's:
// the document stays as modified as it was.

#include <QColor>
#include <QDate>
#include <QString>
#include <vector>

#include "calendar/CalendarFolder.hpp"
#include "core/sheet_form.hpp"

class QTextBlock;
class QTextDocument;

namespace dodurada {

inline const QColor kCalendarLineGrey{112, 112, 112};

// Puts `lines` (days of the sheet of the kSheetDays days from `firstDay`) on
// the document in place of the calendar lines it shows, when they differ.
// A day whose line the sheet lacks shows none. With `undoable`, the change
// joins the edit under way (a redraw that one undo takes back); otherwise
// the undo history starts afresh when anything changes. True when the
// document changed.
bool putCalendarLines(QTextDocument& document, QDate firstDay, const SheetForm& form,
                      const std::vector<CalendarLine>& lines, bool undoable = false);

// The calendar a shown-only block comes from; empty for any other block.
QString calendarOfBlock(const QTextBlock& block);

}  // namespace dodurada
