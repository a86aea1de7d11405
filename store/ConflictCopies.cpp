#include "store/ConflictCopies.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "store/MonthFileLock.hpp"

namespace dodurada {

namespace {

// Into the old versions' folder, never over another file.
std::optional<QString> keepCopy(const QString& copy) {
  const QFileInfo info(copy);
  if (!info.exists()) return std::nullopt;  // moved or taken back meanwhile
  QDir folder(info.absolutePath());
  const QString versions = QLatin1String(kOldVersionsFolder);
  if (!folder.mkpath(versions)) {
    return QStringLiteral("le dossier « %1 » n'a pas pu être créé").arg(versions);
  }
  const QString base = info.completeBaseName();
  const QString suffix = info.suffix();
  for (int number = 1; number < 1000; ++number) {
    const QString name = number == 1
                             ? info.fileName()
                             : QStringLiteral("%1 (%2).%3").arg(base).arg(number).arg(suffix);
    const QString target = folder.filePath(versions + QLatin1Char('/') + name);
    if (QFileInfo::exists(target)) continue;
    QFile file(copy);
    if (file.rename(target)) return std::nullopt;
    return file.errorString();
  }
  return QStringLiteral("trop de copies portent ce nom");
}

}  // namespace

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
  return rest.contains(u"conflict", Qt::CaseInsensitive) ||
         rest.contains(u"conflit", Qt::CaseInsensitive);
}

QStringList conflictCopies(const QString& monthFile) {
  const QFileInfo info(monthFile);
  const QDir folder(info.absolutePath());
  QFileInfoList found;
  for (const QFileInfo& entry : folder.entryInfoList(QDir::Files)) {
    if (isConflictCopyName(entry.fileName(), info.fileName())) found << entry;
  }
  std::ranges::stable_sort(found, [](const QFileInfo& a, const QFileInfo& b) {
    return a.lastModified() < b.lastModified();
  });
  QStringList paths;
  for (const QFileInfo& entry : found) paths << entry.absoluteFilePath();
  return paths;
}

MonthFileSave saveKeepingCopies(const QString& monthFile, const QStringList& copies,
                                const std::function<MonthFileSave()>& save) {
  // The folder and name the save itself locks, so that its lock is this one.
  const QFileInfo identity(monthFileIdentity(monthFile));
  const MonthFileLock lock(identity.absolutePath(), identity.fileName());
  MonthFileSave saved = save();
  if (saved.outcome != MonthFileSave::Outcome::Saved) return saved;
  for (const QString& copy : copies) {
    if (const std::optional<QString> reason = keepCopy(copy)) {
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
