// Saving and loading month files: whole files or none, and a failed load that
// leaves the document as it was.
#include <sys/resource.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>
#include <csignal>
#include <optional>
#include <stdexcept>

#include "DocumentDescription.hpp"
#include "SheetFixture.hpp"
#include "rtf/ParentLink.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileVersions.hpp"
#include "tests/TestFiles.hpp"

using dodurada::test::blockTexts;

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

// The month has no leading zero. Names of kept versions start with this name without its
// extension, and the expected messages and version names below spell it out, so a change here must
// be made in those literals too.
const QString kFileName = QStringLiteral("Dodurada_5_2024.rtf");

// While alive, files may not grow beyond `bytes`: writing more fails as on a
// full disk (root ignores permissions, not this limit).
class FileSizeLimit {
 public:
  // The limit holds for the whole process, not for one file, so an instance should live just as
  // long as the save under test.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Passing the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored, the write returns an error that the save can report.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    // Starting from the saved values keeps the hard limit as it was. Lowering that one too would
    // stop an unprivileged process from raising the soft limit again in the destructor.
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  // The limit goes back before the signal handler: in the other order, a write between the two
  // calls could still end the process.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  // A copy would restore the limit and the handler a second time, perhaps while the first object
  // still counts on them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

// A document at one of the month files' limits, or one step beyond it.
void fillAtLimit(QTextDocument& document, const QString& limit, bool beyond) {
  // Added to one count in most branches, so the same code builds the last accepted document and
  // the first refused one. The names compared below are those listed in
  // saveAndLoadAgreeAtTheLimits_data; a name without a branch leaves the document empty.
  const int more = beyond ? 1 : 0;
  QTextCursor cursor(&document);
  if (limit == QLatin1String("characters")) {
    // Lines of 99 characters and a paragraph end.
    const qsizetype lines = dodurada::kMaxMonthFileCharacters / 100 - 1;
    // The last line takes up what the division leaves, less one for the paragraph end that a
    // QTextDocument always has. Were the limit 1,000: 9 lines make 900, the last line has 99
    // letters, and characterCount() gives 900 + 99 + 1 = 1,000.
    QString text = (QString(98, u'x') + u' ' + u'\n').repeated(lines);
    text += QString(int(dodurada::kMaxMonthFileCharacters - lines * 100 - 1 + more), u'y');
    cursor.insertText(text);
  } else if (limit == QLatin1String("paragraphs")) {
    // An empty document already has one paragraph, so one line break fewer than the limit reaches
    // it exactly.
    cursor.insertText(QStringLiteral("x\n").repeated(dodurada::kMaxMonthFileParagraphs - 1 + more));
  } else if (limit == QLatin1String("paragraph length")) {
    // Were the limit 1,000: 249 times four characters make 996, and three z make 999, or 1,000
    // with the paragraph's end counted. The sum comes out exact for a limit divisible by four. The
    // spaces keep the words short, so that the word limit is not what refuses the text.
    cursor.insertText(QStringLiteral("mot ").repeated(dodurada::kMaxParagraphCharacters / 4 - 1) +
                      QString(3 + more, u'z'));
  } else if (limit == QLatin1String("word")) {
    // The space ends the long word, so the letters of "fin" do not count towards it.
    cursor.insertText(QString(dodurada::kMaxUnbreakableCharacters + more, u'a') +
                      QStringLiteral(" fin"));
  } else if (limit == QLatin1String("format changes")) {
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Neighbouring pieces of the same format would merge into one run. Alternating bold and plain
    // makes each insertion a run of its own, and the space in it keeps the words to one letter.
    for (qsizetype i = 0; i < dodurada::kMaxParagraphRuns + more; ++i)
      cursor.insertText(QStringLiteral("a "), i % 2 == 0 ? bold : QTextCharFormat());
  } else if (limit == QLatin1String("list paragraphs")) {
    // The last x stands in the final paragraph, so 1,999 line breaks give 2,000 paragraphs, and
    // 2,000 breaks give 2,001.
    cursor.insertText(QStringLiteral("x\n").repeated(2'000 - 1 + more) + u'x');
    QTextCursor all(&document);
    // createList() turns the paragraphs of the selection into list items; without the selection it
    // would take just the one holding the cursor.
    all.select(QTextCursor::Document);
    all.createList(QTextListFormat::ListDecimal);
  } else if (limit == QLatin1String("table paragraphs")) {
    // Two cells a row; the paragraph before the table is no part of it.
    cursor.insertTable(5'000 / 2, 2);
    // insertTable() leaves the cursor in the first cell, so the line break splits that cell's
    // paragraph: 2,500 rows of two cells hold 5,000 paragraphs, and this makes 5,001.
    if (beyond) cursor.insertText(QStringLiteral("\n"));
  } else if (limit == QLatin1String("pictures")) {
    // One pixel, shown 300 or 301 times, keeps the pixels and the bytes small, so the number of
    // pictures is what decides.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    // The format below refers to the picture by this name, and the document finds it among its own
    // resources without any file on disk.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("point.png")), dot);
    QTextImageFormat image;
    image.setName(QStringLiteral("point.png"));
    for (qsizetype i = 0; i < 300 + more; ++i) cursor.insertImage(image);
  } else if (limit == QLatin1String("pixels")) {
    // Pictures the view draws take time to decode and four bytes a pixel:
    // 24 million pixels, and one row more.
    QImage plain(4000, 6000 + more, QImage::Format_RGB32);
    // A single colour compresses well, so the file stays far from the byte limit. Beyond the limit
    // the picture has 4,000 × 6,001 = 24,004,000 pixels.
    plain.fill(Qt::green);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("plein.png")), plain);
    QTextImageFormat image;
    image.setName(QStringLiteral("plein.png"));
    // Shown at 60 by 60, the picture must still be refused when it is one row too tall: its own
    // size counts, not the size on the page.
    image.setWidth(60);
    image.setHeight(60);
    cursor.insertImage(image);
  } else if (limit == QLatin1String("bytes")) {
    // Noise does not compress: a picture of beyond ? 16 MiB : about 4 MiB of hex digits.
    const int side = beyond ? 1500 : 700;
    // All four bytes of a pixel are random, alpha included. A side of 1,500 gives 9,000,000 bytes,
    // hence about 18 million hex digits, above 16 MiB (16,777,216); a side of 700 gives 1,960,000
    // bytes and about 3.9 million digits.
    QImage noise(side, side, QImage::Format_ARGB32);
    // The fixed seed gives the same noise, and so the same file size, at each run.
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y) {
      // A row of a 32-bit format is an unbroken run of quint32 values, so it can be filled as an
      // array of `side` pixels.
      auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
      for (int x = 0; x < side; ++x) line[x] = random.generate();
    }
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bruit.png")), noise);
    QTextImageFormat image;
    image.setName(QStringLiteral("bruit.png"));
    cursor.insertImage(image);
  }
}

// Local time, as in the names of the versions: this gives "2024-06-10 10.31.02" in whatever time
// zone the test runs. It is also later than the May versions below, which makes the file that
// carries it the newest.
const QDateTime kYesterday(QDate(2024, 6, 10), QTime(10, 31, 2));

// An old month file as a save finds it: its content, last changed yesterday.
void writeOldFile(const QString& path, const QByteArray& data,
                  const QDateTime& lastChange = kYesterday) {
  // A QVERIFY that fails in a helper marks the test as failed but returns from the helper alone;
  // the calling test goes on.
  QVERIFY(writeFile(path, data));
  QFile file(path);
  // ReadWrite keeps the content, where WriteOnly alone would empty the file. The file is opened
  // again after the writing is done, so that no later write moves the time.
  QVERIFY(file.open(QIODevice::ReadWrite));
  QVERIFY(file.setFileTime(lastChange, QFileDevice::FileModificationTime));
}

// Gives the path without making the folder; tests that need versions in place beforehand create it
// themselves.
QString versionsFolder(const QTemporaryDir& dir) {
  return dir.filePath(QStringLiteral("Anciennes versions"));
}

// A folder that does not exist lists as empty, so "no version kept" reads the same whether or not
// the save made the folder.
QStringList versions(const QTemporaryDir& dir) {
  return QDir(versionsFolder(dir)).entryList(QDir::Files, QDir::Name);
}

}  // namespace

// The tests drive saveMonthFile() and loadMonthFile() on real files, and those that write do so in
// a temporary folder of their own. A failed save throws std::runtime_error, while a failed load
// returns a result that tests as false and carries an outcome and a message. A slot ending in
// _data supplies the rows, and Qt Test runs the slot of the same name once for each row.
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
    // Text already in the document shows that a load replaces the content and does not add to it.
    loaded.setPlainText(QStringLiteral("autre chose"));
    QVERIFY(dodurada::loadMonthFile(path, loaded));
    QCOMPARE(blockTexts(loaded), blockTexts(sheet));
    // The texts would match even if all formats were lost, so the colour of one paragraph, the
    // eighth counting from zero, is compared as well.
    QCOMPARE(loaded.findBlockByNumber(7).charFormat().foreground().color(), QColor(255, 0, 0));
  }

  void saveReplacesTheOldFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QVERIFY(writeFile(path, "ancien contenu"));
    QTextDocument document;
    document.setPlainText(QStringLiteral("nouveau"));
    dodurada::saveMonthFile(document, path);
    // The old content does not begin like RTF, so this start can only come from the new file.
    QVERIFY(readFile(path).startsWith("{\\rtf1"));
    // QDir::Files leaves out the folder of versions that the save makes beside the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kFileName});
  }

  // What a save replaces is kept, once, under the time of its last change.
  void keepsTheVersionASaveReplaces_data() {
    // The version's name carries the time the old file was last changed, not the time of the save.
    // When the document would write the same notes again there is nothing to lose, and no version
    // is expected.
    QTest::addColumn<bool>("sameBytes");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("other content")
        << false << QStringList{"Dodurada_5_2024 2024-06-10 10.31.02.rtf"};
    QTest::newRow("the same bytes") << true << QStringList{};
  }
  void keepsTheVersionASaveReplaces() {
    QFETCH(bool, sameBytes);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QTextDocument document;
    document.setPlainText(QStringLiteral("note d'aujourd'hui"));
    // Writing the document directly gives the bytes a save would produce before it names a parent,
    // so the save must recognise its own notes in the old file.
    const QByteArray old =
        sameBytes ? dodurada::rtf::writeRtf(document) : QByteArray("{\\rtf1 note d'hier}");
    writeOldFile(path, old);
    dodurada::saveMonthFile(document, path);
    // The file names the one it replaced; the notes are the document's.
    QCOMPARE(dodurada::rtf::withoutParents(readFile(path)), dodurada::rtf::writeRtf(document));
    // With no version expected this compares with an empty list, and the loop below does nothing.
    QCOMPARE(versions(dir), kept);
    for (const QString& name : kept) QCOMPARE(readFile(versionsFolder(dir) + '/' + name), old);
  }

  // The twenty newest versions of the month stay; other months' are theirs.
  void keepsTheTwentyNewestVersionsOfTheMonth() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Anciennes versions")));
    const QDateTime first(QDate(2024, 5, 1), QTime(8, 0));
    // Near misses of the name: a month that also ends in a digit and an underscore plus 2024, the
    // same month of another year, and a name that starts right but carries no time. None may be
    // counted or pruned.
    QStringList others{QStringLiteral("Dodurada_11_2024 2024-05-01 08.00.00.rtf"),
                       QStringLiteral("Dodurada_5_2025 2024-05-01 08.00.00.rtf"),
                       QStringLiteral("Dodurada_5_2024 à garder.rtf")};
    QStringList expected;
    // Each version as a save keeps it: named after, and last changed at, its time.
    const auto keep = [&](const QDateTime& time, int copy) {
      const QString name = dodurada::oldVersionName(kFileName, time, copy);
      writeOldFile(versionsFolder(dir) + '/' + name, "{\\rtf1 version}", time);
      return name;
    };
    // The 25 days run from 1 to 25 May. Days 7 to 24 of the loop, 8 to 25 May, give 18 expected
    // names; the second copy of 25 May makes 19, and the version this save keeps makes 20. The
    // seven from 1 to 7 May must go.
    for (int day = 0; day < 25; ++day) {
      const QString name = keep(first.addDays(day), 1);
      if (day >= 7) expected << name;  // 18, and the two below
    }
    // Two of the same second: the copy number comes after the first one.
    expected << keep(first.addDays(24), 2);
    for (const QString& name : others)
      QVERIFY(writeFile(versionsFolder(dir) + '/' + name, "autre"));
    const QString path = dir.filePath(kFileName);
    writeOldFile(path, "{\\rtf1 hier}");
    expected << dodurada::oldVersionName(kFileName, kYesterday);
    QTextDocument document;
    document.setPlainText(QStringLiteral("aujourd'hui"));
    dodurada::saveMonthFile(document, path);
    QStringList left = versions(dir);
    // removeOne() returns false for a name that is gone, so this checks that the file survived and
    // takes it out of the count below.
    for (const QString& name : others) QVERIFY(left.removeOne(name));
    // The expected names were added in order of time, which puts copy (2) after the plain name,
    // while by name it comes before. Sorting both lists the same way leaves just their content to
    // compare.
    expected.sort();
    left.sort();
    QCOMPARE(left.size(), dodurada::kKeptVersions);
    QCOMPARE(left, expected);
  }

  // A version of the same second as one kept never replaces it.
  void versionsOfTheSameSecondAreAllKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Anciennes versions")));
    const QString first =
        versionsFolder(dir) + '/' + dodurada::oldVersionName(kFileName, kYesterday);
    // Only the name matters here: it is the one the save would choose first for the old file,
    // because both carry kYesterday.
    QVERIFY(writeFile(first, "{\\rtf1 avant-hier}"));
    writeOldFile(path, "{\\rtf1 hier}");
    QTextDocument document;
    document.setPlainText(QStringLiteral("aujourd'hui"));
    dodurada::saveMonthFile(document, path);
    QCOMPARE(readFile(first), QByteArray("{\\rtf1 avant-hier}"));
    // The folder is listed by name, and a space sorts before a full stop, so copy (2) comes first.
    QCOMPARE(versions(dir), (QStringList{"Dodurada_5_2024 2024-06-10 10.31.02 (2).rtf",
                                         "Dodurada_5_2024 2024-06-10 10.31.02.rtf"}));
    QCOMPARE(readFile(versionsFolder(dir) + "/Dodurada_5_2024 2024-06-10 10.31.02 (2).rtf"),
             QByteArray("{\\rtf1 hier}"));
  }

  // When the old version cannot be kept, nothing is replaced.
  void saveFailsWhenTheOldVersionCannotBeKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    // A plain file under the folder's name blocks the folder even for root, whom permissions would
    // not stop.
    QVERIFY(writeFile(versionsFolder(dir), "un fichier à la place du dossier"));
    writeOldFile(path, "{\\rtf1 hier}");
    QTextDocument document;
    document.setPlainText(QStringLiteral("aujourd'hui"));
    QString what;
    try {
      dodurada::saveMonthFile(document, path);
    } catch (const std::runtime_error& error) {
      what = QString::fromUtf8(error.what());
    }
    // The expected text stops at the opening bracket, since the reason that follows comes from the
    // system and may vary.
    QVERIFY2(what.startsWith(QStringLiteral(
                 "Impossible d'enregistrer le fichier Dodurada_5_2024.rtf : l'ancienne version "
                 "n'a pas pu être gardée dans le dossier « Anciennes versions » (")),
             qPrintable(what));
    QCOMPARE(readFile(path), QByteArray("{\\rtf1 hier}"));
    // Hidden files are listed too, so a temporary file with a leading dot would show. "Anciennes
    // versions" appears among the files because here it is one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"Anciennes versions", kFileName}));
  }

  void failedSaveLeavesTheOldFile_data() {
    // `situation` chooses the set-up in the test, and `message` is the fixed start of the error.
    // The first two fail when the new file is created, the last one while it is being written,
    // hence the different verbs.
    QTest::addColumn<QString>("situation");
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
      QVERIFY(writeFile(dir.filePath(QStringLiteral("dossier")), old));
      // The path runs through a plain file, so nothing can be created below it.
      path = dir.filePath(QStringLiteral("dossier/") + kFileName);
    } else if (situation == QLatin1String("name is a folder")) {
      QVERIFY(QDir(dir.path()).mkdir(kFileName));
    } else {
      QVERIFY(writeFile(path, old));
    }
    QTextDocument sheet;
    dodurada::test::writeMaySheet(sheet);

    QString what;
    {
      // The optional sets the limit for the full disk alone, and the inner block lifts it before
      // the checks, so that nothing the test framework writes falls under it.
      std::optional<FileSizeLimit> limit;
      // The old content has 19 bytes, so files may reach 119: the new file can be started, but the
      // sheet does not fit and the write fails part of the way.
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
      QCOMPARE(readFile(dir.filePath(QStringLiteral("dossier"))), old);
    } else if (situation == QLatin1String("name is a folder")) {
      QVERIFY(QFileInfo(path).isDir());
    } else {
      QCOMPARE(readFile(path), old);
    }
    // No temporary file is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
  }

  // The program never writes a file that it would then refuse to read: at
  // every limit the save and the load agree.
  void saveAndLoadAgreeAtTheLimits_data() {
    QTest::addColumn<QString>("limit");
    QTest::addColumn<bool>("beyond");
    for (const char* limit :
         {"characters", "paragraphs", "paragraph length", "word", "format changes",
          "list paragraphs", "table paragraphs", "pictures", "pixels", "bytes"}) {
      // 24 megapixels written as PNG and read back take long: the pictures'
      // budget is checked beyond only.
      if (qstrcmp(limit, "pixels") != 0)
        QTest::addRow("%s, at the limit", limit) << QString::fromLatin1(limit) << false;
      QTest::addRow("%s, beyond", limit) << QString::fromLatin1(limit) << true;
    }
  }
  void saveAndLoadAgreeAtTheLimits() {
    QFETCH(QString, limit);
    QFETCH(bool, beyond);
    QTemporaryDir dir;
    const QString path = dir.filePath(kFileName);
    // Something to lose: beyond the limit, these bytes must still be there after the refusal.
    const QByteArray old("{\\rtf1 ancien mois}");
    QVERIFY(writeFile(path, old));
    QTextDocument document;
    fillAtLimit(document, limit, beyond);

    QString what;
    try {
      dodurada::saveMonthFile(document, path);
    } catch (const std::runtime_error& error) {
      what = QString::fromUtf8(error.what());
    }
    if (beyond) {
      QVERIFY2(what.startsWith(QStringLiteral("Impossible d'enregistrer le fichier "
                                              "Dodurada_5_2024.rtf : ")),
               qPrintable(what));
      // The refusal comes before anything is replaced, although the document is just one step too
      // large.
      QCOMPARE(readFile(path), old);
      QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{kFileName});
      return;
    }
    QVERIFY2(what.isEmpty(), qPrintable(what));
    QTextDocument loaded;
    QVERIFY(dodurada::loadMonthFile(path, loaded));
    // Enough to show that nothing was cut off, and cheap on documents this large.
    QCOMPARE(loaded.characterCount(), document.characterCount());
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
    // The first line is made of 72 spaces, so it also shows that leading spaces are not trimmed.
    QTest::newRow("older rich edit") << "rtf/older-richedit-style.rtf" << QString(72, u' ');
    QTest::newRow("Windows-1252 text") << "text/plain-cp1252.txt"
                                       << "Mai         2024";
    QTest::newRow("UTF-8 text") << "text/plain-utf8.txt"
                                << "Mai         2024";
    // The expected line has no byte order mark in it: the mark must not end up in the text.
    QTest::newRow("UTF-8 text with mark") << "text/plain-utf8-bom.txt"
                                          << "Mai         2024";
  }
  void loadsEveryFixture() {
    QFETCH(QString, file);
    QFETCH(QString, firstLine);
    // The folder is a string literal set at build time and joined to the slash by the compiler,
    // which QStringLiteral requires.
    const QString path = QStringLiteral(DODURADA_TEST_DATA "/") + file;
    QTextDocument document;
    document.setPlainText(QStringLiteral("avant"));
    QVERIFY(dodurada::loadMonthFile(path, document));
    QCOMPARE(document.begin().text(), firstLine);
    // The view gets all that was read: lists, tables, pictures and formats.
    if (file.endsWith(QLatin1String(".rtf"))) {
      // The reader is run directly on the same bytes and the two documents are compared, so
      // anything lost between the reader and the caller's document shows up. The text fixtures do
      // not go through the RTF reader and skip this.
      QFile data(path);
      QVERIFY(data.open(QIODevice::ReadOnly));
      QTextDocument read;
      QVERIFY(dodurada::rtf::readRtf(data.readAll(), read));
      QCOMPARE(dodurada::test::describeDocument(document), dodurada::test::describeDocument(read));
    }
  }

  void loadsUpToTheParagraphLimit_data() {
    // Here the last paragraph end closes a paragraph and does not open an empty one, so N ends
    // load as N paragraphs, in RTF and in text alike.
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("RTF") << "{\\rtf1 " +
                                QByteArray("x\\par ").repeated(dodurada::kMaxMonthFileParagraphs) +
                                "}";
    QTest::newRow("text") << QByteArray("x\n").repeated(dodurada::kMaxMonthFileParagraphs);
  }
  void loadsUpToTheParagraphLimit() {
    QFETCH(QByteArray, data);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(kFileName), data));
    QTextDocument document;
    QVERIFY(dodurada::loadMonthFile(dir.filePath(kFileName), document));
    QCOMPARE(document.blockCount(), dodurada::kMaxMonthFileParagraphs);
  }

  void failedLoadLeavesTheDocument_data() {
    // `situation` picks the branch that builds the file; the row's own name serves the test
    // report.
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("reason");  // empty: no file at all
    // The figures go through the same limits and number format as the messages, so changing a
    // limit does not break these rows.
    const QString paragraphs = QStringLiteral("le texte dépasse %1 paragraphes")
                                   .arg(dodurada::frenchNumber(dodurada::kMaxMonthFileParagraphs));
    const QString characters = QStringLiteral("il dépasse %1 caractères")
                                   .arg(dodurada::frenchNumber(dodurada::kMaxMonthFileCharacters));
    // No branch matches this one, so no file is made. The test expects the outcome NoFile for it,
    // not a refusal.
    QTest::newRow("missing file") << "missing file" << QStringLiteral("");
    QTest::newRow("folder") << "folder" << QStringLiteral("c'est un dossier");
    QTest::newRow("larger than the limit")
        << "larger than the limit" << QStringLiteral("il dépasse 16 Mo");
    QTest::newRow("binary data") << "binary data" << QStringLiteral("il contient un octet nul");
    QTest::newRow("RTF with too many paragraphs")
        << "RTF with too many paragraphs" << QString(paragraphs);
    QTest::newRow("text with too many lines") << "text with too many lines" << QString(paragraphs);
    QTest::newRow("word the view can only break by force")
        << "long word" << QStringLiteral("un mot dépasse");
    QTest::newRow("text word the view can only break by force")
        << "long text word" << QStringLiteral("un mot dépasse");
    QTest::newRow("paragraph of too many format changes")
        << "format changes" << QStringLiteral("un paragraphe change de format");
    QTest::newRow("too long a paragraph")
        << "long paragraph" << QStringLiteral("un paragraphe dépasse");
    QTest::newRow("RTF beyond the character limit") << "RTF characters" << QString(characters);
    QTest::newRow("3.9 MB of Windows-1252 notes") << "text characters" << QString(characters);
    QTest::newRow("pictures beyond the pixel budget")
        << "pixels" << QStringLiteral("les images dépassent 24 millions de pixels");
    // Read only until the limit is passed.
    QTest::newRow("numbered paragraphs")
        << "list" << QStringLiteral("les listes dépassent ") + dodurada::frenchNumber(2'000);
    QTest::newRow("table rows") << "table"
                                << QStringLiteral("les tableaux dépassent ") +
                                       dodurada::frenchNumber(5'000);
    QTest::newRow("undecodable pictures")
        << "pictures" << QStringLiteral("le texte dépasse 300 images");
    // A copy cut after the last day line, inside its note: its day lines are
    // all there, but the note's end is not.
    QTest::newRow("cut inside the last day's note")
        << "cut" << QStringLiteral("il est incomplet : il s'arrête avant la fin de son texte RTF");
    QTest::newRow("device") << "device" << QStringLiteral("ce n'est pas un fichier ordinaire");
    QTest::newRow("named pipe") << "named pipe"
                                << QStringLiteral("ce n'est pas un fichier ordinaire");
  }
  void failedLoadLeavesTheDocument() {
    QFETCH(QString, situation);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(kFileName);
    if (situation == QLatin1String("folder")) {
      QVERIFY(QDir(dir.path()).mkdir(kFileName));
    } else if (situation == QLatin1String("larger than the limit")) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.write("{\\rtf1 ") == 7);
      // One byte over the limit behind a valid RTF start, so the size is the reason to refuse it
      // and not the content.
      QVERIFY(file.resize(dodurada::kMaxMonthFileBytes + 1));  // sparse: costs no disk
    } else if (situation == QLatin1String("binary data")) {
      // The length is given because the data holds null bytes; without it the array would end at
      // the first one, after four bytes.
      QVERIFY(writeFile(path, QByteArray("PK\x03\x04\x00\x00\x08\x00", 8)));
    } else if (situation == QLatin1String("RTF with too many paragraphs")) {
      QVERIFY(writeFile(
          path, "{\\rtf1 " + QByteArray("x\\par ").repeated(dodurada::kMaxMonthFileParagraphs + 1) +
                    "}"));
    } else if (situation == QLatin1String("text with too many lines")) {
      // The two characters of "\r\n" end one line, not two, so this is one line over the limit.
      QVERIFY(writeFile(path, QByteArray("x\r\n").repeated(dodurada::kMaxMonthFileParagraphs + 1)));
    } else if (situation == QLatin1String("long word")) {
      // The space after \b and \b0 belongs to the control word, so the letters form one unbroken
      // word, twice as long as the limit, although the format changes at each letter. Formats must
      // not hide a long word.
      QVERIFY(writeFile(
          path, "{\\rtf1 " +
                    QByteArray("\\b a\\b0 a").repeated(dodurada::kMaxUnbreakableCharacters) + "}"));
    } else if (situation == QLatin1String("long text word")) {
      QVERIFY(writeFile(path, QByteArray(dodurada::kMaxUnbreakableCharacters + 1, 'a')));
    } else if (situation == QLatin1String("format changes")) {
      // Each repeat gives a bold letter and a plain space, two runs, which makes twice the limit.
      // The spaces keep the words short.
      QVERIFY(writeFile(
          path, "{\\rtf1 " + QByteArray("{\\b a} ").repeated(dodurada::kMaxParagraphRuns) + "}"));
    } else if (situation == QLatin1String("long paragraph")) {
      QVERIFY(writeFile(
          path, "{\\rtf1 " +
                    QByteArray("mot ").repeated(dodurada::kMaxParagraphCharacters / 4 + 1) + "}"));
    } else if (situation == QLatin1String("RTF characters")) {
      // "notes \'e0 lire " reads as 13 characters, the escape being one. Eight of them and the
      // paragraph end make 105, the divisor below, and the extra line carries the text past the
      // limit.
      QVERIFY(writeFile(path, "{\\rtf1 " +
                                  // Long lines: the paragraphs stay within their limit.
                                  (QByteArray("notes \\'e0 lire ").repeated(8) + "\\par ")
                                      .repeated(dodurada::kMaxMonthFileCharacters / 105 + 1) +
                                  "}"));
    } else if (situation == QLatin1String("text characters")) {
      // A line is 39 bytes, so 3,900,000 / 39 gives 100,000 lines. At 3.9 MB the file is well
      // below the 16 MB limit, so the number of characters is what refuses it.
      QVERIFY(writeFile(
          path,
          QByteArray("Lundi 06/05/2024: r\xe9union \xe0 10h, f\xeate\r\n").repeated(3900000 / 39)));
    } else if (situation == QLatin1String("pixels")) {
      // Five plain 3000 × 3000 PNG pictures: small files, 45 megapixels.
      QImage plain(3000, 3000, QImage::Format_RGB32);
      // One picture has 9 million pixels, within the budget of 24 million. The sum passes it at
      // the third, with 27 million, so the budget must cover the whole file.
      plain.fill(Qt::blue);
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      QVERIFY(plain.save(&buffer, "PNG"));
      QVERIFY(writeFile(path,
                        "{\\rtf1 " + ("{\\pict\\pngblip " + png.toHex() + "}").repeated(5) + "}"));
    } else if (situation == QLatin1String("list")) {
      // The paragraphs name the override \ls1, which leads to the list with \listid1; both tables
      // are needed for the numbering to exist. The 20,000 paragraphs are ten times the limit.
      QVERIFY(writeFile(path,
                        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}}"
                        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}" +
                            QByteArray("\\pard\\ls1 x\\par ").repeated(20000) + "}"));
    } else if (situation == QLatin1String("table")) {
      // One cell a row makes 20,000 table paragraphs, four times the limit.
      QVERIFY(writeFile(
          path, "{\\rtf1 " + QByteArray("\\trowd\\intbl x\\cell\\row ").repeated(20000) + "}"));
    } else if (situation == QLatin1String("pictures")) {
      // The two bytes 0123 are no PNG. Pictures that cannot be decoded must count towards the 300
      // all the same.
      QVERIFY(
          writeFile(path, "{\\rtf1 " +
                              QByteArray("{\\pict\\pngblip\\picwgoal250000\\pichgoal250000 0123}")
                                  .repeated(100000) +
                              "}"));
    } else if (situation == QLatin1String("cut")) {
      QTextDocument sheet;
      dodurada::test::writeMaySheet(sheet);
      QTextCursor end(&sheet);
      end.movePosition(QTextCursor::End);
      end.insertText(QStringLiteral(" Pique-nique au lac"));
      end.insertBlock();
      end.insertText(QStringLiteral("Apporter la nappe"));
      const QByteArray whole = dodurada::rtf::writeRtf(sheet);
      // The cut falls right after "Pique-", so the rest of the note, the paragraph after it and
      // the closing brace are missing.
      QVERIFY(writeFile(path, whole.left(whole.indexOf("nique au lac"))));
    } else if (situation == QLatin1String("device")) {
      // /dev/zero never ends: a load that read up to the end of the file would not return.
      path = QStringLiteral("/dev/zero");
    } else if (situation == QLatin1String("named pipe")) {
      // Nobody writes to this pipe, and a plain open for reading would wait for a writer, so it
      // must be refused without waiting.
      QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    }
    QTextDocument document;
    dodurada::test::writeMaySheet(document);
    // The HTML holds the formats as well as the text, so a change to either shows in the
    // comparison at the end.
    const QString before = document.toHtml();
    // A load that filled the document and then undid its work could restore the text but still
    // change what the user can undo.
    const bool undo = document.isUndoAvailable();

    const dodurada::MonthFileLoad load = dodurada::loadMonthFile(path, document);
    if (reason.isEmpty()) {
      QCOMPARE(load.outcome, dodurada::MonthFileLoad::Outcome::NoFile);
    } else {
      QCOMPARE(load.outcome, dodurada::MonthFileLoad::Outcome::Refused);
      // A load names the file by its full path, unlike the save messages above, which give just
      // its name.
      const QString start = QStringLiteral("Impossible de lire le fichier %1 : ").arg(path);
      // The start and the final full stop are fixed; between them some messages go on with figures
      // that the rows do not spell out.
      QVERIFY2(load.message.startsWith(start + reason) && load.message.endsWith(u'.'),
               qPrintable(load.message));
    }
    QCOMPARE(document.toHtml(), before);
    QCOMPARE(document.isUndoAvailable(), undo);
  }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc has to be included after it.
QTEST_MAIN(MonthFileTest)
#include "tst_month_file.moc"
