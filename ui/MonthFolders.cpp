#include "ui/MonthFolders.hpp"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>

#include "rtf/MonthFile.hpp"

namespace dodurada {

namespace {

// Whether the system lets this user create a file in the folder. Asked by
// creating one, not guessed from the folder's mode: root may write anywhere,
// and a read-only mount refuses even root. The probe is removed at once.
bool acceptsNewFiles(const QString& folder) {
  QTemporaryFile probe(folder + QStringLiteral(".Dodurada-XXXXXX"));
  return probe.open();
}

}  // namespace

QString saveInMonthFolder(const QTextDocument& document, const MonthFolders& folders,
                          const QString& name) {
  const QString besideProgram = folders.program + name;
  try {
    saveMonthFile(document, besideProgram);
    return besideProgram;
  } catch (const MonthFileCreateError&) {
    if (folders.data.isEmpty()) throw;
  }
  // When the folder cannot be made, the save below reports why.
  QDir().mkpath(folders.data);
  const QString inData = folders.data + name;
  saveMonthFile(document, inData);
  return inData;
}

QString monthFileToLoad(const MonthFolders& folders, const QString& name) {
  const QString besideProgram = folders.program + name;
  if (folders.data.isEmpty() || folders.data == folders.program) return besideProgram;
  const QString inData = folders.data + name;
  const QStringList order = acceptsNewFiles(folders.program) ? QStringList{besideProgram, inData}
                                                             : QStringList{inData, besideProgram};
  for (const QString& path : order) {
    if (QFileInfo(path).isFile()) return path;
  }
  return order.front();
}

}  // namespace dodurada
