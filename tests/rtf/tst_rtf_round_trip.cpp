// What the writer writes, the reader reads back: text, runs and their formats,
// paragraph formats, lists, tables and pictures.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

#include "DocumentDescription.hpp"
#include "GeneratedDocuments.hpp"
#include "SheetFixture.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"

using dodurada::test::blockTexts;

namespace {

// Builds documents, writes them as RTF, reads them back into a second document and compares the
// two, so a loss in either the writer or the reader shows as a difference. Hand-made runs go
// through formatOf and are compared with describe; fixtures and generated documents are compared
// with the shared describeDocument. Other tests look at the written bytes, since a writer and a
// reader that agreed on a wrong spelling would still round-trip. The tests share no state and need
// no order among them.
struct Run {
  QString text;
  QString family;
  double points = 12;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  QColor colour;  // invalid: the automatic colour (named in every run: GCC 12 asks)
};

// False flags are stated too, so the colour is the one property that can be missing. A run without
// a valid colour gets no foreground at all, which describe reports as "auto".
QTextCharFormat formatOf(const Run& run) {
  QTextCharFormat format;
  format.setFontFamilies(QStringList{run.family});
  format.setFontPointSize(run.points);
  format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(run.italic);
  format.setFontUnderline(run.underline);
  format.setFontStrikeOut(run.strike);
  if (run.colour.isValid()) format.setForeground(run.colour);
  return format;
}

// Every run of the document with its format as the reader or writer sees it.
QList<QStringList> describe(const QTextDocument& document) {
  QList<QStringList> runs;
  // Properties a format leaves unset are filled from this font, so a run that states the default
  // size and a run that omits it are described alike.
  const QFont base = document.defaultFont();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      const QFont font = format.font().resolve(base);
      runs << QStringList{it.fragment().text(),
                          font.families().value(0),
                          QString::number(font.pointSizeF()),
                          QString::number(font.bold()),
                          QString::number(font.italic()),
                          QString::number(font.underline()),
                          QString::number(font.strikeOut()),
                          format.hasProperty(QTextFormat::ForegroundBrush)
                              ? format.foreground().color().name()
                              : QStringLiteral("auto")};
    }
    // An empty paragraph has no fragments and adds only this marker. Without it, a run that
    // slipped into the next paragraph would give the same list.
    runs << QStringList{QStringLiteral("<paragraph end>")};
  }
  return runs;
}

// qFatal ends the whole program, so a missing fixture is not mistaken for an empty file.
QByteArray fileData(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) qFatal("missing file %s", qPrintable(path));
  return file.readAll();
}

QByteArray rtfOf(const QString& text) {
  QTextDocument document;
  document.setPlainText(text);
  return dodurada::rtf::writeRtf(document);
}

}  // namespace

// QtTest runs each private slot as a test; a slot whose name ends in _data fills the rows that its
// namesake fetches with QFETCH.
class RtfRoundTripTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsRunsAndFormats() {
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    const QColor green(0, 128, 0);
    // The runs gather what is easily lost: double, trailing and lone spaces, a size of 10.5 points
    // (21 in RTF's half points), characters outside Windows-1252, surrogate pairs, RTF's own
    // braces and backslash, a line separator inside a paragraph, and a paragraph with no run.
    const QList<QList<Run>> paragraphs{
        {{.text = QStringLiteral("Dimanche  05/05/2024:   "),
          .family = QStringLiteral("DejaVu Sans"),
          .bold = true,
          .underline = true,
          .colour = red}},
        {{.text = QStringLiteral("Lundi "),
          .family = QStringLiteral("Liberation Serif"),
          .points = 10.5,
          .colour = blue},
         {.text = QStringLiteral("gras"),
          .family = QStringLiteral("Liberation Serif"),
          .points = 10.5,
          .bold = true,
          .colour = {}},
         {.text = QStringLiteral(" italique"),
          .family = QStringLiteral("DejaVu Sans Mono"),
          .points = 20,
          .italic = true,
          .colour = {}},
         {.text = QStringLiteral(" barré "),
          .family = QStringLiteral("DejaVu Sans"),
          .points = 8,
          .strike = true,
          .colour = green}},
        {{.text = QStringLiteral("Accents : é è ê ë à â ç ô û œ Œ € « » — … Ω ≠ ✓ 日本 😀 𝄞"),
          .family = QStringLiteral("DejaVu Sans"),
          .colour = {}}},
        {{.text = QStringLiteral("{accolades} \\barre\\ ; point-virgule\ttab\u2028ligne  "),
          .family = QStringLiteral("DejaVu Sans"),
          .underline = true,
          .colour = {}}},
        {},
        {{.text = QStringLiteral("   "),
          .family = QStringLiteral("DejaVu Sans"),
          .bold = true,
          .underline = true,
          .colour = red}},
    };
    QTextDocument document;
    QTextCursor cursor(&document);
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
      // A new document already holds one empty block, which takes the first paragraph; inserting a
      // block there too would put an empty line on top.
      if (p > 0) cursor.insertBlock();
      for (const Run& run : paragraphs[p]) cursor.insertText(run.text, formatOf(run));
    }

    const QByteArray rtf = dodurada::rtf::writeRtf(document);
    QTextDocument read;
    QVERIFY(dodurada::rtf::readRtf(rtf, read));
    QCOMPARE(blockTexts(read), blockTexts(document));
    QCOMPARE(describe(read), describe(document));
  }

  // Whatever the reader made of a file, writing it and reading that back
  // gives the same document, and writing again the same bytes.
  void keepsWhatWasReadFromEveryFixture_data() {
    QTest::addColumn<QString>("path");
    const QDir folder(QStringLiteral(DODURADA_TEST_DATA "/rtf"));
    // The rows come from the folder, so a new .rtf file is tested without a change here.
    for (const QString& name : folder.entryList({QStringLiteral("*.rtf")}, QDir::Files))
      QTest::newRow(qPrintable(name)) << folder.filePath(name);
  }
  void keepsWhatWasReadFromEveryFixture() {
    QFETCH(QString, path);
    QTextDocument first;
    QVERIFY(dodurada::rtf::readRtf(fileData(path), first));
    const QByteArray written = dodurada::rtf::writeRtf(first);
    QTextDocument second;
    QVERIFY(dodurada::rtf::readRtf(written, second));
    // The reference is the first reading, not the fixture's bytes, so what the reader leaves out
    // of a file does not fail this test.
    QCOMPARE(dodurada::test::describeDocument(second), dodurada::test::describeDocument(first));
    QCOMPARE(dodurada::rtf::writeRtf(second), written);
  }

  void keepsGeneratedDocuments_data() {
    QTest::addColumn<quint32>("seed");
    // The row name holds the seed, so a failure tells which document to build again.
    for (quint32 seed = 1; seed <= 60; ++seed) QTest::addRow("seed %u", seed) << seed;
  }
  void keepsGeneratedDocuments() {
    QFETCH(quint32, seed);
    QTextDocument document;
    dodurada::test::fillGeneratedDocument(document, seed);
    const QByteArray written = dodurada::rtf::writeRtf(document);
    QTextDocument read;
    // Both documents start from the same default font, so a property that no format states falls
    // back to the same value in both.
    read.setDefaultFont(document.defaultFont());
    QVERIFY(dodurada::rtf::readRtf(written, read));
    QCOMPARE(dodurada::test::describeDocument(read), dodurada::test::describeDocument(document));
  }

  void emptyLinesKeepTheirFormat() {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontUnderline(true);
    cursor.insertText(QStringLiteral("a"));
    cursor.insertBlock(QTextBlockFormat{}, red);
    cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
    QTextDocument read;
    QVERIFY(dodurada::rtf::readRtf(dodurada::rtf::writeRtf(document), read));
    QCOMPARE(blockTexts(read), (QStringList{QStringLiteral("a"), QString(), QString()}));
    // An empty block has no fragment, so its format is found only in the block's own charFormat;
    // describe walks fragments and would miss it.
    const QTextCharFormat mark = read.begin().next().charFormat();
    QCOMPARE(mark.foreground().color(), QColor(255, 0, 0));
    QVERIFY(mark.fontUnderline());
  }

  void emptyDocumentStaysEmpty() {
    QTextDocument document;
    QTextDocument read;
    // The text put here first shows that reading replaces the content instead of adding to it.
    read.setPlainText(QStringLiteral("avant"));
    QVERIFY(dodurada::rtf::readRtf(dodurada::rtf::writeRtf(document), read));
    // Even an empty document has one block, hence a list of one empty string and not an empty
    // list.
    QCOMPARE(blockTexts(read), QStringList{QString()});
  }

  void writesStandardAsciiRtf() {
    QTextDocument document;
    dodurada::test::writeMaySheet(document);
    const QByteArray rtf = dodurada::rtf::writeRtf(document);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0"));
    QVERIFY(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}"));
    // The semicolon before the first colour is entry 0, the automatic colour, so real colours
    // count from 1.
    QVERIFY(rtf.contains("{\\colortbl;\\red"));
    QVERIFY(rtf.contains("\\red255\\green0\\blue0;"));
    QVERIFY(rtf.trimmed().endsWith('}'));
    // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
    // the cast.
    for (const char byte : rtf) QVERIFY(static_cast<unsigned char>(byte) < 0x80);
    QCOMPARE(rtf.count("\\par}"), 34);  // one paragraph a line
  }

  void escapesCharacters_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("escaped");
    QTest::newRow("backslash and braces") << QStringLiteral("\\{}") << QByteArray("\\\\\\{\\}");
    QTest::newRow("Windows-1252 letter") << QStringLiteral("é") << QByteArray("\\'e9");
    QTest::newRow("euro sign") << QStringLiteral("€") << QByteArray("\\'80");
    QTest::newRow("oe ligature") << QStringLiteral("œ") << QByteArray("\\'9c");
    QTest::newRow("outside Windows-1252") << QStringLiteral("Ω") << QByteArray("\\u937?");
    QTest::newRow("above 0x7fff, signed") << QStringLiteral("日") << QByteArray("\\u26085?");
    QTest::newRow("above 0x7fff, negative") << QStringLiteral("\uFB01") << QByteArray("\\u-1279?");
    // Each half of the surrogate pair is written as its own signed number: 0xD83D is 55357, giving
    // -10179, and 0xDE00 is 56832, giving -8704.
    QTest::newRow("outside the BMP, as a pair")
        << QStringLiteral("😀") << QByteArray("\\u-10179?\\u-8704?");
    // The space after \tab only ends the control word and is not text; without it, the reader
    // would see the word \tabb.
    QTest::newRow("tab") << QStringLiteral("a\tb") << QByteArray("a\\tab b");
    QTest::newRow("trailing spaces") << QStringLiteral("fin   ") << QByteArray("fin   \\par");
  }
  void escapesCharacters() {
    QFETCH(QString, text);
    QFETCH(QByteArray, escaped);
    const QByteArray rtf = rtfOf(text);
    // Only the escaped part is looked for, so the header around it may change; a failure prints
    // the whole output.
    QVERIFY2(rtf.contains(escaped), rtf.constData());
  }

  void monthSheetRoundTrips() {
    QTextDocument sheet;
    dodurada::test::writeMaySheet(sheet);
    QTextDocument read;
    QVERIFY(dodurada::rtf::readRtf(dodurada::rtf::writeRtf(sheet), read));

    const QStringList lines = blockTexts(read);
    // The count comes first because QCOMPARE leaves the test on a mismatch, before at() is asked
    // for a line that is not there.
    QCOMPARE(lines.size(), 34);
    QCOMPARE(lines, blockTexts(sheet));
    QCOMPARE(lines.at(0), QString(72, u' '));
    QCOMPARE(lines.at(1), QStringLiteral("Mai         2024"));
    QVERIFY(lines.at(7).startsWith(QStringLiteral("Dimanche  05/05/2024:")));
    QVERIFY(lines.at(7).endsWith(u' '));

    int line = 0;
    for (QTextBlock block = read.begin(); block.isValid(); block = block.next(), ++line) {
      const bool sunday = lines.at(line).startsWith(QStringLiteral("Dimanche"));
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        // A format without a foreground gives a default brush, whose colour is black, so automatic
        // and explicit black both pass on the other days.
        QCOMPARE(format.foreground().color(), sunday ? QColor(255, 0, 0) : QColor(Qt::black));
        QCOMPARE(format.fontFamilies().toStringList().value(0),
                 QString::fromLatin1(dodurada::test::kSheetFamily));
        // These values are read from the format without the default font as a fallback, so the
        // reader must have set them on the run itself.
        QCOMPARE(format.fontWeight(), int(QFont::Bold));
        QVERIFY(format.fontUnderline());
        QCOMPARE(format.fontPointSize(), 12.0);
      }
    }
    QCOMPARE(line, 34);
  }
};

QTEST_MAIN(RtfRoundTripTest)
#include "tst_rtf_round_trip.moc"
