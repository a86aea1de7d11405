#pragma once
// Copies of a month file that file-sync tools leave when both computers
// changed it: "Dodurada_6_2024 (conflicted copy 2024-06-10 101010).rtf",
// "Dodurada_6_2024.sync-conflict-20240610-101010-ABCDEFG.rtf",
// "Dodurada_6_2024 (copie en conflit de Marie).rtf",
// "Dodurada_6_2024-PC-MARIE.rtf", "Dodurada_6_2024-portable-safeBackup-0001.rtf".
// Their notes are joined into the sheet, and a copy whose notes a save wrote
// is then kept with the old versions, never deleted. A symbolic link is
// never a copy: it is neither read nor moved.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

#include "core/sheet_form.hpp"
#include "store/MonthFile.hpp"

class QTextDocument;

namespace dodurada {

// Whether `name` is a conflict copy of the month file `monthFileName`: it
// starts with the month file's name without ".rtf", ends in ".rtf", and
// between them holds "conflict" or "conflit", or starts with "-" and a
// computer's name ("-PC-MARIE", "-portable-safeBackup-0001"). The program
// never writes such names itself. "Dodurada_6_20245 …" is no copy of
// "Dodurada_6_2024.rtf".
bool isConflictCopyName(QStringView name, QStringView monthFileName);

struct ConflictCopiesFound {
  QStringList copies;  // regular files, oldest first
  QStringList links;   // symbolic links with a copy's name: never read
};
// The conflict copies beside the month file at `monthFile`.
ConflictCopiesFound findConflictCopies(const QString& monthFile);
// The same, the copies alone.
QStringList conflictCopies(const QString& monthFile);

// Whether the month file at `monthFile` (a sheet of the 31 days from
// `firstDay`, as a save has just written it) holds what the copy at `copy`
// brings: every change the copy made since the version both came from, or,
// when none is known, every note of the copy. False when either cannot be
// read.
bool holdsNotesOf(const QString& monthFile, const QString& copy, QDate firstDay,
                  const SheetForm& form);

// Moves the conflict copy `copy` of the month file at `monthFile` into the
// old versions' folder unjoined, under the save's lock (moveIntoVersions):
// the French reason when it could not.
std::optional<QString> putCopyAway(const QString& monthFile, const QString& copy);

// Runs `save` of the month file at `monthFile` under the save's lock and,
// once it saved, moves each conflict copy beside it that `heldBySave` says
// the save wrote the notes of into the old versions' folder, within the same
// lock (moveIntoVersions). A copy that cannot be moved stays where it is; the
// returned save's warning then says so, in French.
MonthFileSave saveKeepingCopies(const QString& monthFile,
                                const std::function<MonthFileSave()>& save,
                                const std::function<bool(const QString&)>& heldBySave);

}  // namespace dodurada
