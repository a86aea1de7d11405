#pragma once
// The versions of a month file that saves replaced, kept in a folder beside
// it: "Anciennes versions/Dodurada_6_2024 2024-06-10 10.31.02.rtf", named
// after the last change of the version, the newest few of each month.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace dodurada {

// The name of a kept version of the month file `fileName` last changed at
// `lastChange` (local time); `copy` above 1 tells apart versions of the same
// second: "Dodurada_6_2024 2024-06-10 10.31.02 (2).rtf".
QString oldVersionName(const QString& fileName, const QDateTime& lastChange, int copy = 1);

// Whether the file at `path` holds exactly `data`; false when it cannot be read.
bool fileHolds(const QString& path, const QByteArray& data);

// Keeps the file at `path` in the versions folder beside it, written to the
// disk. A version already kept under the name is never replaced: the same
// content is not kept twice, other content takes the next copy number.
// Returns the French reason on failure, nothing on success.
std::optional<QString> keepOldVersion(const QString& path);

// Removes the versions of the month file at `path` beyond the `kept` newest;
// versions of other months stay. A version that cannot be removed stays.
void pruneOldVersions(const QString& path, int kept);

}  // namespace dodurada
