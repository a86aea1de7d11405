// The ending signals as they reach the window: signals that arrive together
// are acted on once, by the strongest (a session manager sends SIGTERM and
// SIGHUP at once); a first SIGTERM while a question or any other dialog is
// open ends the program at once, the notes kept, with no question asked. A
// recovery that cannot be written is said once, at a pause, since an ending
// signal would then lose the notes.

#include <signal.h>

#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <vector>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/Recovery.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/dialogs/UnsavedNotesQuestion.hpp"
#include "ui/desktop/EndingSignals.hpp"

using namespace dodurada;
using namespace dodurada::testing;

Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(dodurada::EndingSignal)

namespace {

const QString kNote = QStringLiteral("appeler le plombier");

void typeNote(QTextEdit& view) {
  QTextCursor cursor(view.document()->findBlockByNumber(20));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(kNote);
}

}  // namespace

class EndingSignalsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString data_;
  std::vector<EndingSignal> heard_;

  Environment environment() const {
    return Environment{QDate(2024, 6, 10), QLocale(QLocale::French, QLocale::France),
                       root_.filePath(QStringLiteral("programme/")), data_};
  }
  QStringList recoveries() const {
    return QDir(recoveryFolder(data_)).entryList({QStringLiteral("*.rtf")}, QDir::Files);
  }

 private slots:
  void initTestCase() {
    watchEndingSignals(this, [this](EndingSignal signal) { heard_.push_back(signal); });
  }
  void init() {
    QDir(root_.filePath(QStringLiteral("data"))).removeRecursively();
    data_ = root_.filePath(QStringLiteral("data/"));
    QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("programme"))));
  }

  // Signals sent before the event loop reads any: one call, the strongest.
  void signalsReadTogetherActOnce_data() {
    QTest::addColumn<std::vector<int>>("numbers");
    QTest::addColumn<EndingSignal>("heard");
    QTest::newRow("SIGTERM") << std::vector<int>{SIGTERM} << EndingSignal::Terminate;
    QTest::newRow("SIGHUP") << std::vector<int>{SIGHUP} << EndingSignal::HangUp;
    QTest::newRow("SIGTERM, SIGHUP") << std::vector<int>{SIGTERM, SIGHUP} << EndingSignal::HangUp;
    QTest::newRow("SIGHUP, SIGTERM") << std::vector<int>{SIGHUP, SIGTERM} << EndingSignal::HangUp;
    QTest::newRow("SIGTERM twice") << std::vector<int>{SIGTERM, SIGTERM} << EndingSignal::HangUp;
  }
  void signalsReadTogetherActOnce() {
    QFETCH(std::vector<int>, numbers);
    QFETCH(EndingSignal, heard);
    heard_.clear();
    for (const int number : numbers) QCOMPARE(::raise(number), 0);
    QTRY_VERIFY(!heard_.empty());
    // Anything read later would come within a few turns of the loop.
    QTest::qWait(100);
    QCOMPARE(heard_.size(), std::size_t{1});
    QCOMPARE(heard_.front(), heard);
  }

  // A first SIGTERM while a dialog is open, whichever: no question over it,
  // the notes kept, the program ends.
  void firstTerminateWhileADialogIsOpenEndsAtOnce_data() {
    QTest::addColumn<bool>("unsavedQuestion");
    QTest::newRow("the unsaved notes' question") << true;
    QTest::newRow("another dialog") << false;
  }
  void firstTerminateWhileADialogIsOpenEndsAtOnce() {
    QFETCH(bool, unsavedQuestion);
    Talmana window(environment());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    typeNote(*window.richEdit());
    int questions = 0;
    bool signalled = false;
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() == QLatin1String(kUnsavedNotesQuestion)) ++questions;
      if (!signalled) {
        signalled = true;
        window.endingSignal(EndingSignal::Terminate);
      }
      return int{QMessageBox::Cancel};
    });
    if (unsavedQuestion) {
      // A month change asks first; the signal comes while it is open.
      window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(7);
    } else {
      QDialog other(&window);
      runModal(other);
    }
    setModalRunner(previous);
    QVERIFY(signalled);
    QCOMPARE(questions, unsavedQuestion ? 1 : 0);
    QCOMPARE(recoveries().size(), 1);
    QVERIFY(window.richEdit()->toPlainText().contains(kNote));
  }

  void recoveryThatCannotBeWrittenIsSaidOnce() {
    // A file where the recoveries' folder should be: nothing can be kept.
    QVERIFY(QDir().mkpath(data_));
    QFile blocker(recoveryFolder(data_));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DialogScript dialogs;
    Talmana window(environment());
    for (int pause = 0; pause < 3; ++pause) {
      typeNote(*window.richEdit());
      QTest::qWait(2500);  // the pause after which the recovery is written
    }
    QCOMPARE(dialogs.shown, QStringList{QStringLiteral("errorReport")});
    QVERIFY2(dialogs.messages.value(0).contains(
                 QStringLiteral("Les notes non enregistrées ne peuvent pas être gardées")),
             qPrintable(dialogs.messages.value(0)));
  }
};

DODURADA_UI_TEST_MAIN(EndingSignalsTest)
#include "tst_ending_signals.moc"
