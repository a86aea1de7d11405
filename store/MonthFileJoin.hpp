#pragma once
// A sheet and its month file joined by what each changed since the version
// both came from (store/SheetJoin.hpp), found among the month file's
// versions (store/MonthFileLineage.hpp): the file written elsewhere (another
// computer, another copy of the program) and the sheet typed here. The file
// is the side kept: its lines, then each day's notes joined.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <string>

#include "core/sheet_form.hpp"

#include "store/MonthFile.hpp"
#include "store/SheetJoin.hpp"

class QTextDocument;

namespace dodurada {

struct MonthFolders;

// Saves the sheet joined with the month file at `path`, all under the save's
// lock: the file is read, the sheet joined into it by their changes since
// the version both came from (the sheet's `origin`), the result written as
// saveMonthFile writes it (the version replaced kept), and read back into
// `sheet`, which then holds what was written, unmodified; the result's
// `written` is its origin. With no file there the sheet is saved as it is.
// NotShown when the file changed between the read and the write (a
// file-sync tool does not take the lock): nothing written, the sheet left
// alone. A file a load refuses is neither joined nor replaced: throws
// std::runtime_error with the load's French message. Throws what
// saveMonthFile throws; `firstDay` and `form` say which sheet it is.
// `summary`, when given, says what the join brought to the sheet.
MonthFileSave saveJoinedMonthFile(QTextDocument& sheet, const MonthFileOrigin& origin,
                                  const QString& path, QDate firstDay, const SheetForm& form,
                                  SheetJoinSummary* summary = nullptr);
// The same for the month file `name` in its home, as saveInMonthFolder.
MonthFileSave saveJoinedInMonthFolder(QTextDocument& sheet, const MonthFileOrigin& origin,
                                      const MonthFolders& folders, const QString& name,
                                      QDate firstDay, const SheetForm& form,
                                      SheetJoinSummary* summary = nullptr);

// What a join into the sheet did.
struct SheetJoinLoad {
  MonthFileLoad load;  // the file's read: Read, or why nothing was joined
  SheetJoinSummary summary;
};

// Replaces the sheet by the month file at `path` joined with the sheet (which
// came from `origin`), in one undo step: the sheet's origin becomes the file
// as read, and the sheet is modified when it holds notes the file lacks.
// Anything but Read leaves the sheet as it was. Never throws.
SheetJoinLoad loadJoinedMonthFile(const QString& path, QTextDocument& sheet,
                                  const MonthFileOrigin& origin, QDate firstDay,
                                  const SheetForm& form);

// Joins `other` (read from the bytes `otherBytes`, beside the month file at
// `monthFile`) into the sheet that came from `origin`, the sheet kept, in one
// undo step; the summary counts what `other` brought. With `apply` false the
// sheet is left alone: what the join would do. The notes kept twice are
// recorded (store/NoteConflicts.hpp), the sheet's as this computer's, the
// other's as written at `otherWritten`.
SheetJoinSummary joinIntoSheet(QTextDocument& sheet, const MonthFileOrigin& origin,
                               const QString& monthFile, const QTextDocument& other,
                               const QByteArray& otherBytes, QDate firstDay, const SheetForm& form,
                               bool apply, const QDateTime& otherWritten = {});

// Replaces `sheet`'s content by `joined`'s, pictures with it: one undo step
// when the sheet keeps its undo history.
void replaceSheet(QTextDocument& sheet, const QTextDocument& joined);

}  // namespace dodurada
