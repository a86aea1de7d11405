#include "store/ConflictCopies.hpp"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextDocument>
#include <algorithm>
#include <optional>

#include "store/MonthFileLineage.hpp"
#include "store/MonthFileLock.hpp"
#include "store/MonthFileVersions.hpp"
#include "store/SheetJoin.hpp"

namespace dodurada {

bool isConflictCopyName(QStringView name, QStringView monthFileName) {
  const QStringView base = monthFileName.endsWith(u".rtf", Qt::CaseInsensitive)
                               ? monthFileName.chopped(4)
                               : monthFileName;
  if (name.size() <= base.size() || !name.startsWith(base) ||
      !name.endsWith(u".rtf", Qt::CaseInsensitive)) {
    return false;
  }
  // "Dodurada_1_2024" is the start of "Dodurada_1_20245": a digit after it
  // makes another month file's name.
  const QStringView rest = name.mid(base.size()).chopped(4);
  if (rest.isEmpty() || rest.front().isDigit()) return false;
  // The form of sync tools that add the computer's name after a dash.
  if (rest.size() > 1 && rest.front() == u'-') return true;
  return rest.contains(u"conflict", Qt::CaseInsensitive) ||
         rest.contains(u"conflit", Qt::CaseInsensitive);
}

ConflictCopiesFound findConflictCopies(const QString& monthFile) {
  const QFileInfo info(monthFile);
  const QDir folder(info.absolutePath());
  QFileInfoList found;
  ConflictCopiesFound result;
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::System)) {
    if (!isConflictCopyName(entry.fileName(), info.fileName())) continue;
    if (entry.isSymLink()) {
      result.links << entry.absoluteFilePath();
    } else if (entry.isFile()) {
      found << entry;
    }
  }
  std::ranges::stable_sort(found, [](const QFileInfo& a, const QFileInfo& b) {
    return a.lastModified() < b.lastModified();
  });
  for (const QFileInfo& entry : found) result.copies << entry.absoluteFilePath();
  return result;
}

QStringList conflictCopies(const QString& monthFile) {
  return findConflictCopies(monthFile).copies;
}

bool holdsNotesOf(const QString& monthFile, const QString& copy, QDate firstDay,
                  const SheetForm& form) {
  // Replaced by a link since it was listed: never followed.
  if (QFileInfo(copy).isSymLink()) return false;
  QTextDocument read;
  const MonthFileLoad copyLoad = loadMonthFile(copy, read);
  QTextDocument written;
  const MonthFileLoad load = loadMonthFile(monthFile, written);
  if (!copyLoad || !load) return false;
  // By the copy's changes since the version both came from: a note the
  // copy still holds but this side erased since is no note the save lacks.
  const std::optional<QByteArray> common =
      MonthFileLineage(monthFile).commonVersion(load.origin.bytes, copyLoad.origin.bytes);
  QTextDocument base;
  if (common && !decodeInto(*common, base)) {
    return !planSheetJoin(written, &base, read, firstDay, form, ChangesOf::Other).keptChanged;
  }
  return notesToJoin(written, read, firstDay, form) == 0;
}

std::optional<QString> putCopyAway(const QString& monthFile, const QString& copy) {
  const QFileInfo identity(monthFileIdentity(monthFile));
  // Replaced by a link since it was listed: never moved.
  if (QFileInfo(copy).isSymLink()) {
    return QStringLiteral("c'est un lien symbolique");
  }
  const MonthFileLock lock(identity.absolutePath(), identity.fileName());
  return moveIntoVersions(copy);
}

MonthFileSave saveKeepingCopies(const QString& monthFile,
                                const std::function<MonthFileSave()>& save,
                                const std::function<bool(const QString&)>& heldBySave) {
  // The folder and name the save itself locks, so that its lock is this one.
  const QFileInfo identity(monthFileIdentity(monthFile));
  // A folder the save has yet to make holds no copies; the save makes it
  // and takes its lock then.
  if (!QFileInfo(identity.absolutePath()).isDir()) return save();
  const MonthFileLock lock(identity.absolutePath(), identity.fileName());
  MonthFileSave saved = save();
  if (saved.outcome != MonthFileSave::Outcome::Saved) return saved;
  for (const QString& copy : conflictCopies(identity.absoluteFilePath())) {
    if (!heldBySave(copy)) continue;
    if (const std::optional<QString> reason = moveIntoVersions(copy)) {
      if (!saved.warning.isEmpty()) saved.warning += QLatin1Char('\n');
      saved.warning +=
          QStringLiteral(
              "Le fichier %1 a été enregistré, mais la copie en conflit « %2 » n'a pas "
              "pu être rangée dans « %3 » (%4) : elle reste à sa place.")
              .arg(identity.fileName(), QFileInfo(copy).fileName(),
                   QLatin1String(kOldVersionsFolder), *reason);
    }
  }
  return saved;
}

}  // namespace dodurada
