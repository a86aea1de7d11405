#include "store/MonthFolders.hpp"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "store/MonthFile.hpp"

namespace dodurada {

QString monthFileName(int month, int year) {
  return QStringLiteral("Dodurada_%1_%2.rtf").arg(month).arg(year);
}

namespace {

// Whether the system lets this user create a file in the folder. Asked by
// creating one, not guessed from the folder's mode: root may write anywhere,
// and a read-only mount refuses even root. The probe is removed at once.
bool acceptsNewFiles(const QString& folder) {
  QTemporaryFile probe(folder + QStringLiteral(".Dodurada-XXXXXX"));
  return probe.open();
}

bool hasDataFolder(const MonthFolders& folders) {
  return !folders.data.isEmpty() && folders.data != folders.program;
}

}  // namespace

QString monthFileHome(const MonthFolders& folders, const QString& name) {
  if (!hasDataFolder(folders)) return folders.program;
  if (QFileInfo(folders.program + name).isDir() || !acceptsNewFiles(folders.program)) {
    return folders.data;
  }
  return folders.program;
}

MonthFileSave saveInMonthFolder(const QTextDocument& document, const MonthFolders& folders,
                                const QString& name, const MonthFileOrigin& origin,
                                SaveGuard guard) {
  const QString home = monthFileHome(folders, name);
  // When the folder cannot be made, the save below reports why.
  if (home == folders.data) QDir().mkpath(home);
  return saveMonthFile(document, home + name, origin, guard);
}

QString monthFileToLoad(const MonthFolders& folders, const QString& name) {
  const QString home = monthFileHome(folders, name);
  const QString atHome = home + name;
  if (!hasDataFolder(folders) || QFileInfo::exists(atHome)) return atHome;
  const QString elsewhere = (home == folders.data ? folders.program : folders.data) + name;
  return QFileInfo(elsewhere).isFile() ? elsewhere : atHome;
}

}  // namespace dodurada
