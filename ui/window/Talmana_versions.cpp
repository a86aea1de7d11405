// The kept versions of the month shown: listed in a dialog, one brought back
// onto the sheet as unsaved changes.

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <stdexcept>

#include "store/MonthFile.hpp"
#include "store/MonthFileVersions.hpp"
#include "store/MonthFolders.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"
#include "ui/window/Talmana.hpp"
#include "ui/dialogs/VersionsDialog.hpp"

namespace dodurada {

void Talmana::versionsprecedentesClick() {
  const int month = monthPosition();
  const int year = yearPosition();
  // Versions are kept beside the month file, in its home, where saves write.
  const QString name = monthFileName(month, year);
  const QString monthFile = monthFileHome(monthFolders(), name) + name;
  std::vector<KeptVersion> versions = keptVersions(monthFile);
  const QString shown = ofMonth(month, year);
  if (versions.empty()) {
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(),
                    QStringLiteral("Aucune version précédente %1.").arg(shown), QMessageBox::Ok,
                    this);
    box.setObjectName(QStringLiteral("noVersions"));
    runModal(box);
    return;
  }
  VersionsDialog dialog(
      std::move(versions), shown, environment_.locale, RichEdit1->document()->defaultFont(),
      [this](const QString& version) {
        bool restored = false;
        guarded(this, [&] { restored = restoreVersion(version); });
        return restored;
      },
      this);
  runModal(dialog);
}

bool Talmana::restoreVersion(const QString& version) {
  // Enregistrer in the question below keeps the month file as a version and
  // may prune the oldest one, which may be the very version chosen: it is
  // read from a copy taken first.
  QTemporaryDir copyFolder;
  const QString copy = copyFolder.filePath(QStringLiteral("version.rtf"));
  if (!copyFolder.isValid() || !QFile::copy(version, copy)) {
    throw std::runtime_error(
        QStringLiteral("Impossible de lire le fichier %1.").arg(version).toStdString());
  }
  if (!maySheetGo()) return false;
  const MonthFileLoad load = loadMonthFile(copy, *RichEdit1->document());
  if (!load) {
    QString message = load.message;
    throw std::runtime_error(message.replace(copy, version).toStdString());
  }
  sheetRestoredFrom();
  RichEdit1->moveCursor(QTextCursor::Start);
  RichEdit1->ensureCursorVisible();
  return true;
}

}  // namespace dodurada
