// What a save puts on the disk: the new file is flushed before it replaces
// the old one (a flush that fails leaves the old file whole), and has the
// old file's mode, whatever the umask would give a new file.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <stdexcept>

#include "store/FileSystem.hpp"
#include "store/MonthFile.hpp"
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

}  // namespace

class SaveDiskTest : public QObject {
  Q_OBJECT

 private slots:
  // The disk says the new file is not written: nothing is replaced, and no
  // temporary file stays.
  void failedFlushReplacesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QVERIFY(writeFile(path, "{\\rtf1 hier}"));
    dodurada::fs::setFaultInjector(
        [](dodurada::fs::Step step) { return step == dodurada::fs::Step::SyncFile ? EIO : 0; });
    QString message;
    try {
      save(path, QStringLiteral("aujourd'hui"));
    } catch (const std::runtime_error& error) {
      message = QString::fromUtf8(error.what());
    }
    dodurada::fs::setFaultInjector({});
    QVERIFY2(message.startsWith(QStringLiteral("Impossible d'écrire le fichier ") + kFileName),
             qPrintable(message));
    QCOMPARE(readFile(path), QByteArray("{\\rtf1 hier}"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{kFileName});
  }

  // The month file's mode survives the save, bits the umask would drop too.
  void modeIsKept_data() {
    QTest::addColumn<int>("mode");
    QTest::newRow("0600") << 0600;
    QTest::newRow("0664 under umask 022") << 0664;
    QTest::newRow("0666 under umask 022") << 0666;
  }
  void modeIsKept() {
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QVERIFY(writeFile(path, "{\\rtf1 hier}"));
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
    const mode_t mask = ::umask(022);
    save(path, QStringLiteral("aujourd'hui"));
    ::umask(mask);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(mode));
  }
};

QTEST_MAIN(SaveDiskTest)
#include "tst_save_disk.moc"
