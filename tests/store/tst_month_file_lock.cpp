// The lock that makes saves take turns is the user's own: another user who
// may only read the month folder cannot stop the saves there; the lock file
// is private, never a link, and goes with the save; on a file system without locks the save goes
// on, and leaves the temporary files of other saves alone. Its folder follows
// from the user alone, never from the environment, and is never another
// user's.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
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

// The French reason a save gives, empty when it went through.
QString saveRefusal(const QString& path, const QString& text) {
  try {
    save(path, text);
  } catch (const std::runtime_error& error) {
    return QString::fromUtf8(error.what());
  }
  return {};
}

QByteArray native(const QString& path) { return QFile::encodeName(path); }

// Gives the entry to "nobody": only root may; false otherwise.
bool giveAway(const QString& path) {
  return ::geteuid() == 0 && ::lchown(native(path).constData(), 65534, 65534) == 0;
}

// The lock places of a test: a runtime root, a home and a temporary root
// inside `root`, none made yet.
dodurada::LockPlaces placesIn(const QString& root) {
  return {root + QStringLiteral("/run"), root + QStringLiteral("/home"),
          root + QStringLiteral("/tmp")};
}

}  // namespace

class MonthFileLockTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir places_;
  QString runtime_;  // the user's runtime folder among the test's places

 private slots:
  void initTestCase() {
    const dodurada::LockPlaces places = placesIn(places_.path());
    runtime_ = places.runtimeRoot + QLatin1Char('/') + QString::number(::getuid());
    QVERIFY(QDir().mkpath(runtime_));
    QVERIFY(QDir().mkpath(places.home));
    QVERIFY(QDir().mkpath(places.temporaryRoot));
    QCOMPARE(::chmod(native(runtime_).constData(), 0700), 0);
    dodurada::setLockPlaces(places);
  }

  // Which folder holds the user's locks, by what stands on the disk.
  void lockFolderChoice_data() {
    QTest::addColumn<QString>("runtime");  // none, private, open, link, foreign
    QTest::addColumn<QString>("home");     // none, own, foreign
    QTest::addColumn<QString>("chosen");   // run, home, tmp
    QTest::newRow("private runtime folder") << "private"
                                            << "own"
                                            << "run";
    QTest::newRow("no runtime folder") << "none"
                                       << "own"
                                       << "home";
    QTest::newRow("runtime folder others may read") << "open"
                                                    << "own"
                                                    << "home";
    QTest::newRow("runtime folder is a link") << "link"
                                              << "own"
                                              << "home";
    QTest::newRow("runtime folder of another user") << "foreign"
                                                    << "own"
                                                    << "home";
    QTest::newRow("no home") << "none"
                             << "none"
                             << "tmp";
    QTest::newRow("home of another user") << "none"
                                          << "foreign"
                                          << "tmp";
  }
  void lockFolderChoice() {
    QFETCH(QString, runtime);
    QFETCH(QString, home);
    QFETCH(QString, chosen);
    QTemporaryDir root;
    const dodurada::LockPlaces places = placesIn(root.path());
    const QString mine = places.runtimeRoot + QLatin1Char('/') + QString::number(::getuid());
    QVERIFY(QDir().mkpath(places.runtimeRoot));
    if (runtime == QLatin1String("link")) {
      QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("elsewhere"))));
      QCOMPARE(::chmod(native(root.filePath(QStringLiteral("elsewhere"))).constData(), 0700), 0);
      QVERIFY(QFile::link(root.filePath(QStringLiteral("elsewhere")), mine));
    } else if (runtime != QLatin1String("none")) {
      QVERIFY(QDir().mkpath(mine));
      QCOMPARE(::chmod(native(mine).constData(), runtime == QLatin1String("open") ? 0755 : 0700),
               0);
      if (runtime == QLatin1String("foreign") && !giveAway(mine)) QSKIP("needs root");
    }
    if (home != QLatin1String("none")) {
      QVERIFY(QDir().mkpath(places.home));
      if (home == QLatin1String("foreign") && !giveAway(places.home)) QSKIP("needs root");
    }
    const QString expected =
        chosen == QLatin1String("run") ? mine + QStringLiteral("/Dodurada")
        : chosen == QLatin1String("home")
            ? places.home + QStringLiteral("/.cache/Dodurada")
            : places.temporaryRoot + QStringLiteral("/Dodurada-") + QString::number(::getuid());
    QCOMPARE(dodurada::locksFolderOf(::getuid(), places), expected);
  }

  // A copy started from a terminal, through su or sudo -E: the variables
  // differ, the lock is the same.
  void sameLockWhateverTheEnvironment_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");  // empty: unset
    QTest::newRow("no runtime variable") << "XDG_RUNTIME_DIR"
                                         << "";
    QTest::newRow("another user's runtime folder") << "XDG_RUNTIME_DIR"
                                                   << "/run/user/1000";
    QTest::newRow("another home") << "HOME"
                                  << "/home/marie";
    QTest::newRow("another cache") << "XDG_CACHE_HOME"
                                   << "/home/marie/.cache";
  }
  void sameLockWhateverTheEnvironment() {
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QTemporaryDir dir;
    const QByteArray name = variable.toLatin1();
    // The lock path with the variable as the row says, then as it was.
    const auto changed = [&] {
      const QByteArray old = qgetenv(name.constData());
      const bool had = qEnvironmentVariableIsSet(name.constData());
      if (value.isEmpty()) {
        qunsetenv(name.constData());
      } else {
        qputenv(name.constData(), value.toUtf8());
      }
      const QString path = dodurada::monthFileLockPath(dir.path());
      if (had) {
        qputenv(name.constData(), old);
      } else {
        qunsetenv(name.constData());
      }
      return path;
    };
    const QString path = dodurada::monthFileLockPath(dir.path());
    QVERIFY(!path.isEmpty());
    QCOMPARE(changed(), path);
    // And with the system's own places.
    dodurada::setLockPlaces({});
    const QString system = dodurada::monthFileLockPath(dir.path());
    const QString systemChanged = changed();
    initTestCase();
    QCOMPARE(systemChanged, system);
  }

  // A lock folder another user left in the user's place: an empty one
  // (a run as root with the user's variables, by an older program) is taken
  // over; one that holds anything, or a link, is never used, and the save
  // says why in French; one that cannot be made fails the save too.
  void lockFolderNotTheUsers_data() {
    QTest::addColumn<QString>("planted");  // empty-foreign, full-foreign, link, blocked
    QTest::addColumn<QString>("refusal");  // empty: the save goes through
    QTest::newRow("empty folder of another user (a run as root)") << "empty-foreign"
                                                                  << "";
    QTest::newRow("folder of another user holding a file") << "full-foreign"
                                                           << "n'est pas un dossier à vous";
    QTest::newRow("link to another folder") << "link"
                                            << "n'est pas un dossier à vous";
    QTest::newRow("a file in its place's way") << "blocked"
                                               << "n'a pas pu être créé";
  }
  void lockFolderNotTheUsers() {
    QFETCH(QString, planted);
    QFETCH(QString, refusal);
    QTemporaryDir root;
    const dodurada::LockPlaces places = placesIn(root.path());
    // No runtime folder: the lock goes to the home's cache.
    QVERIFY(QDir().mkpath(places.home));
    dodurada::setLockPlaces(places);
    const QString folder = places.home + QStringLiteral("/.cache/Dodurada");
    if (planted == QLatin1String("blocked")) {
      QVERIFY(writeFile(places.home + QStringLiteral("/.cache"), "pas un dossier"));
    } else if (planted == QLatin1String("link")) {
      QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("elsewhere"))));
      QVERIFY(QDir().mkpath(places.home + QStringLiteral("/.cache")));
      QVERIFY(QFile::link(root.filePath(QStringLiteral("elsewhere")), folder));
    } else {
      QVERIFY(QDir().mkpath(folder));
      if (planted == QLatin1String("full-foreign")) {
        QVERIFY(writeFile(folder + QStringLiteral("/autre.lock"), ""));
      }
      if (!giveAway(folder)) {
        initTestCase();
        QSKIP("needs root");
      }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QVERIFY(writeFile(path, "{\\rtf1 hier}"));
    const QString message = saveRefusal(path, QStringLiteral("lundi"));
    initTestCase();
    if (refusal.isEmpty()) {
      QVERIFY2(message.isEmpty(), qPrintable(message));
      QVERIFY(readFile(path).contains("lundi"));
      struct stat status {};
      QCOMPARE(::lstat(native(folder).constData(), &status), 0);
      QCOMPARE(status.st_uid, ::geteuid());
      return;
    }
    QVERIFY2(message.startsWith(QStringLiteral("Impossible d'enregistrer le fichier ")) &&
                 message.contains(refusal),
             qPrintable(message));
    QCOMPARE(readFile(path), QByteArray("{\\rtf1 hier}"));
  }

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
    QVERIFY(lock.startsWith(runtime_ + QLatin1Char('/')));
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
