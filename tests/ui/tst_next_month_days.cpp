// June's sheet ends with 1 July: a note typed there is July's. Saved from
// June, July's sheet shows it on the 1st, its grid marks the day, and a
// search result opens July; July's own note of the 1st shows on June's last
// line, and each month's file keeps the note once.

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/MonthFile.hpp"
#include "tests/TestFiles.hpp"
#include "ui/dialogs/NoteSearchWindow.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// The line of the sheet's day `day` (1 … 31 from the month's 1st) is block 2 + day.
QTextBlock lineOfDay(const Talmana& window, int day) {
  return window.richEdit()->document()->findBlockByNumber(2 + day);
}

void typeOnDay(Talmana& window, int day, const QString& text) {
  QTextCursor cursor(lineOfDay(window, day));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(text);
}

}  // namespace

class SharedDaysWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString program_;

  Environment environment() const { return frenchEnvironment(QDate(2026, 6, 10), program_); }
  QString file(int month) const {
    return program_ + QStringLiteral("Dodurada_%1_2026.rtf").arg(month);
  }

 private slots:
  void init() {
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/"));
    QVERIFY(QDir().mkpath(program_));
  }

  void noteOnJunesLastLineIsJulys() {
    DialogScript dialogs;
    Talmana window(environment());
    QVERIFY(lineOfDay(window, 31).text().contains(QStringLiteral("01/07/2026")));
    typeOnDay(window, 31, QStringLiteral("Départ en vacances"));
    window.lenregistrerClick();
    QCOMPARE(dialogs.unseen, QStringList{});
    // Kept once, in July's file.
    QVERIFY(test::readFile(file(7)).contains("vacances"));
    QVERIFY(!test::readFile(file(6)).contains("vacances"));

    moveMonthBar(window, 7);
    QVERIFY(lineOfDay(window, 1).text().endsWith(QStringLiteral("Départ en vacances")));
    QVERIFY(!window.holdsUnsavedNotes());
    QCOMPARE(boldDays(window), QList<QDate>{QDate(2026, 7, 1)});

    // Typed on July's own 1st and saved: June's last line shows it.
    typeOnDay(window, 1, QStringLiteral(", valises"));
    window.lenregistrerClick();
    moveMonthBar(window, 6);
    QVERIFY(lineOfDay(window, 31).text().endsWith(QStringLiteral("Départ en vacances, valises")));
    QVERIFY(!window.holdsUnsavedNotes());
    QCOMPARE(window.richEdit()->toPlainText().count(QStringLiteral("valises")), 1);
    // June's save keeps it in July, once.
    typeOnDay(window, 2, QStringLiteral("Dentiste"));
    window.lenregistrerClick();
    QCOMPARE(dialogs.unseen, QStringList{});
    QCOMPARE(test::readFile(file(7)).count("valises"), 1);
    QVERIFY(!test::readFile(file(6)).contains("valises"));
  }

  // A June file saved before the notes went to their month, with a note on
  // its "01/07" line: July shows it, and a search result opens July on it.
  void oldJuneFileShowsInJulyAndItsSearchOpensJuly() {
    DialogScript dialogs;
    {
      Talmana june(environment());
      typeOnDay(june, 31, QStringLiteral("Départ en vacances"));
      saveMonthFile(*june.richEdit()->document(), file(6));
      june.richEdit()->document()->setModified(false);
    }
    Talmana window(environment());
    QVERIFY(lineOfDay(window, 31).text().endsWith(QStringLiteral("Départ en vacances")));
    moveMonthBar(window, 7);
    QVERIFY(lineOfDay(window, 1).text().endsWith(QStringLiteral("Départ en vacances")));
    QVERIFY(!window.holdsUnsavedNotes());
    QCOMPARE(boldDays(window), QList<QDate>{QDate(2026, 7, 1)});

    moveMonthBar(window, 5);
    window.findChild<QAction*>(QStringLiteral("RechercherDansLesNotes"))->trigger();
    auto* search = window.findChild<NoteSearchWindow*>(QLatin1String(kNoteSearchWindow));
    search->findChild<QLineEdit*>(QLatin1String(kNoteSearchField))
        ->setText(QStringLiteral("vacances"));
    QVERIFY(QTest::qWaitFor([&] { return !search->searching(); }, 5000));
    auto* list = search->findChild<QListWidget*>(QLatin1String(kNoteSearchResults));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(),
             QStringLiteral("mercredi 1er juillet 2026 — Départ en vacances"));
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(window.monthPosition(), 7);
    const QTextCursor caret = window.richEdit()->textCursor();
    QCOMPARE(caret.block().blockNumber(), 2 + 1);
    // The words found, selected.
    QCOMPARE(caret.selectedText(), QStringLiteral("vacances"));

    // July's save takes it over; June still shows it, once.
    window.lenregistrerClick();
    QVERIFY(test::readFile(file(7)).contains("vacances"));
    QVERIFY(!test::readFile(file(6)).contains("vacances"));
    moveMonthBar(window, 6);
    QCOMPARE(window.richEdit()->toPlainText().count(QStringLiteral("vacances")), 1);
  }
};

DODURADA_UI_TEST_MAIN(SharedDaysWindowTest)
#include "tst_next_month_days.moc"
