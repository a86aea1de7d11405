#pragma once
// A sheet and its month file joined, when both hold notes the other lacks:
// the file written elsewhere (another computer, another copy of the
// program) and the sheet typed here. The file is the side kept: its lines,
// then each day's notes of the sheet it lacks (store/SheetJoin.hpp).

#include <QDate>
#include <QString>
#include <string>

#include "core/sheet_form.hpp"
#include "store/MonthFile.hpp"

class QTextDocument;

namespace dodurada {

struct MonthFolders;

// Saves the sheet joined with the month file at `path`, all under the save's
// lock: the file is read, the sheet's notes joined after its own, the result
// written as saveMonthFile writes it (the version replaced kept), and read
// back into `sheet`, which then holds what was written, unmodified; the
// result's `written` is its origin. With no file there the sheet is saved as
// it is. NotShown when the file changed between the read and the write (a
// file-sync tool does not take the lock): nothing written, the sheet left
// alone. A file a load refuses is neither joined nor replaced: throws
// std::runtime_error with the load's French message. Throws what
// saveMonthFile throws; `firstDay` and `form` say which sheet it is.
MonthFileSave saveJoinedMonthFile(QTextDocument& sheet, const QString& path, QDate firstDay,
                                  const SheetForm& form);
// The same for the month file `name` in its home, as saveInMonthFolder.
MonthFileSave saveJoinedInMonthFolder(QTextDocument& sheet, const MonthFolders& folders,
                                      const QString& name, QDate firstDay, const SheetForm& form);

// What a join into the sheet did.
struct SheetJoinLoad {
  MonthFileLoad load;  // the file's read: Read, or why nothing was joined
  int added = 0;       // the notes of the sheet the file lacked
};

// Replaces the sheet by the month file at `path` joined with the sheet's own
// notes, in one step: the sheet's origin becomes the file as read, and the
// sheet is modified when it holds notes the file lacks. Anything but Read
// leaves the sheet as it was. Never throws.
SheetJoinLoad loadJoinedMonthFile(const QString& path, QTextDocument& sheet, QDate firstDay,
                                  const SheetForm& form);

// Replaces `sheet`'s content by `joined`'s in one step, pictures with it.
void replaceSheet(QTextDocument& sheet, const QTextDocument& joined);

}  // namespace dodurada
