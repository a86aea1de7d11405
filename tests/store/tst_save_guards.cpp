// What a save may replace: only the month file the sheet came from, as it is
// now on the disk (or no file, or one holding the very bytes); never a file
// its owner made read-only, whoever runs the program; and a file replaced
// whose folder could not be flushed is saved, with a warning.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <stdexcept>

#include "rtf/ParentLink.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"
#include "tests/TestFiles.hpp"

using dodurada::MonthFileOrigin;
using dodurada::MonthFileSave;
using dodurada::SaveGuard;

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

const QString kFileName = QStringLiteral("Dodurada_6_2024.rtf");
const QByteArray kOtherNotes = "{\\rtf1 notes d'une autre copie}";

// Where the sheet came from before the save, and what the disk holds then.
enum class Before {
  FreshSheetOverNotes,  // drawn afresh; the file holds notes
  LoadedUnchanged,      // read from the file, which is as it was
  LoadedThenReplaced,   // read, then another program replaced the file
  OtherMonthFile,       // read from another month's file
  FreshSheetSameBytes,  // drawn afresh; the file holds exactly the sheet
  FileRemoved,          // read, then the file was removed
};

QStringList keptVersions(const QTemporaryDir& dir) {
  return QDir(dir.filePath(QStringLiteral("Anciennes versions"))).entryList(QDir::Files);
}

}  // namespace

Q_DECLARE_METATYPE(Before)
Q_DECLARE_METATYPE(SaveGuard)
Q_DECLARE_METATYPE(MonthFileSave::Outcome)

class SaveGuardsTest : public QObject {
  Q_OBJECT

 private slots:
  void replacesOnlyWhatTheSheetShows_data() {
    QTest::addColumn<Before>("before");
    QTest::addColumn<SaveGuard>("guard");
    QTest::addColumn<MonthFileSave::Outcome>("outcome");
    QTest::addColumn<bool>("versionKept");
    using O = MonthFileSave::Outcome;
    QTest::newRow("fresh sheet over notes")
        << Before::FreshSheetOverNotes << SaveGuard::OriginOnly << O::NotShown << false;
    QTest::newRow("fresh sheet over notes, Remplacer")
        << Before::FreshSheetOverNotes << SaveGuard::Replace << O::Saved << true;
    QTest::newRow("loaded, unchanged")
        << Before::LoadedUnchanged << SaveGuard::OriginOnly << O::Saved << true;
    QTest::newRow("loaded, replaced from outside")
        << Before::LoadedThenReplaced << SaveGuard::OriginOnly << O::NotShown << false;
    QTest::newRow("loaded from another month")
        << Before::OtherMonthFile << SaveGuard::OriginOnly << O::NotShown << false;
    QTest::newRow("the same bytes")
        << Before::FreshSheetSameBytes << SaveGuard::OriginOnly << O::Saved << false;
    QTest::newRow("file removed meanwhile")
        << Before::FileRemoved << SaveGuard::OriginOnly << O::Saved << false;
  }
  void replacesOnlyWhatTheSheetShows() {
    QFETCH(Before, before);
    QFETCH(SaveGuard, guard);
    QFETCH(MonthFileSave::Outcome, outcome);
    QFETCH(bool, versionKept);
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QTextDocument sheet;
    sheet.setPlainText(QStringLiteral("Juin         2024\nrendez-vous à 10h"));
    const QByteArray bytes = dodurada::rtf::writeRtf(sheet);
    MonthFileOrigin origin;
    switch (before) {
      case Before::FreshSheetOverNotes:
        QVERIFY(writeFile(path, kOtherNotes));
        break;
      case Before::LoadedUnchanged:
      case Before::LoadedThenReplaced:
      case Before::FileRemoved: {
        QVERIFY(writeFile(path, "{\\rtf1 notes lues}"));
        QTextDocument loaded;
        const dodurada::MonthFileLoad load = dodurada::loadMonthFile(path, loaded);
        QVERIFY(load);
        origin = load.origin;
        if (before == Before::LoadedThenReplaced) QVERIFY(writeFile(path, kOtherNotes));
        if (before == Before::FileRemoved) QVERIFY(QFile::remove(path));
        break;
      }
      case Before::OtherMonthFile: {
        const QString other = dir.filePath(QStringLiteral("Dodurada_7_2024.rtf"));
        QVERIFY(writeFile(other, kOtherNotes));
        QVERIFY(writeFile(path, kOtherNotes));
        origin = dodurada::monthFileAsItIs(other);
        break;
      }
      case Before::FreshSheetSameBytes:
        QVERIFY(writeFile(path, bytes));
        break;
    }
    const QByteArray onDisk = readFile(path);

    const MonthFileSave save = dodurada::saveMonthFile(sheet, path, origin, guard);

    QCOMPARE(save.outcome, outcome);
    if (outcome == MonthFileSave::Outcome::NotShown) {
      QCOMPARE(readFile(path), onDisk);
      QVERIFY(!save.written.isSet());
    } else {
      // The file names the one it replaced; the notes are the sheet's.
      QCOMPARE(dodurada::rtf::withoutParents(readFile(path)), bytes);
      // The sheet's new origin is the file as it is now.
      QCOMPARE(save.written, dodurada::monthFileAsItIs(path));
    }
    QCOMPARE(keptVersions(dir).size(), versionKept ? 1 : 0);
    // Nothing of the save is left beside the month file.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(kFileName);
    left.removeAll(QStringLiteral("Dodurada_7_2024.rtf"));
    QCOMPARE(left, QStringList{});
  }

  // The owner's write permission off: never replaced, root included.
  void readOnlyFileIsNeverReplaced() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QVERIFY(writeFile(path, kOtherNotes));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
    QTextDocument sheet;
    sheet.setPlainText(QStringLiteral("nouvelle note"));
    QString what;
    try {
      dodurada::saveMonthFile(sheet, path, {}, SaveGuard::Replace);
    } catch (const std::runtime_error& error) {
      what = QString::fromUtf8(error.what());
    }
    QCOMPARE(what, QStringLiteral("Impossible d'enregistrer le fichier Dodurada_6_2024.rtf : le "
                                  "fichier est en lecture seule."));
    QCOMPARE(readFile(path), kOtherNotes);
  }

  // The rename is done when the folder's flush fails: the save stands, and
  // says it may not survive a power cut.
  void failedFolderFlushAfterTheRenameIsASaveWithAWarning() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QTextDocument sheet;
    sheet.setPlainText(QStringLiteral("note"));
    dodurada::fs::setFaultInjector(
        [](dodurada::fs::Step step) { return step == dodurada::fs::Step::SyncFolder ? EIO : 0; });
    const MonthFileSave save = dodurada::saveMonthFile(sheet, path);
    dodurada::fs::setFaultInjector({});
    QCOMPARE(save.outcome, MonthFileSave::Outcome::Saved);
    QCOMPARE(readFile(path), dodurada::rtf::writeRtf(sheet));
    QVERIFY2(save.warning.startsWith(
                 QStringLiteral("Le fichier Dodurada_6_2024.rtf a été enregistré, mais")),
             qPrintable(save.warning));
    QVERIFY(save.warning.endsWith(QStringLiteral("coupure de courant.")));
  }
};

QTEST_MAIN(SaveGuardsTest)
#include "tst_save_guards.moc"
