// The lock that makes saves take turns is the user's own: another user who
// may only read the month folder cannot stop the saves there; the lock file
// is private, never a link, and goes with the save; on a file system without locks the save goes
// on, and leaves the temporary files of other saves alone.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <stdexcept>

#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileLock.hpp"
#include "tests/TestFiles.hpp"

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

const QString kFileName = QStringLiteral("Dodurada_6_2024.rtf");

void save(const QString& path, const QString& text) {
  QTextDocument document;
  document.setPlainText(text);
  dodurada::saveMonthFile(document, path);
}

}  // namespace

class MonthFileLockTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir runtime_;

 private slots:
  void initTestCase() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path())); }

  // Anyone who may read a folder may flock it: the saves never wait for
  // such a lock (they used to fail after 5 s).
  void lockOnTheFolderStopsNoSave() {
    QTemporaryDir dir;
    const int folder = ::open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    QCOMPARE(::flock(folder, LOCK_EX | LOCK_NB), 0);
    QElapsedTimer timer;
    timer.start();
    save(dir.filePath(kFileName), QStringLiteral("lundi"));
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    ::close(folder);
    QVERIFY(readFile(dir.filePath(kFileName)).contains("lundi"));
  }

  // The lock file is the user's alone, outside the user's month folder, and
  // gone once the save is done.
  void lockFileIsPrivate() {
    QTemporaryDir dir;
    const QString lock = dodurada::monthFileLockPath(dir.path());
    QVERIFY(lock.startsWith(runtime_.path() + QLatin1Char('/')));
    struct stat status {};
    int seen = -1;
    // Looked at as the save takes the lock.
    dodurada::fs::setFaultInjector([&](dodurada::fs::Step step) {
      if (step == dodurada::fs::Step::Lock)
        seen = ::lstat(QFile::encodeName(lock).constData(), &status);
      return 0;
    });
    save(dir.filePath(kFileName), QStringLiteral("lundi"));
    dodurada::fs::setFaultInjector({});
    QCOMPARE(seen, 0);
    QVERIFY(S_ISREG(status.st_mode));
    QCOMPARE(status.st_mode & 07777, mode_t(0600));
    QCOMPARE(status.st_uid, ::geteuid());
    QVERIFY(!QFileInfo::exists(lock));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{kFileName});
  }

  // A lock file that is a link (planted to make the save open another
  // file) is refused: the save fails saying why, the month file stays.
  void lockFileThatIsALinkIsRefused() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QVERIFY(writeFile(path, "{\\rtf1 hier}"));
    const QString lock = dodurada::monthFileLockPath(dir.path());
    QVERIFY(QDir().mkpath(QFileInfo(lock).absolutePath()));
    const QString elsewhere = dir.filePath(QStringLiteral("ailleurs"));
    QVERIFY(QFile::link(elsewhere, lock));
    try {
      save(path, QStringLiteral("lundi"));
      QFAIL("the save went through");
    } catch (const std::runtime_error& error) {
      const QString message = QString::fromUtf8(error.what());
      QVERIFY2(message.contains(QStringLiteral("n'est pas un fichier à vous")),
               qPrintable(message));
    }
    QVERIFY(QFile::remove(lock));
    QCOMPARE(readFile(path), QByteArray("{\\rtf1 hier}"));
    QVERIFY(!QFileInfo::exists(elsewhere));
  }

  // A file system without locks: the save goes on without the lock, and a
  // temporary file, which may be another copy's save under way, stays.
  void withoutLocksOtherSavesTemporariesStay_data() {
    QTest::addColumn<int>("error");
    QTest::newRow("ENOLCK") << ENOLCK;
    QTest::newRow("EOPNOTSUPP") << EOPNOTSUPP;
  }
  void withoutLocksOtherSavesTemporariesStay() {
    QFETCH(int, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    const QString other = dir.filePath(QLatin1Char('.') + kFileName + QStringLiteral(".x1y2.tmp"));
    QVERIFY(writeFile(other, "{\\rtf1 une autre copie écrit}"));
    dodurada::fs::setFaultInjector(
        [error](dodurada::fs::Step step) { return step == dodurada::fs::Step::Lock ? error : 0; });
    save(path, QStringLiteral("lundi"));
    dodurada::fs::setFaultInjector({});
    QVERIFY(readFile(path).contains("lundi"));
    QVERIFY(QFileInfo::exists(other));
    // Locked again, the next save removes what a stopped save left.
    save(path, QStringLiteral("mardi"));
    QVERIFY(!QFileInfo::exists(other));
  }
};

QTEST_MAIN(MonthFileLockTest)
#include "tst_month_file_lock.moc"
