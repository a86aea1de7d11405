// The versions a save keeps stay in the order of the saves, whatever the
// clock's local time does (run with TZ=Europe/Paris, across the autumn
// change); a failed save costs none; a file system without hard links gets
// copies that keep their time; a hand-placed name never stops a save.
// The version a save has just kept stays, however old its time; a copy is
// readable by no one the month file was not; a versions folder planted by
// someone else is refused.
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <stdexcept>

#include "rtf/RtfWriter.hpp"
#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileVersions.hpp"
#include "tests/TestFiles.hpp"

using dodurada::test::readFile;

namespace {

const QString kFileName = QStringLiteral("Dodurada_10_2024.rtf");

// A file holding `data`, last changed at `time`, as a save leaves it.
void writeFileAt(const QString& path, const QByteArray& data, const QDateTime& time) {
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
  }
  // Once written out: a write flushed later would change the time again.
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

QDateTime utc(int day, int hour, int minute) {
  return QDateTime(QDate(2024, 10, day), QTime(hour, minute), Qt::UTC);
}

class Versions {
 public:
  Versions() { QDir(dir_.path()).mkdir(QStringLiteral("Anciennes versions")); }
  QString monthFile() const { return dir_.filePath(kFileName); }
  QString folder() const { return dir_.filePath(QStringLiteral("Anciennes versions")); }
  // A version kept by an earlier save at `time`; its name.
  QString keep(const QDateTime& time, const QByteArray& data = "{\\rtf1 version}") {
    const QString name = dodurada::oldVersionName(kFileName, time);
    writeFileAt(folder() + QLatin1Char('/') + name, data, time);
    return name;
  }
  QStringList names() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }

 private:
  QTemporaryDir dir_;
};

void save(const QString& path, const QString& text) {
  QTextDocument document;
  document.setPlainText(text);
  dodurada::saveMonthFile(document, path);
}

}  // namespace

class KeptVersionsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Paris")); }

  // 27 October 2024: 03:00 summer time becomes 02:00 winter time. The
  // version a save keeps at 02:05 (winter) is the newest, though its name
  // sorts before the twenty kept from 02:10 to 02:48 (summer).
  void clockChangeNeverPrunesTheNewestVersion() {
    Versions versions;
    for (int i = 0; i < dodurada::kKeptVersions; ++i) versions.keep(utc(27, 0, 10 + 2 * i));
    const QString oldest = dodurada::oldVersionName(kFileName, utc(27, 0, 10));
    QCOMPARE(oldest, QStringLiteral("Dodurada_10_2024 2024-10-27 02.10.00.rtf"));
    writeFileAt(versions.monthFile(), "{\\rtf1 hier soir}", utc(27, 1, 5));

    save(versions.monthFile(), QStringLiteral("aujourd'hui"));

    const QStringList names = versions.names();
    QCOMPARE(names.size(), dodurada::kKeptVersions);
    const QString newest = QStringLiteral("Dodurada_10_2024 2024-10-27 02.05.00.rtf");
    QVERIFY2(names.contains(newest), qPrintable(names.join(u", ")));
    QCOMPARE(readFile(versions.folder() + QLatin1Char('/') + newest),
             QByteArray("{\\rtf1 hier soir}"));
    QVERIFY(!names.contains(oldest));
    // Listed newest first, by the saves' order, for the user.
    const std::vector<dodurada::KeptVersion> listed = dodurada::keptVersions(versions.monthFile());
    QCOMPARE(listed.front().path, versions.folder() + QLatin1Char('/') + newest);
    QCOMPARE(listed.front().lastChange, utc(27, 1, 5));
  }

  // A save stopped after keeping a version but before pruning leaves one
  // too many; the next save prunes it, even one that writes nothing new.
  void versionLeftByAStoppedSaveIsPrunedBySavingTheSame() {
    Versions versions;
    save(versions.monthFile(), QStringLiteral("aujourd'hui"));
    const QByteArray saved = readFile(versions.monthFile());
    QStringList kept;
    for (int i = 0; i <= dodurada::kKeptVersions; ++i) kept << versions.keep(utc(20, i, 0));
    save(versions.monthFile(), QStringLiteral("aujourd'hui"));
    QCOMPARE(readFile(versions.monthFile()), saved);
    kept.removeFirst();
    QCOMPARE(versions.names(), kept);
  }

  // A save whose rename fails, or whose version cannot be kept, prunes nothing.
  void failedSaveCostsNoVersion_data() {
    QTest::addColumn<int>("failingStep");
    QTest::newRow("rename") << int(dodurada::fs::Step::Rename);
    QTest::newRow("keeping the old version") << int(dodurada::fs::Step::SyncFolder);
  }
  void failedSaveCostsNoVersion() {
    QFETCH(int, failingStep);
    Versions versions;
    QStringList before;
    for (int i = 0; i < dodurada::kKeptVersions; ++i) before << versions.keep(utc(20, i, 0));
    writeFileAt(versions.monthFile(), "{\\rtf1 hier}", utc(26, 8, 0));
    dodurada::fs::setFaultInjector(
        [failingStep](dodurada::fs::Step step) { return int(step) == failingStep ? EIO : 0; });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, save(versions.monthFile(), QStringLiteral("x")));
    dodurada::fs::setFaultInjector({});
    QCOMPARE(readFile(versions.monthFile()), QByteArray("{\\rtf1 hier}"));
    for (const QString& name : before) QVERIFY2(versions.names().contains(name), qPrintable(name));
  }

  // Without hard links the old file is copied, and the copy keeps its time.
  void fileSystemWithoutHardLinksGetsCopies() {
    Versions versions;
    const QDateTime older = utc(25, 9, 0);
    const QDateTime newer = utc(26, 9, 0);
    versions.keep(newer, "{\\rtf1 plus récente}");
    writeFileAt(versions.monthFile(), "{\\rtf1 hier}", older);
    dodurada::fs::setFaultInjector(
        [](dodurada::fs::Step step) { return step == dodurada::fs::Step::Link ? EPERM : 0; });
    save(versions.monthFile(), QStringLiteral("aujourd'hui"));
    dodurada::fs::setFaultInjector({});
    const std::vector<dodurada::KeptVersion> listed = dodurada::keptVersions(versions.monthFile());
    QCOMPARE(listed.size(), std::size_t{2});
    QCOMPARE(listed[1].lastChange, older);
    QCOMPARE(readFile(listed[1].path), QByteArray("{\\rtf1 hier}"));
    struct stat copy {};
    struct stat month {};
    QCOMPARE(::stat(QFile::encodeName(listed[1].path).constData(), &copy), 0);
    QCOMPARE(::stat(QFile::encodeName(versions.monthFile()).constData(), &month), 0);
    QVERIFY(copy.st_ino != month.st_ino);
  }

  // Names placed by hand, with any copy number, and other months' and
  // years' versions beside them: the save ends, keeps the old file under a
  // free name, and leaves the others alone.
  void handPlacedNamesNeverStopASave() {
    Versions versions;
    const QDateTime time = utc(26, 8, 31);
    const QString base = dodurada::oldVersionName(kFileName, time).chopped(4);
    const QStringList others{base + QStringLiteral(" (2147483647).rtf"),
                             base + QStringLiteral(" (99999999999999999999).rtf"),
                             QStringLiteral("Dodurada_1_2024 2024-10-26 10.31.00.rtf"),
                             QStringLiteral("Dodurada_10_2023 2024-10-26 10.31.00.rtf")};
    for (const QString& name : others) writeFileAt(versions.folder() + '/' + name, "autre", time);
    versions.keep(time, "{\\rtf1 autre contenu}");
    writeFileAt(versions.monthFile(), "{\\rtf1 hier}", time);
    save(versions.monthFile(), QStringLiteral("aujourd'hui"));
    QCOMPARE(readFile(versions.folder() + '/' + base + QStringLiteral(" (2).rtf")),
             QByteArray("{\\rtf1 hier}"));
    for (const QString& name : others) QVERIFY(versions.names().contains(name));
  }

  // A month file copied with its time (cp -p, rsync, a backup restored, a
  // clock set back) is older than the twenty versions beside it: the save
  // that replaces it keeps it, and the prune that follows leaves it.
  void versionJustKeptStaysWhateverItsTime() {
    Versions versions;
    for (int i = 0; i < dodurada::kKeptVersions; ++i) {
      versions.keep(QDateTime(QDate(2024, 6, 1 + i), QTime(9, 0), Qt::UTC));
    }
    const QByteArray unseen = "{\\rtf1 notes de 2023 jamais vues}";
    writeFileAt(versions.monthFile(), unseen, QDateTime(QDate(2023, 3, 1), QTime(9, 0), Qt::UTC));

    save(versions.monthFile(), QStringLiteral("aujourd'hui"));

    const QStringList names = versions.names();
    QCOMPARE(names.size(), dodurada::kKeptVersions);
    QStringList holding;
    for (const QString& name : names) {
      if (readFile(versions.folder() + QLatin1Char('/') + name) == unseen) holding << name;
    }
    QCOMPARE(holding, QStringList{QStringLiteral("Dodurada_10_2024 2023-03-01 10.00.00.rtf")});
    // The oldest of June went instead.
    QVERIFY(!names.contains(
        dodurada::oldVersionName(kFileName, QDateTime(QDate(2024, 6, 1), QTime(9, 0), Qt::UTC))));
  }

  // A version copied (no hard links) has the month file's own mode, never
  // what the umask would give a new file.
  void copiedVersionKeepsTheMonthFilesMode_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0664") << 0664;
  }
  void copiedVersionKeepsTheMonthFilesMode() {
    QFETCH(int, mode);
    Versions versions;
    writeFileAt(versions.monthFile(), "{\\rtf1 secret}", utc(25, 9, 0));
    QCOMPARE(::chmod(QFile::encodeName(versions.monthFile()).constData(), mode_t(mode)), 0);
    const mode_t mask = ::umask(022);
    dodurada::fs::setFaultInjector(
        [](dodurada::fs::Step step) { return step == dodurada::fs::Step::Link ? EPERM : 0; });
    save(versions.monthFile(), QStringLiteral("aujourd'hui"));
    dodurada::fs::setFaultInjector({});
    ::umask(mask);
    const std::vector<dodurada::KeptVersion> listed = dodurada::keptVersions(versions.monthFile());
    QCOMPARE(listed.size(), std::size_t{1});
    struct stat copy {};
    QCOMPARE(::stat(QFile::encodeName(listed[0].path).constData(), &copy), 0);
    QCOMPARE(copy.st_mode & 07777, mode_t(mode));
  }

  // A versions folder that is a link, or someone else's, is refused: the
  // save fails saying why, the month file stays whole, nothing is kept there.
  void plantedVersionsFolderIsRefused_data() {
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("reason");
    QTest::newRow("symbolic link") << true << QStringLiteral("ce dossier est un lien symbolique");
    QTest::newRow("another user's")
        << false << QStringLiteral("ce dossier appartient à un autre utilisateur");
  }
  void plantedVersionsFolderIsRefused() {
    QFETCH(bool, link);
    QFETCH(QString, reason);
    Versions versions;
    QTemporaryDir elsewhere;
    QVERIFY(QDir(versions.folder()).removeRecursively());
    if (link) {
      QVERIFY(QFile::link(elsewhere.path(), versions.folder()));
    } else {
      if (::geteuid() != 0) QSKIP("only root can give a folder to another user");
      QVERIFY(QDir().mkdir(versions.folder()));
      QCOMPARE(::chown(QFile::encodeName(versions.folder()).constData(), 65534, 65534), 0);
    }
    writeFileAt(versions.monthFile(), "{\\rtf1 hier}", utc(25, 9, 0));
    try {
      save(versions.monthFile(), QStringLiteral("aujourd'hui"));
      QFAIL("the save went through");
    } catch (const std::runtime_error& error) {
      const QString message = QString::fromUtf8(error.what());
      QVERIFY2(message.contains(reason), qPrintable(message));
    }
    QCOMPARE(readFile(versions.monthFile()), QByteArray("{\\rtf1 hier}"));
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files), QStringList{});
    QCOMPARE(versions.names(), QStringList{});
  }
};

QTEST_MAIN(KeptVersionsTest)
#include "tst_kept_versions.moc"
