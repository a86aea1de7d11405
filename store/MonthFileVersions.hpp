#pragma once
// The versions of a month file that saves replaced, kept in a folder beside
// it: "Anciennes versions/Dodurada_6_2024 2024-06-10 10.31.02.rtf", named
// after the last change of the version (local time, for the user's eyes),
// the newest few of each month.
//
// The order of versions is the order of the saves that wrote them: the
// version files' own modification times, counted in seconds since the epoch,
// which neither a clock change nor a time-zone change reorders. Names are
// never parsed for time.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace dodurada {

// The name of a kept version of the month file `fileName` last changed at
// `lastChange` (shown in local time); `copy` above 1 tells apart versions
// whose names would be the same: "Dodurada_6_2024 2024-06-10 10.31.02 (2).rtf".
QString oldVersionName(const QString& fileName, const QDateTime& lastChange, int copy = 1);

// Whether the file at `path` holds exactly `data`; false when it cannot be read.
bool fileHolds(const QString& path, const QByteArray& data);

// One kept version of a month file.
struct KeptVersion {
  QString path;          // the version's file
  QDateTime lastChange;  // when the save that wrote it ran (the file's own time)
  qint64 size = 0;       // in bytes
  // A conflict copy kept there: its own name, which says whose it was;
  // empty for a version a save replaced.
  QString copyName;
};

// The kept versions of the month file at `monthFile`, and the conflict
// copies of it kept beside them, newest first; versions of other months and
// years are not theirs. Symbolic links are not listed.
std::vector<KeptVersion> keptVersions(const QString& monthFile);

// Moves the file at `path` (a conflict copy beside its month file) into the
// versions folder beside it, under its own name, or "… (2).rtf" when that is
// taken, never over another file; across file systems, copied with its mode
// and time, then removed. A link is never moved, nor followed; neither is a
// versions folder that is a link or not the user's. Returns the French
// reason on failure.
std::optional<QString> moveIntoVersions(const QString& path);

// Keeps the file at `path` in the versions folder beside it, written to the
// disk, with the file's own modification time and mode. A version already
// kept is never replaced: the same content is not kept twice, other content
// takes the first free copy number. A versions folder that is a symbolic link
// or not the user's is refused (another user may have planted it). Returns
// the French reason on failure; on success nothing, and `keptName` is the
// version's file name in the folder.
std::optional<QString> keepOldVersion(const QString& path, QString& keptName);

// Removes the versions of the month file at `path` beyond the `kept` newest;
// versions of other months stay. A version that cannot be removed stays. The
// version named `justKept` (the one a save has just kept) always stays,
// however old its time: a file copied with its time, restored from a backup
// or written under a clock set back is older than the versions beside it.
void pruneOldVersions(const QString& path, int kept, const QString& justKept = {});

}  // namespace dodurada
