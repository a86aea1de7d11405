// Notes typed but not saved are kept in a recovery while the program runs,
// and offered back at the next start: the recovery follows the sheet (gone
// once nothing is unsaved), survives the session's end without a question,
// comes back with its month and its origin, and a running copy's is never
// offered. One question at a time: an ending signal while one is open ends
// the program with the notes kept.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <memory>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/Recovery.hpp"
#include "ui/dialogs/RecoveryQuestion.hpp"
#include "ui/dialogs/UnsavedNotesQuestion.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

const QString kNote = QStringLiteral("appeler le plombier");

void typeNote(QTextEdit& view) { typeAfterLine(&view, 20, kNote); }
bool holdsNote(const Talmana& window) { return holdsText(*window.richEdit(), kNote); }

// Answers the questions of a start: the recovery's with `recoveryAnswer`,
// the others as DialogScript does; remembers the recovery questions' texts.
class RecoveryScript {
 public:
  explicit RecoveryScript(int recoveryAnswer)
      : previous_(setModalRunner([this, recoveryAnswer](QDialog& dialog) {
          auto* box = qobject_cast<QMessageBox*>(&dialog);
          if (box != nullptr && box->objectName() == QLatin1String(kRecoveryQuestion)) {
            asked << box->text() + QLatin1Char('|') + box->informativeText();
            return recoveryAnswer;
          }
          if (box != nullptr && box->objectName() == QLatin1String(kUnsavedNotesQuestion)) {
            ++unsavedQuestions;
            return int{QMessageBox::Cancel};
          }
          return int{QDialog::Rejected};
        })) {}
  ~RecoveryScript() { setModalRunner(std::move(previous_)); }
  RecoveryScript(const RecoveryScript&) = delete;
  RecoveryScript& operator=(const RecoveryScript&) = delete;

  QStringList asked;
  int unsavedQuestions = 0;

 private:
  ModalRunner previous_;
};

}  // namespace

class RecoveryTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  QString data_;

  Environment environment(QDate today = QDate(2024, 6, 10)) const {
    return frenchEnvironment(today, program_, data_);
  }
  QStringList recoveries() const {
    return QDir(recoveryFolder(data_)).entryList({QStringLiteral("*.rtf")}, QDir::Files);
  }

 private slots:
  void init() {
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/programme/"));
    data_ = root_.filePath(QStringLiteral("case/data/"));
    QVERIFY(QDir().mkpath(program_));
  }

  // Once nothing is unsaved, the recovery goes.
  void recoveryGoesWhenNothingIsUnsaved_data() {
    QTest::addColumn<QString>("then");
    QTest::newRow("saved") << "save";
    QTest::newRow("undone") << "undo";
    QTest::newRow("Ne pas enregistrer") << "discard";
  }
  void recoveryGoesWhenNothingIsUnsaved() {
    QFETCH(QString, then);
    DialogScript dialogs;
    Talmana window(environment());
    QVERIFY(recoveries().isEmpty());  // nothing is made before a note
    typeNote(*window.richEdit());
    QVERIFY(window.writeRecoveryNow());
    QCOMPARE(recoveries().size(), 1);
    if (then == "save") window.lenregistrerClick();
    if (then == "undo") window.richEdit()->document()->undo();
    if (then == "discard") window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(7);
    QTRY_VERIFY(recoveries().isEmpty());
  }

  // Nobody at the screen when the session ends: nothing is asked, the notes
  // are kept, and the next start offers them back on their month, as unsaved
  // changes with the origin they had.
  void sessionEndWithoutQuestionsKeepsTheNotes() {
    {
      DialogScript dialogs;
      Talmana window(environment());
      window.lirelemoisClick();  // no file: the sheet comes from none
      typeNote(*window.richEdit());
      QVERIFY(window.mayEndSession([] { return false; }));
      QCOMPARE(dialogs.questions, QStringList{});
      QCOMPARE(recoveries().size(), 1);
    }
    RecoveryScript script(QMessageBox::Yes);
    Talmana next(environment(QDate(2024, 3, 2)));
    next.offerRecoveries();
    QCOMPARE(script.asked.size(), 1);
    QVERIFY2(script.asked[0].startsWith(QStringLiteral(
                 "Des notes de juin 2024 n'avaient pas été enregistrées quand Dodurada s'est "
                 "arrêté le ")),
             qPrintable(script.asked[0]));
    QVERIFY(script.asked[0].endsWith(QStringLiteral("|Voulez-vous les récupérer ?")));
    QVERIFY(holdsNote(next));
    QVERIFY(next.holdsUnsavedNotes());
    QCOMPARE(next.monthPosition(), 6);
    QCOMPARE(next.yearPosition(), 2024);
    QCOMPARE(next.findChild<QLabel*>(QStringLiteral("lesmois"))->text(), QStringLiteral("6"));
    QCOMPARE(sheetLines(*next.richEdit()).value(1), header(QStringLiteral("Juin"), 2024));
    QVERIFY(!next.sheetOrigin().isSet());
    // Taken over: the new copy's own recovery, not the old one's.
    QTRY_COMPARE(recoveries().size(), 1);
  }

  // Récupérer, Plus tard (also Escape) and Supprimer.
  void answersToTheRecoveryQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("recovered");
    QTest::addColumn<bool>("offeredAgain");
    QTest::newRow("Récupérer") << int{QMessageBox::Yes} << true << false;
    QTest::newRow("Plus tard") << int{QMessageBox::Ignore} << false << true;
    QTest::newRow("Supprimer") << int{QMessageBox::Discard} << false << false;
  }
  void answersToTheRecoveryQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, recovered);
    QFETCH(bool, offeredAgain);
    {
      DialogScript dialogs;
      Talmana window(environment());
      typeNote(*window.richEdit());
      QVERIFY(window.writeRecoveryNow());
    }
    {
      RecoveryScript script(answer);
      Talmana next(environment());
      next.offerRecoveries();
      QCOMPARE(script.asked.size(), 1);
      QCOMPARE(holdsNote(next), recovered);
      QCOMPARE(next.holdsUnsavedNotes(), recovered);
      if (recovered) QVERIFY(next.writeRecoveryNow());
    }
    RecoveryScript later(QMessageBox::Ignore);
    Talmana third(environment());
    third.offerRecoveries();
    // Récupérer made the notes the next copy's, kept again when it ended.
    QCOMPARE(later.asked.size(), offeredAgain || recovered ? 1 : 0);
  }

  // A recovery being offered is held: a copy starting meanwhile does not
  // offer it too; once let go, it is offered again.
  void recoveryOfferedIsHeldMeanwhile() {
    {
      DialogScript dialogs;
      Talmana window(environment());
      typeNote(*window.richEdit());
      QVERIFY(window.writeRecoveryNow());
    }
    std::vector<LeftRecovery> offered = leftRecoveries(recoveryFolder(data_));
    QCOMPARE(offered.size(), std::size_t{1});
    QCOMPARE(offered[0].info().month, 6);
    QCOMPARE(leftRecoveries(recoveryFolder(data_)).size(), std::size_t{0});
    offered.clear();
    QCOMPARE(leftRecoveries(recoveryFolder(data_)).size(), std::size_t{1});
  }

  // A copy still running keeps its recovery to itself.
  void runningCopysRecoveryIsNotOffered() {
    DialogScript dialogs;
    Talmana running(environment());
    typeNote(*running.richEdit());
    QVERIFY(running.writeRecoveryNow());
    RecoveryScript script(QMessageBox::Yes);
    Talmana starting(environment());
    starting.offerRecoveries();
    QCOMPARE(script.asked, QStringList{});
    QVERIFY(!holdsNote(starting));
  }

  // Ne pas enregistrer at the session's end leaves nothing to ask at the close.
  void sessionEndDiscardLeavesNothingToAsk() {
    DialogScript dialogs;
    Talmana window(environment());
    typeNote(*window.richEdit());
    QVERIFY(window.writeRecoveryNow());
    QCOMPARE(recoveries().size(), 1);  // there is something to leave behind
    QVERIFY(window.mayEndSession([] { return true; }));
    QCOMPARE(dialogs.questions.size(), 1);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.close();
    QCOMPARE(dialogs.questions.size(), 1);
    QTRY_VERIFY(recoveries().isEmpty());
  }

  // SIGTERM opens the question; another SIGTERM while it is open asks
  // nothing more: the notes are kept and the program ends.
  void secondTerminateWhileAskingEndsWithTheNotesKept() {
    Talmana window(environment());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typeNote(*window.richEdit());
    int questions = 0;
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() == QLatin1String(kUnsavedNotesQuestion)) {
        ++questions;
        window.endingSignal(EndingSignal::Terminate);
      }
      return int{QMessageBox::Cancel};
    });
    window.endingSignal(EndingSignal::Terminate);
    setModalRunner(previous);
    QCOMPARE(questions, 1);
    QCOMPARE(recoveries().size(), 1);
    QVERIFY(holdsNote(window));
  }
};

DODURADA_UI_TEST_MAIN(RecoveryTest)
#include "tst_recovery.moc"
