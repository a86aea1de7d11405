// Conflict copies that file-sync tools leave beside a month file: known by
// their names, oldest first, never through a link, and kept with the old
// versions by the save that wrote their notes, never over another file.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <sys/stat.h>

#include "store/ConflictCopies.hpp"
#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileVersions.hpp"
#include "tests/TestFiles.hpp"

namespace dodurada {

class ConflictCopiesTest : public QObject {
  Q_OBJECT

 private slots:
  void knowsCopiesByName_data();
  void knowsCopiesByName();
  void listsCopiesOldestFirst();
  void linksAreNeverCopies();
  void saveKeepsTheCopiesWithTheOldVersions();
  void moveIntoVersionsRefusesLinks_data();
  void moveIntoVersionsRefusesLinks();
  void moveAcrossFileSystemsKeepsModeAndTime();
  void keptCopiesAreListedByName();
};

void ConflictCopiesTest::knowsCopiesByName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("copy");
  const std::pair<const char*, bool> names[] = {
      {"Dodurada_6_2024 (conflicted copy 2024-06-10 101010).rtf", true},
      {"Dodurada_6_2024.sync-conflict-20240610-101010-ABCDEFG.rtf", true},
      {"Dodurada_6_2024 (PC-Marie's conflicted copy 2024-06-10).rtf", true},
      {"Dodurada_6_2024 (copie en conflit de Marie 2024-06-10).rtf", true},
      {"Dodurada_6_2024 (Conflict).RTF", true},
      {"Dodurada_6_2024.rtf", false},
      {"Dodurada_6_2024 (copie).rtf", false},
      {"Dodurada_6_2024 2024-06-10 10.31.02.rtf", false},
      {"Dodurada_6_20245 (conflicted copy).rtf", false},
      {"Dodurada_16_2024 (conflicted copy).rtf", false},
      {"Dodurada_6_2024 (conflicted copy).txt", false},
      {"conflict Dodurada_6_2024.rtf", false},
      {"Dodurada_6_2024-PC-MARIE.rtf", true},
      {"Dodurada_6_2024-portable-safeBackup-0001.rtf", true},
      {"Dodurada_6_2024-.rtf", false},
      {"Dodurada_6_2024_PC.rtf", false},
      {"Dodurada_6_2024-PC-MARIE.txt", false},
  };
  for (const auto& [name, copy] : names) QTest::newRow(name) << QString::fromUtf8(name) << copy;
}

void ConflictCopiesTest::knowsCopiesByName() {
  QFETCH(QString, name);
  QFETCH(bool, copy);
  QCOMPARE(isConflictCopyName(name, u"Dodurada_6_2024.rtf"), copy);
}

void ConflictCopiesTest::listsCopiesOldestFirst() {
  QTemporaryDir dir;
  const QString monthFile = dir.filePath(QStringLiteral("Dodurada_6_2024.rtf"));
  const QStringList names{QStringLiteral("Dodurada_6_2024 (conflicted copy 2).rtf"),
                          QStringLiteral("Dodurada_6_2024 (conflicted copy 1).rtf"),
                          QStringLiteral("Dodurada_7_2024 (conflicted copy).rtf")};
  const QDateTime now = QDateTime::currentDateTime();
  for (qsizetype i = 0; i < names.size(); ++i) {
    QFile file(dir.filePath(names[i]));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.setFileTime(now.addSecs(-100 * (i + 1)), QFileDevice::FileModificationTime));
  }
  QCOMPARE(conflictCopies(monthFile),
           (QStringList{dir.filePath(names[1]), dir.filePath(names[0])}));
}

// A link with a copy's name, to a private file or nowhere, is never read:
// listed apart, so the user hears why it is not offered.
void ConflictCopiesTest::linksAreNeverCopies() {
  QTemporaryDir dir;
  const QString monthFile = dir.filePath(QStringLiteral("Dodurada_6_2024.rtf"));
  const QString copy = dir.filePath(QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf"));
  const QString toPrivate = dir.filePath(QStringLiteral("Dodurada_6_2024 (conflicted copy).rtf"));
  const QString toNowhere = dir.filePath(QStringLiteral("Dodurada_6_2024.sync-conflict-1.rtf"));
  QVERIFY(test::writeFile(copy, "copie"));
  // Empty, as the month file: read, it would hold nothing the file lacks.
  QVERIFY(test::writeFile(monthFile, ""));
  QVERIFY(test::writeFile(dir.filePath(QStringLiteral("secret")), ""));
  QVERIFY(QFile::link(dir.filePath(QStringLiteral("secret")), toPrivate));
  QVERIFY(QFile::link(dir.filePath(QStringLiteral("nulle-part")), toNowhere));
  const ConflictCopiesFound found = findConflictCopies(monthFile);
  QCOMPARE(found.copies, QStringList{copy});
  QStringList links = found.links;
  links.sort();
  QCOMPARE(links, (QStringList{toPrivate, toNowhere}));
  QVERIFY(!holdsNotesOf(monthFile, toPrivate, QDate(2024, 6, 1), SheetForm{"dd/MM/yyyy"}));
}

// The save moves the copies whose notes it wrote, and only those; a copy
// kept before under that name keeps its place.
void ConflictCopiesTest::saveKeepsTheCopiesWithTheOldVersions() {
  QTemporaryDir dir;
  const QString monthFile = dir.filePath(QStringLiteral("Dodurada_6_2024.rtf"));
  const QString name = QStringLiteral("Dodurada_6_2024 (conflicted copy).rtf");
  const QString other = QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf");
  const QString versions = dir.filePath(QStringLiteral("Anciennes versions/"));
  QVERIFY(QDir().mkpath(versions));
  // A copy of that name was kept before: the new one takes the next name.
  QVERIFY(test::writeFile(versions + name, "plus ancienne"));
  QVERIFY(test::writeFile(dir.filePath(name), "copie"));
  QVERIFY(test::writeFile(dir.filePath(other), "pas encore réunie"));
  QTextDocument sheet;
  sheet.setPlainText(QStringLiteral("notes"));
  QStringList asked;
  const auto written = [&](const QString& copy) {
    asked << QFileInfo(copy).fileName();
    return copy == dir.filePath(name);
  };

  // Nothing saved: no copy moves, none is even asked about.
  MonthFileSave notSaved = saveKeepingCopies(
      monthFile,
      [] {
        return MonthFileSave{MonthFileSave::Outcome::NotShown, {}, {}};
      },
      written);
  QCOMPARE(notSaved.outcome, MonthFileSave::Outcome::NotShown);
  QVERIFY(QFileInfo::exists(dir.filePath(name)));
  QVERIFY(asked.isEmpty());

  const MonthFileSave saved = saveKeepingCopies(
      monthFile, [&] { return saveMonthFile(sheet, monthFile); }, written);
  QCOMPARE(saved.outcome, MonthFileSave::Outcome::Saved);
  QVERIFY(saved.warning.isEmpty());
  asked.sort();
  QCOMPARE(asked, (QStringList{name, other}));
  QVERIFY(!QFileInfo::exists(dir.filePath(name)));
  QCOMPARE(test::readFile(versions + name), QByteArray("plus ancienne"));
  QCOMPARE(test::readFile(versions + QStringLiteral("Dodurada_6_2024 (conflicted copy) (2).rtf")),
           QByteArray("copie"));
  QCOMPARE(test::readFile(dir.filePath(other)), QByteArray("pas encore réunie"));
}

// A versions folder that is a link (to another user's folder, say), or a
// copy that became a link: nothing moves through it, and the reason is
// French.
void ConflictCopiesTest::moveIntoVersionsRefusesLinks_data() {
  QTest::addColumn<bool>("folderIsLink");
  QTest::addColumn<QString>("reason");
  QTest::newRow("versions folder is a link") << true << "lien symbolique";
  QTest::newRow("copy is a link") << false << "c'est un lien symbolique";
}

void ConflictCopiesTest::moveIntoVersionsRefusesLinks() {
  QFETCH(bool, folderIsLink);
  QFETCH(QString, reason);
  QTemporaryDir dir;
  QTemporaryDir elsewhere;
  const QString copy = dir.filePath(QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf"));
  if (folderIsLink) {
    QVERIFY(QFile::link(elsewhere.path(), dir.filePath(QStringLiteral("Anciennes versions"))));
    QVERIFY(test::writeFile(copy, "copie"));
  } else {
    QVERIFY(test::writeFile(elsewhere.filePath(QStringLiteral("privé")), "à un autre"));
    QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("privé")), copy));
  }
  const std::optional<QString> refused = moveIntoVersions(copy);
  QVERIFY(refused.has_value());
  QVERIFY2(refused->contains(reason), qPrintable(*refused));
  QFileInfo left(copy);
  QVERIFY(left.exists() || left.isSymLink());
  QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files),
           folderIsLink ? QStringList{} : QStringList{QStringLiteral("privé")});
}

// Across file systems (no hard link between them), the copy is copied with
// its own mode and time, then removed.
void ConflictCopiesTest::moveAcrossFileSystemsKeepsModeAndTime() {
  QTemporaryDir dir;
  const QString copy = dir.filePath(QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf"));
  QVERIFY(test::writeFile(copy, "copie"));
  QVERIFY(QFile::setPermissions(
      copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  const QDateTime when(QDate(2024, 6, 10), QTime(10, 31, 2));
  {
    QFile file(copy);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
  }
  fs::setFaultInjector([](fs::Step step) { return step == fs::Step::Link ? EXDEV : 0; });
  const std::optional<QString> refused = moveIntoVersions(copy);
  fs::setFaultInjector({});
  QVERIFY2(!refused, qPrintable(refused.value_or(QString())));
  QVERIFY(!QFileInfo::exists(copy));
  const QString kept =
      dir.filePath(QStringLiteral("Anciennes versions/Dodurada_6_2024-PC-MARIE.rtf"));
  QCOMPARE(test::readFile(kept), QByteArray("copie"));
  struct stat status {};
  QCOMPARE(::stat(QFile::encodeName(kept).constData(), &status), 0);
  QCOMPARE(status.st_mode & 07777, mode_t(0640));
  QCOMPARE(QFileInfo(kept).lastModified(), when);
}

// "Versions précédentes…" lists a kept copy among the versions, by its time,
// under its own name.
void ConflictCopiesTest::keptCopiesAreListedByName() {
  QTemporaryDir dir;
  const QString monthFile = dir.filePath(QStringLiteral("Dodurada_6_2024.rtf"));
  const QString versions = dir.filePath(QStringLiteral("Anciennes versions/"));
  QVERIFY(QDir().mkpath(versions));
  const auto place = [&](const QString& name, const QDateTime& when) {
    QFile file(versions + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
  };
  const QDateTime morning(QDate(2024, 6, 10), QTime(9, 0));
  place(oldVersionName(QStringLiteral("Dodurada_6_2024.rtf"), morning), morning);
  place(QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf"), morning.addSecs(3600));
  place(QStringLiteral("Dodurada_7_2024-PC-MARIE.rtf"), morning.addSecs(7200));
  const std::vector<KeptVersion> kept = keptVersions(monthFile);
  QCOMPARE(kept.size(), std::size_t{2});
  QCOMPARE(kept[0].copyName, QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf"));
  QVERIFY(kept[1].copyName.isEmpty());
  // Never pruned with the versions.
  pruneOldVersions(monthFile, 0);
  QVERIFY(QFileInfo::exists(versions + QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf")));
}

}  // namespace dodurada

QTEST_MAIN(dodurada::ConflictCopiesTest)
#include "tst_conflict_copies.moc"
