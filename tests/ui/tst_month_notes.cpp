// A month shows its notes: the month's file is the sheet whenever the month
// is drawn, a save after typing replaces it with no question, the keys
// change the month, and the grid marks the days that hold notes.

#include <QAccessible>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "tests/TestFiles.hpp"
#include "ui/widgets/MonthGrid.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// In a sheet the line of the day `day` of its month is block 2 + day.
void typeOnDay(Talmana& window, int day, const QString& text) {
  QTextCursor cursor(window.richEdit()->document()->findBlockByNumber(2 + day));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(text);
}

QString lineOfDay(const Talmana& window, int day) {
  return window.richEdit()->document()->findBlockByNumber(2 + day).text();
}

// The description a screen reader hears of each day of the shown month.
QStringList dayDescriptions(const Talmana& window) {
  auto* days =
      window.findChild<QCalendarWidget*>(QStringLiteral("Calendar1"))->findChild<QTableView*>();
  QStringList descriptions;
  QAccessibleTableInterface* cells = QAccessible::queryAccessibleInterface(days)->tableInterface();
  for (int row = 0; row < cells->rowCount(); ++row) {
    for (int column = 0; column < cells->columnCount(); ++column) {
      QAccessibleInterface* cell = cells->cellAt(row, column);
      if (cell != nullptr && !cell->text(QAccessible::Name).isEmpty() &&
          cell->role() == QAccessible::Cell) {
        descriptions << cell->text(QAccessible::Description);
      }
    }
  }
  return descriptions;
}

}  // namespace

class MonthNotesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;

  Environment environment(QDate today = QDate(2024, 6, 3)) const {
    Environment environment = frenchEnvironment(today);
    environment.programFolder = program_;
    return environment;
  }

  QString file(int month = 6, int year = 2024) const {
    return program_ + QStringLiteral("Dodurada_%1_%2.rtf").arg(month).arg(year);
  }

 private slots:
  void init() {
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/"));
    QVERIFY(QDir().mkpath(program_));
  }

  // Notes typed on 3 June and saved; the next day, the program starts on
  // them, a month change and back shows them again, and a note typed then
  // is saved beside them with no question.
  void savedNotesComeBackAndJoinTheNextOnes() {
    DialogScript dialogs;
    {
      Talmana yesterday(environment());
      typeOnDay(yesterday, 3, QStringLiteral("Garage 9h"));
      yesterday.lenregistrerClick();
    }
    Talmana window(environment(QDate(2024, 6, 4)));
    QVERIFY(lineOfDay(window, 3).endsWith(QStringLiteral("Garage 9h")));
    QVERIFY(!window.holdsUnsavedNotes());
    QCOMPARE(window.sheetOrigin().path, QFileInfo(file()).canonicalFilePath());

    moveMonthBar(window, 7);
    QVERIFY(!window.richEdit()->toPlainText().contains(QStringLiteral("Garage")));
    moveMonthBar(window, 6);
    QVERIFY(lineOfDay(window, 3).endsWith(QStringLiteral("Garage 9h")));

    typeOnDay(window, 4, QStringLiteral("Dentiste"));
    window.lenregistrerClick();
    QCOMPARE(dialogs.unseen, QStringList{});
    QCOMPARE(dialogs.questions, QStringList{});
    const QByteArray saved = test::readFile(file());
    QVERIFY(saved.contains("Garage 9h"));
    QVERIFY(saved.contains("Dentiste"));
    // The version it replaced is kept.
    QCOMPARE(QDir(program_ + QStringLiteral("Anciennes versions")).entryList(QDir::Files).size(),
             1);
  }

  // Another computer's save reaches the folder: a sheet without unsaved
  // notes shows it at once, the caret on its day; one with unsaved notes
  // stays as it is, for the save to join.
  void fileChangedOnTheDiskIsShown_data() {
    QTest::addColumn<bool>("typing");
    QTest::newRow("nothing unsaved") << false;
    QTest::newRow("unsaved notes") << true;
  }
  void fileChangedOnTheDiskIsShown() {
    QFETCH(bool, typing);
    DialogScript dialogs;
    {
      Talmana first(environment());
      typeOnDay(first, 3, QStringLiteral("Garage 9h"));
      first.lenregistrerClick();
    }
    Talmana window(environment());
    QTextCursor caret(window.richEdit()->document()->findBlockByNumber(2 + 20));
    window.richEdit()->setTextCursor(caret);
    if (typing) typeOnDay(window, 25, QStringLiteral("Vacances"));
    {
      Talmana other(environment());
      typeOnDay(other, 4, QStringLiteral("Dentiste"));
      other.lenregistrerClick();
    }
    if (typing) {
      QTest::qWait(500);
      QVERIFY(!window.richEdit()->toPlainText().contains(QStringLiteral("Dentiste")));
      QVERIFY(window.holdsUnsavedNotes());
      return;
    }
    QTRY_VERIFY(window.richEdit()->toPlainText().contains(QStringLiteral("Dentiste")));
    QVERIFY(!window.holdsUnsavedNotes());
    QCOMPARE(window.richEdit()->textCursor().block().text().left(24),
             lineOfDay(window, 20).left(24));
    // Its next save replaces the file with no question.
    typeOnDay(window, 5, QStringLiteral("Courses"));
    window.lenregistrerClick();
    QCOMPARE(dialogs.unseen, QStringList{});
  }

  // A month file that cannot be read is said once, with its reason; the
  // fresh sheet stays.
  void refusedFileIsSaidOnce() {
    QVERIFY(QDir().mkpath(file()));  // a folder where the file should be
    DialogScript dialogs;
    Talmana window(environment());
    QCoreApplication::processEvents();
    moveMonthBar(window, 7);
    moveMonthBar(window, 6);
    QCoreApplication::processEvents();
    QCOMPARE(dialogs.shown, QStringList{"errorReport"});
    QVERIFY(dialogs.messages.value(0).contains(QStringLiteral("c'est un dossier")));
    QCOMPARE(window.richEdit()->document()->blockCount(), 34);
    QVERIFY(!window.holdsUnsavedNotes());
  }

  void keysChangeTheMonthAcrossTheYear_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("December to January")
        << QDate(2024, 12, 5) << int{Qt::Key_PageDown} << QDate(2025, 1, 1);
    QTest::newRow("January to December")
        << QDate(2025, 1, 20) << int{Qt::Key_PageUp} << QDate(2024, 12, 1);
    QTest::newRow("no month after December 2058")
        << QDate(2058, 12, 5) << int{Qt::Key_PageDown} << QDate(2058, 12, 1);
    QTest::newRow("no month before January 2008")
        << QDate(2008, 1, 5) << int{Qt::Key_PageUp} << QDate(2008, 1, 1);
  }
  void keysChangeTheMonthAcrossTheYear() {
    QFETCH(QDate, today);
    QFETCH(int, key);
    QFETCH(QDate, shown);
    DialogScript dialogs;
    Talmana window(environment(today));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.richEdit(), static_cast<Qt::Key>(key), Qt::ControlModifier);
    QCOMPARE(window.yearPosition(), shown.year());
    QCOMPARE(window.monthPosition(), shown.month());
    QVERIFY(window.richEdit()->document()->findBlockByNumber(3).text().contains(
        shown.toString(QStringLiteral("dd/MM/yyyy"))));
  }

  // Bold numbers and "avec des notes" follow the sheet as the user types.
  void gridMarksTheDaysWithNotes() {
    DialogScript dialogs;
    Talmana window(environment());
    QCOMPARE(boldDays(window), QList<QDate>{});
    typeOnDay(window, 14, QStringLiteral("Anniversaire"));
    QTextCursor cursor(window.richEdit()->document()->findBlockByNumber(2 + 20));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("\nCourses"));
    QCOMPARE(boldDays(window), (QList<QDate>{QDate(2024, 6, 14), QDate(2024, 6, 20)}));
    const QStringList descriptions = dayDescriptions(window);
    QCOMPARE(descriptions.value(13), QStringLiteral("vendredi 14 juin 2024, avec des notes"));
    QCOMPARE(descriptions.value(2), QStringLiteral("lundi 3 juin 2024, aujourd'hui"));
    QCOMPARE(descriptions.value(19), QStringLiteral("jeudi 20 juin 2024, avec des notes"));
    // Undone, the day is plain again.
    window.richEdit()->document()->undo();
    QCOMPARE(boldDays(window), (QList<QDate>{QDate(2024, 6, 14)}));
  }
};

DODURADA_UI_TEST_MAIN(MonthNotesTest)
#include "tst_month_notes.moc"
