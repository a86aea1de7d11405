// The recoveries' folder: looking at files that are no recoveries leaves no
// lock file behind; the recovery file holds the newest notes asked, never
// older ones that waited.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "store/MonthFileLimits.hpp"
#include "store/Recovery.hpp"
#include "tests/TestFiles.hpp"

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

QStringList everything(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray recovery(const QByteArray& text) {
  return dodurada::recoveryBytes("{\\rtf1 " + text + "}", dodurada::RecoveryInfo{6, 2024, {}});
}

}  // namespace

class RecoveryFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // Files of the user's that are no recoveries, or too big to be: each
  // start looks at them, and no lock file piles up beside them.
  void noLockLeftBesideWhatIsNoRecovery() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Récupération"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + QStringLiteral("/lettre.rtf"), "{\\rtf1 une lettre}"));
    QFile big(folder + QStringLiteral("/gros.rtf"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.write(recovery("gros")) > 0);
    QVERIFY(big.resize(dodurada::kMaxMonthFileBytes + 1));
    big.close();
    const QStringList before = everything(folder);
    for (int start = 0; start < 3; ++start) {
      QCOMPARE(dodurada::leftRecoveries(folder).size(), std::size_t{0});
      QCOMPARE(everything(folder), before);
    }
  }

  // The origin a recovery keeps is the month file as it was read, often
  // several kilobytes: its recovery is still found, with those bytes whole.
  void recoveryOfALongOriginIsFound() {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Récupération"));
    QVERIFY(QDir().mkpath(folder));
    dodurada::RecoveryInfo info{6, 2024, {}};
    info.origin.bytes = "{\\rtf1 " + QByteArray(20000, 'x') + "}";
    QVERIFY(writeFile(folder + QStringLiteral("/copie.rtf"),
                      dodurada::recoveryBytes("{\\rtf1 Piscine}", info)));
    const std::vector<dodurada::LeftRecovery> left = dodurada::leftRecoveries(folder);
    QCOMPARE(left.size(), std::size_t{1});
    QCOMPARE(left.front().info().origin.bytes, info.origin.bytes);
  }

  // A sheet near the size limit: its recovery drops the origin's bytes,
  // keeps its fingerprint, and stays within what a load reads, so it is
  // offered. A small sheet keeps them.
  void recoveryNearTheLimitIsStillOffered_data() {
    QTest::addColumn<qsizetype>("sheetBytes");
    QTest::addColumn<bool>("originKept");
    QTest::newRow("a small sheet") << qsizetype{1000} << true;
    QTest::newRow("a sheet near the limit")
        << qsizetype{dodurada::kMaxMonthFileBytes - 100000} << false;
  }
  void recoveryNearTheLimitIsStillOffered() {
    QFETCH(qsizetype, sheetBytes);
    QFETCH(bool, originKept);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Récupération"));
    QVERIFY(QDir().mkpath(folder));
    dodurada::RecoveryInfo info{6, 2024, {}};
    info.origin.path = QStringLiteral("/notes/Dodurada_6_2024.rtf");
    info.origin.bytes = "{\\rtf1 " + QByteArray(2 * 1024 * 1024, 'x') + "}";
    info.origin.fingerprint = dodurada::monthFileFingerprint(info.origin.bytes);
    const QByteArray bytes =
        dodurada::recoveryBytes("{\\rtf1 " + QByteArray(sheetBytes, 'n') + "}", info);
    QVERIFY(bytes.size() <= dodurada::kMaxMonthFileBytes);
    QVERIFY(writeFile(folder + QStringLiteral("/copie.rtf"), bytes));
    const std::vector<dodurada::LeftRecovery> left = dodurada::leftRecoveries(folder);
    QCOMPARE(left.size(), std::size_t{1});
    QCOMPARE(left.front().info().origin.fingerprint, info.origin.fingerprint);
    QCOMPARE(left.front().info().origin.bytes.isEmpty(), !originKept);
  }

  // A recovery written now holds these notes, even when an older write was
  // still waiting for the thread: that one is dropped, never written after.
  void writeNowIsNeverUndoneByAnOlderWrite() {
    QTemporaryDir dir;
    dodurada::RecoveryFile file(dir.filePath(QStringLiteral("Récupération")));
    for (int round = 0; round < 200; ++round) {
      const QByteArray older = recovery("ancienne " + QByteArray::number(round));
      const QByteArray newer = recovery("nouvelle " + QByteArray::number(round));
      file.write(older);
      QVERIFY(!file.writeNow(newer).has_value());
      file.wait();
      QCOMPARE(readFile(file.path()), newer);
    }
  }
};

QTEST_MAIN(RecoveryFilesTest)
#include "tst_recovery_files.moc"
