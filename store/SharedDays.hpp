#pragma once
// The days two month sheets share. A sheet lists 31 days from the 1st, so the
// sheet of a shorter month ends with the next month's first days: 1 July on
// June's sheet, up to 3 March on February's. A day's notes are kept once, in
// the file of the day's own month; both sheets show them. docs/overflow-days.md
// explains the design: the order of the writes, the base of the join, old
// files that hold such notes on the earlier month's lines.

#include <QByteArrayList>
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

#include "core/sheet_form.hpp"
#include "store/MonthFile.hpp"
#include "store/SheetJoin.hpp"

class QTextDocument;

namespace dodurada {

struct MonthFolders;

// How many of the 31 days of the sheet starting on `firstDay` belong to the
// next month: 0 … 3.
int daysOfNextMonth(QDate firstDay);

// What a sheet took from its neighbours' files when it was drawn, the base
// its next save joins with.
struct SharedDays {
  // The next month's file as read (none: there was none), and for each of
  // the sheet's last days (0: the next month's 1st) the notes it held there.
  MonthFileOrigin next;
  std::vector<QByteArrayList> nextNotes;
  // The previous month's file as read, and for each of this month's first
  // days the notes it held on its own last lines (files written before the
  // notes went to their own month), which this sheet shows too.
  MonthFileOrigin previous;
  std::vector<QByteArrayList> previousNotes;
};

// After the sheet of the month starting on `firstDay` was drawn or read: puts
// on its last lines the notes the next month's file holds for those days,
// and adds to its first days the notes the previous month's file holds for
// them, each note once (same text and formatting, pictures by their data).
// A day whose line the sheet lacks is left alone, and so is a file a load
// refuses. The sheet's undo history ends; it is left unmodified when it was.
// `stillShown`, when the sheet was not drawn again since: what its last days
// show of the next month's file; each day is then joined by what changed
// since, so that a note deleted from that file goes from the sheet too.
SharedDays showSharedDays(QTextDocument& sheet, QDate firstDay, const MonthFolders& folders,
                          const SheetForm& form, const SharedDays* stillShown = nullptr);

// Fills an empty document with a fresh sheet of the month starting on its
// first day, as the window draws one.
using FreshSheet = std::function<void(QTextDocument&, QDate)>;

// What the save of the next month's days did.
struct NextMonthSave {
  // For each of the sheet's last days: its notes are now in the next month's
  // file, so the sheet's own file is written without them.
  std::vector<bool> placed;
  // The next month's file was changed elsewhere since the sheet read it: the
  // notes it now holds differ from the sheet's, which should show them again.
  bool sheetBehind = false;
  // As MonthFileSave::warning.
  QString warning;
  // The join with the file changed elsewhere, its marked notes on the
  // sheet's own lines of those days; empty when the file was as read.
  SheetJoinSummary joined;
};

// The first step of a save of the sheet of `firstDay`: the notes the sheet
// shows on its last lines are written into the next month's file, in its
// home, under that folder's lock, the version replaced kept. The file is
// read as it is now; when it changed since `shared` was taken, it is joined
// with the sheet's days as every join is (joinSheets), from the file as the
// sheet read it: a note deleted on either side stays deleted, one changed
// differently on both sides keeps both texts, the other side's marked. A file a load refuses, a
// failed write or a file changed under the lock throws std::runtime_error with the French reason,
// nothing written. `shared` then describes the file as written.
NextMonthSave saveNextMonthDays(const QTextDocument& sheet, QDate firstDay,
                                const MonthFolders& folders, const SheetForm& form,
                                SharedDays& shared, const FreshSheet& fresh);

// The sheet as its own month file holds it: a copy into the empty `out`
// without the notes of the last days that `placed` says are in the next
// month's file.
void withoutNextMonthDays(QTextDocument& out, const QTextDocument& sheet, QDate firstDay,
                          const SheetForm& form, const std::vector<bool>& placed);

// The last step of a save of the sheet of `firstDay`, once its own file
// holds its notes: the notes it took from the previous month's last lines
// are taken off there, under that folder's lock, the version replaced kept;
// notes written there since stay. Throws std::runtime_error with the French
// reason when that file cannot be read or written; `shared` is then left as
// it was, so the next save tries again.
void clearPreviousMonthDays(QDate firstDay, const MonthFolders& folders, const SheetForm& form,
                            SharedDays& shared);

// A whole save of the sheet of `firstDay`, in the order that always leaves
// each note whole in one file: the next month's days (saveNextMonthDays),
// then the sheet's own file through `saveOwn`, given the document to write
// (false: the user kept the file as it is, and the save stops there), then
// the previous month's last lines (clearPreviousMonthDays). Throws what each
// step throws; the steps done stay done, and `shared` says so.
struct SharedDaysSave {
  bool saved = false;        // `saveOwn` saved
  bool sheetBehind = false;  // as NextMonthSave::sheetBehind
  QString warning;           // the next month's file's, as MonthFileSave::warning
  SheetJoinSummary joined;   // as NextMonthSave::joined
};
// `saveOwn` may change the document it is given (a join read back into it);
// it is the sheet itself when no note of the sheet went to the next month.
SharedDaysSave saveWithSharedDays(QTextDocument& sheet, QDate firstDay, const MonthFolders& folders,
                                  const SheetForm& form, SharedDays& shared,
                                  const FreshSheet& fresh,
                                  const std::function<bool(QTextDocument&)>& saveOwn);

}  // namespace dodurada
