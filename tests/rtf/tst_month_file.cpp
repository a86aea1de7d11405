// Saving and loading month files: whole files or none, and a failed load that
// leaves the document as it was.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>
#include <csignal>
#include <optional>
#include <stdexcept>

#include "SheetFixture.hpp"
#include "rtf/MonthFile.hpp"

using dodurada::test::blockTexts;

namespace {

const QString kFileName = QStringLiteral("Dodurada_5_2024.rtf");

// A file that cannot be opened reads as empty, so a comparison with non-empty contents fails.
QByteArray contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from this helper alone: a failure here is recorded, but the calling
// test runs on.
void writeFile(const QString& path, const QByteArray& data) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(data), data.size());
}

// While alive, files may not grow beyond `bytes`: writing more fails as on a
// full disk (root ignores permissions, not this limit).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // The default action of SIGXFSZ ends the process. With the signal ignored before the limit is
    // set, an oversized write returns an error that the code under test can handle.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    // Starting from the saved limits keeps the hard limit as it was. Only the soft one is lowered,
    // and a process without privileges may raise that again up to the hard limit.
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the old signal handling returns, so no write meets the low
    // limit with the signal active.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  // A copy would restore the limit and the signal a second time, at the end of its own life.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace

// Saves and loads through real files in a temporary folder that each test makes for itself. The
// failure tests put the path in a bad state, make the call, then check both the reported failure
// and what must have stayed the same.
class MonthFileTest : public QObject {
  Q_OBJECT

 private slots:
  void savesAndLoadsBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QTextDocument sheet;
    dodurada::test::writeMaySheet(sheet);
    dodurada::saveMonthFile(sheet, path);

    QTextDocument loaded;
    // The text already there has to disappear: a load replaces the document's content and does not
    // add to it.
    loaded.setPlainText(QStringLiteral("autre chose"));
    QVERIFY(dodurada::loadMonthFile(path, loaded));
    QCOMPARE(blockTexts(loaded), blockTexts(sheet));
    // Block 7 is kFirstDayBlock + 4, the line of 5 May 2024, a Sunday. Its red shows that colours
    // survive as well as text.
    QCOMPARE(loaded.findBlockByNumber(7).charFormat().foreground().color(), QColor(255, 0, 0));
  }

  void saveReplacesTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    writeFile(path, "ancien contenu");
    QTextDocument document;
    document.setPlainText(QStringLiteral("nouveau"));
    dodurada::saveMonthFile(document, path);
    QVERIFY(contents(path).startsWith("{\\rtf1"));
    // The folder must list this one file, so a save may not leave a temporary or backup file
    // beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kFileName});
  }

  void failedSaveLeavesTheOldFile_data() {
    QTest::addColumn<QString>("situation");
    // The message is just the beginning of the expected text, since the system's reason after it
    // can vary. The first two rows fail on creating the file, the third on writing it.
    QTest::addColumn<QString>("message");
    QTest::newRow("folder is a file") << "folder is a file"
                                      << "Impossible de créer le fichier Dodurada_5_2024.rtf : ";
    QTest::newRow("name is a folder") << "name is a folder"
                                      << "Impossible de créer le fichier Dodurada_5_2024.rtf : ";
    QTest::newRow("disk full") << "disk full"
                               << "Impossible d'écrire le fichier Dodurada_5_2024.rtf : ";
  }
  void failedSaveLeavesTheOldFile() {
    QFETCH(QString, situation);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(kFileName);
    const QByteArray old("{\\rtf1 ancien mois}");
    if (situation == QLatin1String("folder is a file")) {
      writeFile(dir.filePath(QStringLiteral("dossier")), old);
      // The path goes through a regular file as if it were a folder, so nothing can be created
      // there.
      path = dir.filePath(QStringLiteral("dossier/") + kFileName);
    } else if (situation == QLatin1String("name is a folder")) {
      QVERIFY(QDir(dir.path()).mkdir(kFileName));
    } else {
      writeFile(path, old);
    }
    QTextDocument sheet;
    dodurada::test::writeMaySheet(sheet);

    QString what;
    {
      // The optional lets one block serve the three situations. The limit ends with the block,
      // before the checks below, so it cannot affect the test's own output.
      std::optional<FileSizeLimit> limit;
      // The old content is 19 bytes, so files stop at 119 bytes, far too few for a sheet with a
      // line for each day of May.
      if (situation == QLatin1String("disk full")) limit.emplace(old.size() + 100);
      try {
        dodurada::saveMonthFile(sheet, path);
      } catch (const std::runtime_error& error) {
        what = QString::fromUtf8(error.what());
      }
    }
    QVERIFY2(what.startsWith(message), qPrintable(what));
    QVERIFY(what.size() > message.size());  // the system's reason follows
    if (situation == QLatin1String("folder is a file")) {
      QCOMPARE(contents(dir.filePath(QStringLiteral("dossier"))), old);
    } else if (situation == QLatin1String("name is a folder")) {
      QVERIFY(QFileInfo(path).isDir());
    } else {
      // The old month must be intact byte for byte, although the new one had begun to be written.
      QCOMPARE(contents(path), old);
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
  }

  void loadsEveryFixture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("LibreOffice") << "rtf/libreoffice-writer.rtf"
                                 << "Mai 2024";
    QTest::newRow("AbiWord") << "rtf/abiword.rtf"
                             << "Mai 2024";
    QTest::newRow("pandoc") << "rtf/pandoc.rtf"
                            << "Notes de mai";
    QTest::newRow("WordPad") << "rtf/wordpad-style.rtf"
                             << "Dimanche  05/05/2024:";
    // This fixture begins with a line of 72 spaces, which the load must neither trim nor collapse.
    QTest::newRow("older rich edit") << "rtf/older-richedit-style.rtf" << QString(72, u' ');
    QTest::newRow("Windows-1252 text") << "text/plain-cp1252.txt"
                                       << "Mai         2024";
    QTest::newRow("UTF-8 text") << "text/plain-utf8.txt"
                                << "Mai         2024";
    QTest::newRow("UTF-8 text with mark") << "text/plain-utf8-bom.txt"
                                          << "Mai         2024";
  }
  void loadsEveryFixture() {
    QFETCH(QString, file);
    QFETCH(QString, firstLine);
    QTextDocument document;
    // DODURADA_TEST_DATA has to be a string literal, since it is joined to "/" at compile time.
    QVERIFY(dodurada::loadMonthFile(QStringLiteral(DODURADA_TEST_DATA "/") + file, document));
    QCOMPARE(document.begin().text(), firstLine);
  }

  void loadsUpToTheParagraphLimit_data() {
    QTest::addColumn<QByteArray>("data");
    // Each paragraph ends with \par, the last one too, and the count must still be exactly the
    // limit: the final mark may not add an empty paragraph. The text row asks the same of its last
    // line break.
    QTest::newRow("RTF") << "{\\rtf1 " +
                                QByteArray("x\\par ").repeated(dodurada::kMaxMonthFileParagraphs) +
                                "}";
    QTest::newRow("text") << QByteArray("x\n").repeated(dodurada::kMaxMonthFileParagraphs);
  }
  void loadsUpToTheParagraphLimit() {
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    writeFile(dir.filePath(kFileName), data);
    QTextDocument document;
    QVERIFY(dodurada::loadMonthFile(dir.filePath(kFileName), document));
    QCOMPARE(document.blockCount(), dodurada::kMaxMonthFileParagraphs);
  }

  void failedLoadLeavesTheDocument_data() {
    QTest::addColumn<QString>("situation");
    // This situation has no branch in the test, so the path is simply never created.
    QTest::newRow("missing file") << "missing file";
    QTest::newRow("folder") << "folder";
    QTest::newRow("larger than the limit") << "larger than the limit";
    QTest::newRow("binary data") << "binary data";
    QTest::newRow("RTF with too many paragraphs") << "RTF with too many paragraphs";
    QTest::newRow("text with too many lines") << "text with too many lines";
    QTest::newRow("device") << "device";
    QTest::newRow("named pipe") << "named pipe";
  }
  void failedLoadLeavesTheDocument() {
    QFETCH(QString, situation);
    QTemporaryDir dir;
    QString path = dir.filePath(kFileName);
    if (situation == QLatin1String("folder")) {
      QVERIFY(QDir(dir.path()).mkdir(kFileName));
    } else if (situation == QLatin1String("larger than the limit")) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write("{\\rtf1 ") == 7);
      // The file starts like RTF and is one byte over the limit; the part added by resize reads as
      // zeros.
      QVERIFY(file.resize(dodurada::kMaxMonthFileBytes + 1));  // sparse: costs no disk
    } else if (situation == QLatin1String("binary data")) {
      // The length is given because the data holds zero bytes; without it the array would end at
      // the first one, after four bytes.
      writeFile(path, QByteArray("PK\x03\x04\x00\x00\x08\x00", 8));
    } else if (situation == QLatin1String("RTF with too many paragraphs")) {
      writeFile(
          path,
          "{\\rtf1 " + QByteArray("x\\par ").repeated(dodurada::kMaxMonthFileParagraphs + 1) + "}");
    } else if (situation == QLatin1String("text with too many lines")) {
      // One line over the limit, here with two-character line ends.
      writeFile(path, QByteArray("x\r\n").repeated(dodurada::kMaxMonthFileParagraphs + 1));
    } else if (situation == QLatin1String("device")) {
      // This device never reaches an end, so a load that read until the end of the file would not
      // return.
      path = QStringLiteral("/dev/zero");
    } else if (situation == QLatin1String("named pipe")) {
      // Nothing writes to this pipe, and an ordinary blocking open for reading would wait for a
      // writer. The load has to refuse it without hanging.
      QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    QTextDocument document;
    dodurada::test::writeMaySheet(document);
    // HTML holds formats as well as text, so a load that changed just a colour or a font before
    // failing would show up too.
    const QString before = document.toHtml();

    QVERIFY(!dodurada::loadMonthFile(path, document));
    QCOMPARE(document.toHtml(), before);
  }
};

QTEST_MAIN(MonthFileTest)
#include "tst_month_file.moc"
