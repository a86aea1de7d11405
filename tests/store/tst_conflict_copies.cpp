// Conflict copies that file-sync tools leave beside a month file: known by
// their names, oldest first, and kept with the old versions by a save, never
// over another file.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include "store/ConflictCopies.hpp"
#include "store/MonthFile.hpp"
#include "tests/TestFiles.hpp"

namespace dodurada {

class ConflictCopiesTest : public QObject {
  Q_OBJECT

 private slots:
  void knowsCopiesByName_data();
  void knowsCopiesByName();
  void listsCopiesOldestFirst();
  void saveKeepsTheCopiesWithTheOldVersions();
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

void ConflictCopiesTest::saveKeepsTheCopiesWithTheOldVersions() {
  QTemporaryDir dir;
  const QString monthFile = dir.filePath(QStringLiteral("Dodurada_6_2024.rtf"));
  const QString name = QStringLiteral("Dodurada_6_2024 (conflicted copy).rtf");
  const QString versions = dir.filePath(QStringLiteral("Anciennes versions/"));
  QVERIFY(QDir().mkpath(versions));
  // A copy of that name was kept before: the new one takes the next name.
  QVERIFY(test::writeFile(versions + name, "plus ancienne"));
  QVERIFY(test::writeFile(dir.filePath(name), "copie"));
  QTextDocument sheet;
  sheet.setPlainText(QStringLiteral("notes"));

  // Nothing saved: the copy stays.
  MonthFileSave notSaved = saveKeepingCopies(monthFile, {dir.filePath(name)}, [] {
    return MonthFileSave{MonthFileSave::Outcome::NotShown, {}, {}};
  });
  QCOMPARE(notSaved.outcome, MonthFileSave::Outcome::NotShown);
  QVERIFY(QFileInfo::exists(dir.filePath(name)));

  const MonthFileSave saved = saveKeepingCopies(monthFile, {dir.filePath(name)},
                                                [&] { return saveMonthFile(sheet, monthFile); });
  QCOMPARE(saved.outcome, MonthFileSave::Outcome::Saved);
  QVERIFY(saved.warning.isEmpty());
  QVERIFY(!QFileInfo::exists(dir.filePath(name)));
  QCOMPARE(test::readFile(versions + name), QByteArray("plus ancienne"));
  QCOMPARE(test::readFile(versions + QStringLiteral("Dodurada_6_2024 (conflicted copy) (2).rtf")),
           QByteArray("copie"));
}

}  // namespace dodurada

QTEST_MAIN(dodurada::ConflictCopiesTest)
#include "tst_conflict_copies.moc"
