// When the recovery of unsaved notes is written: 2 s after the user pauses,
// and at least every 10 s while typing goes on. The window's two timers stand
// for the clock: the test reads their settings, holds them or fires them
// itself, so that it waits 1.5 s at most, not the 2 or 10.

#include <QDir>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/Recovery.hpp"

using namespace dodurada;
using namespace dodurada::testing;

class RecoveryPauseTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  const QString data_ = root_.filePath(QStringLiteral("data/"));

  Environment environment() const {
    return frenchEnvironment(QDate(2024, 6, 10), root_.filePath(QStringLiteral("programme/")),
                             data_);
  }
  QStringList recoveries() const {
    return QDir(recoveryFolder(data_)).entryList({QStringLiteral("*.rtf")}, QDir::Files);
  }

 private slots:
  void init() { QDir(data_).removeRecursively(); }

  // Each key starts the pause again; the longest wait runs from the first
  // unsaved key and is not put off by the next ones.
  void pauseRestartsWithEachKeyTheLongestWaitDoesNot() {
    DialogScript dialogs;
    Talmana window(environment());
    auto* pause = window.findChild<QTimer*>(QStringLiteral("recoveryPause"));
    auto* longest = window.findChild<QTimer*>(QStringLiteral("recoveryDeadline"));
    QVERIFY(pause != nullptr && longest != nullptr);
    QCOMPARE(pause->interval(), 2000);
    QCOMPARE(longest->interval(), 10000);
    QVERIFY(pause->isSingleShot() && longest->isSingleShot());
    QVERIFY(!pause->isActive() && !longest->isActive());  // nothing typed yet

    typeAfterLine(window.richEdit(), 20, QStringLiteral("appeler"));
    QVERIFY(pause->isActive() && longest->isActive());
    const int longestLeft = longest->remainingTime();
    // The clock held still: the pause does not end while the test waits.
    pause->stop();
    QTest::qWait(1500);
    typeAfterLine(window.richEdit(), 20, QStringLiteral(" le plombier"));
    QVERIFY2(pause->isActive(), "the next key did not start the pause again");
    // Started again, it would have about 10 s left (a coarse timer may be 5 %
    // off either way); it has 1.5 s less than after the first key.
    QVERIFY2(longest->remainingTime() < longestLeft - 1000, "the longest wait started again");
    QVERIFY(recoveries().isEmpty());
  }

  // Either timer, when it fires, writes the notes and stops the other.
  void eitherTimerWritesTheRecovery_data() {
    QTest::addColumn<QString>("fired");
    QTest::newRow("the pause") << "recoveryPause";
    QTest::newRow("the longest wait") << "recoveryDeadline";
  }
  void eitherTimerWritesTheRecovery() {
    QFETCH(QString, fired);
    DialogScript dialogs;
    Talmana window(environment());
    typeAfterLine(window.richEdit(), 20, QStringLiteral("appeler le plombier"));
    QVERIFY(recoveries().isEmpty());
    auto* timer = window.findChild<QTimer*>(fired);
    QVERIFY(timer != nullptr);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));
    QTRY_COMPARE(recoveries().size(), 1);
    for (auto* other :
         window.findChildren<QTimer*>(QRegularExpression(QStringLiteral("^recovery")))) {
      QVERIFY2(!other->isActive(), qPrintable(other->objectName()));
    }
  }
};

DODURADA_UI_TEST_MAIN(RecoveryPauseTest)
#include "tst_recovery_pause.moc"
