// A note both computers changed differently: the join keeps both texts, and
// both stay marked, each saying whose it is, across a save, a restart, a
// month change and a reload, until the user settles them with the bar above
// the sheet, or by editing either text; each settling one undo step. A word
// processor's save drops the record: both texts then stay as two notes.

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/NoteConflicts.hpp"
#include "tests/TestFiles.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/dialogs/ConflictCopyQuestion.hpp"
#include "ui/widgets/MonthGrid.hpp"

using namespace dodurada;
using namespace dodurada::testing;

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

const QString kFile = QStringLiteral("Dodurada_6_2024.rtf");
const QString kCopy = QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf");
const QString kMine = QStringLiteral("Dentiste 14h30");
const QString kTheirs = QStringLiteral("Dentiste 15h30");

// The texts the sheet marks, in order.
QStringList markedTexts(const Talmana& window) {
  const QString text = window.richEdit()->document()->toPlainText();
  QStringList marked;
  for (const auto& [start, end] : window.conflictMarks()) {
    marked << text.mid(start, end - start).trimmed();
  }
  return marked;
}

void placeCaretIn(Talmana& window, const QString& text) {
  QTextCursor cursor = window.richEdit()->document()->find(text);
  QVERIFY(!cursor.isNull());
  cursor.setPosition(cursor.selectionStart() + 2);
  window.richEdit()->setTextCursor(cursor);
}

QString whoseAt(const Talmana& window, const QString& text) {
  const QTextCursor cursor = window.richEdit()->document()->find(text);
  return window.conflictTextAt(cursor.selectionStart() + 1);
}

}  // namespace

class NoteConflictsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;

  Environment environment() const {
    return Environment{QDate(2024, 6, 10), QLocale(QLocale::French, QLocale::France), program_};
  }

  // June's file holds "Dentiste 14h" on the 3rd; the other computer made it
  // "Dentiste 15h30" (its save left as a conflict copy, written on 12 June
  // at 10:42), and `here` made it "Dentiste 14h30", then joined the copy.
  void joinConflictingCopy(Talmana& here) {
    QTextCursor edit = here.richEdit()->document()->find(QStringLiteral("14h"));
    edit.insertText(QStringLiteral("14h30"));
    const QByteArray common = readFile(program_ + kFile);
    {
      Talmana there(environment());
      QTextCursor cursor = there.richEdit()->document()->find(QStringLiteral("14h"));
      cursor.insertText(QStringLiteral("15h30"));
      click(there, "lenregistrer");
      there.richEdit()->document()->setModified(false);
    }
    QFile::remove(program_ + kCopy);
    QVERIFY(QFile::rename(program_ + kFile, program_ + kCopy));
    QVERIFY(writeFile(program_ + kFile, common));
    QFile written(program_ + kCopy);
    QVERIFY(written.open(QIODevice::ReadWrite));
    QVERIFY(written.setFileTime(QDateTime(QDate(2024, 6, 12), QTime(10, 42)),
                                QFileDevice::FileModificationTime));
    written.close();
    const ModalRunner previous = setModalRunner([](QDialog& dialog) {
      return dialog.objectName() == QLatin1String(kConflictCopyQuestion) ? int{QMessageBox::Apply}
                                                                         : int{QMessageBox::Ok};
    });
    here.offerConflictCopies();
    setModalRunner(previous);
  }

 private slots:
  void initTestCase() { setThisComputer(QStringLiteral("ordinateur-B")); }

  void init() {
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/programme/"));
    QVERIFY(QDir().mkpath(program_));
    DialogScript dialogs;
    Talmana first(environment());
    QTextCursor cursor(first.richEdit()->document()->findBlockByNumber(2 + 3));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral(" Dentiste 14h"));
    click(first, "lenregistrer");
  }

  // Both texts marked, each saying whose it is; the bar counts the conflict
  // and the grid signs its day. Saved, the program started again, the month
  // left and shown again, the file read again: still so.
  void bothTextsStayMarkedUntilSettled() {
    DialogScript dialogs;
    const QStringList both{kMine, kTheirs};
    const QString theirs = QStringLiteral("Texte de l'autre ordinateur, 12 juin 10:42");
    const auto check = [&](Talmana& window, const char* when) {
      QVERIFY2(markedTexts(window) == both, when);
      QCOMPARE(whoseAt(window, kMine), QStringLiteral("Votre texte"));
      QCOMPARE(whoseAt(window, kTheirs), theirs);
      auto* bar = window.findChild<QWidget*>(QStringLiteral("conflictBar"));
      QVERIFY(bar != nullptr && bar->isVisibleTo(&window));
      QVERIFY(window.findChild<QLabel*>(QStringLiteral("conflictCount"))
                  ->text()
                  .startsWith(QStringLiteral("1 note modifiée des deux côtés.")));
      QVERIFY(window.findChild<MonthGrid*>(QStringLiteral("Calendar1"))
                  ->holdsConflicts(QDate(2024, 6, 3)));
    };
    {
      Talmana window(environment());
      joinConflictingCopy(window);
      check(window, "joined");
      click(window, "lenregistrer");
      check(window, "saved");
      QVERIFY(readFile(program_ + kFile).contains("{\\*\\doduradaconflicts "));
      moveMonthBar(window, 7);
      QVERIFY(markedTexts(window).isEmpty());
      QVERIFY(!window.findChild<QWidget*>(QStringLiteral("conflictBar"))->isVisibleTo(&window));
      moveMonthBar(window, 6);
      check(window, "month shown again");
      click(window, "lirelemois");
      check(window, "read again");
    }
    Talmana restarted(environment());
    check(restarted, "restarted");
    // The other computer: its own text is the one the sheet had second.
    setThisComputer(QString());
    QCOMPARE(whoseAt(restarted, kMine).left(27), QStringLiteral("Texte de l'autre ordinateur"));
    setThisComputer(QStringLiteral("ordinateur-B"));
  }

  // Each way of settling, one undo step: the marks go, the texts as asked;
  // an undo brings both texts and their marks back. The save writes no
  // record then.
  void settlingIsOneUndoStep_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("left");
    QTest::newRow("Garder celui-ci") << QStringLiteral("garderCeluiCi") << QStringList{kMine};
    QTest::newRow("Garder l'autre") << QStringLiteral("garderAutre") << QStringList{kTheirs};
    QTest::newRow("Garder les deux")
        << QStringLiteral("garderLesDeux") << QStringList{kMine, kTheirs};
    QTest::newRow("edited") << QString() << QStringList{QStringLiteral("Dentiste 14h45"), kTheirs};
  }
  void settlingIsOneUndoStep() {
    QFETCH(QString, how);
    QFETCH(QStringList, left);
    DialogScript dialogs;
    Talmana window(environment());
    joinConflictingCopy(window);
    QCOMPARE(markedTexts(window), (QStringList{kMine, kTheirs}));
    placeCaretIn(window, kMine);
    if (how.isEmpty()) {
      QTextCursor cursor = window.richEdit()->document()->find(QStringLiteral("14h30"));
      cursor.insertText(QStringLiteral("14h45"));
    } else {
      auto* button = window.findChild<QPushButton*>(how);
      QVERIFY(button != nullptr && button->isEnabled());
      QVERIFY(!button->accessibleName().isEmpty());
      button->click();
    }
    QVERIFY(markedTexts(window).isEmpty());
    QVERIFY(!window.findChild<QWidget*>(QStringLiteral("conflictBar"))->isVisibleTo(&window));
    for (const QString& text : {kMine, kTheirs, QStringLiteral("Dentiste 14h45")}) {
      QCOMPARE(holdsText(*window.richEdit(), text), left.contains(text));
    }
    window.richEdit()->document()->undo();
    QCOMPARE(markedTexts(window), (QStringList{kMine, kTheirs}));
    window.richEdit()->document()->redo();
    QVERIFY(markedTexts(window).isEmpty());
    click(window, "lenregistrer");
    QVERIFY(!readFile(program_ + kFile).contains("doduradaconflicts"));
    Talmana restarted(environment());
    QVERIFY(markedTexts(restarted).isEmpty());
  }

  // "Suivant" takes the caret to the conflict's first text, from anywhere.
  void nextGoesToTheConflict() {
    DialogScript dialogs;
    Talmana window(environment());
    joinConflictingCopy(window);
    window.richEdit()->moveCursor(QTextCursor::End);
    auto* keep = window.findChild<QPushButton*>(QStringLiteral("garderCeluiCi"));
    QVERIFY(!keep->isEnabled());
    window.findChild<QPushButton*>(QStringLiteral("conflitSuivant"))->click();
    QCOMPARE(window.conflictTextAt(window.richEdit()->textCursor().position()),
             QStringLiteral("Votre texte"));
    QVERIFY(keep->isEnabled());
  }

  // A word processor's save drops the record: both texts stay, unmarked;
  // a file of an older program, without it, loads as before.
  void fileWithoutTheRecordShowsBothTexts() {
    DialogScript dialogs;
    {
      Talmana window(environment());
      joinConflictingCopy(window);
      click(window, "lenregistrer");
    }
    QByteArray bytes = readFile(program_ + kFile);
    const qsizetype start = bytes.indexOf("{\\*\\doduradaconflicts");
    QVERIFY(start > 0);
    bytes.remove(start, bytes.indexOf('}', start) + 1 - start);
    QVERIFY(writeFile(program_ + kFile, bytes));
    Talmana window(environment());
    QVERIFY(holdsText(*window.richEdit(), kMine));
    QVERIFY(holdsText(*window.richEdit(), kTheirs));
    QVERIFY(markedTexts(window).isEmpty());
  }
};

DODURADA_UI_TEST_MAIN(NoteConflictsTest)
#include "tst_note_conflicts.moc"
