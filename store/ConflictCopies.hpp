#pragma once
// Copies of a month file that file-sync tools leave when both computers
// changed it: "Dodurada_6_2024 (conflicted copy 2024-06-10 101010).rtf",
// "Dodurada_6_2024.sync-conflict-20240610-101010-ABCDEFG.rtf",
// "Dodurada_6_2024 (copie en conflit de Marie).rtf". Their notes are joined
// into the sheet, and the copies are then kept with the old versions, never
// deleted.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>

#include "store/MonthFile.hpp"

namespace dodurada {

// Whether `name` is a conflict copy of the month file `monthFileName`: it
// starts with the month file's name without ".rtf", holds "conflict" or
// "conflit" after it, and ends in ".rtf". "Dodurada_6_20245 …" is no copy of
// "Dodurada_6_2024.rtf".
bool isConflictCopyName(QStringView name, QStringView monthFileName);

// The conflict copies beside the month file at `monthFile`, oldest first.
QStringList conflictCopies(const QString& monthFile);

// Runs `save` of the month file at `monthFile` under the save's lock and,
// once it saved, moves each of `copies` into the old versions' folder beside
// it (under its own name, or "… (2).rtf" when that is taken), within the same
// lock. A copy that cannot be moved stays where it is; the returned save's
// warning then says so, in French.
MonthFileSave saveKeepingCopies(const QString& monthFile, const QStringList& copies,
                                const std::function<MonthFileSave()>& save);

}  // namespace dodurada
