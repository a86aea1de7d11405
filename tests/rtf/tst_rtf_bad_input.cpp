// Broken and hostile RTF: the reader returns, in bounded time and memory, with
// the text that can still be read.
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include "rtf/RtfReader.hpp"

namespace {

// Feeds damaged, extreme or very large RTF strings to readRtf and compares the document it fills
// with what should survive. The helpers build the long inputs; the slots ending in _data lay out
// rows, which Qt Test hands one at a time to the slot of the same name without the suffix. The
// limit test reads each input three times, without limits, with a limit of ten and with a limit
// equal to the full count, and measures the documents by walking their blocks. The last test looks
// at the images behind pictures that cannot be decoded.
QByteArray repeated(const char* piece, int times) { return QByteArray(piece).repeated(times); }

// Entries run from \f0 to \f(count - 1), while the text always asks for \f39999: with a count of
// 40000 that is the last entry, with a smaller one an index the table lacks.
QByteArray manyFonts(int count) {
  QByteArray table("{\\rtf1{\\fonttbl");
  for (int i = 0; i < count; ++i) table += "{\\f" + QByteArray::number(i) + " Police;}";
  return table + "}\\f39999 texte}";
}

// Reproducible noise: bytes of every value, braces and backslashes included.
QByteArray junk(int size) {
  QByteArray bytes("{\\rtf1 ");
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  quint32 state = 12345;
  for (int i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    // Unsigned arithmetic wraps at 32 bits by definition. The shift leaves 9 bits and the cast
    // keeps the lower 8 of them, bits 23 to 30 of the state; the lowest bits of such a generator
    // repeat after very few steps.
    bytes += static_cast<char>(state >> 23);
  }
  return bytes;
}

// Small enough that even the smallest input, with 32 table paragraphs, holds more than the 28 the
// test tolerates. A new row needs a whole count above 28, or reading everything would go
// unnoticed.
constexpr qsizetype kLimit = 10;

// Counts what the read limits bound, as the document holds it.
dodurada::rtf::ReadLimits countsOf(const QTextDocument& document) {
  // Explicit zeros, because the fields serve as counters here and must not start from the defaults
  // of the type.
  dodurada::rtf::ReadLimits counts{0, 0, 0, 0, 0};
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    ++counts.paragraphs;
    if (block.textList() != nullptr) ++counts.listParagraphs;
    // Blocks inside cells are part of the same walk. A cell has at least one block even when
    // empty, so the cells that pad a narrow row are counted too.
    if (QTextCursor(block).currentTable() != nullptr) ++counts.tableParagraphs;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      // Neighbouring images of equal format share one fragment. Each image is one character, so
      // the length counts them all where adding one would not.
      if (it.fragment().charFormat().isImageFormat()) counts.pictures += it.fragment().length();
    }
  }
  return counts;
}

// The names are those of the "limit" column and must match the ones in limiting(). A name not
// listed here falls through to pictures, whereas limiting() would set nothing for it.
qsizetype limitedCount(const dodurada::rtf::ReadLimits& limits, const QString& name) {
  if (name == QLatin1String("paragraphs")) return limits.paragraphs;
  if (name == QLatin1String("list paragraphs")) return limits.listParagraphs;
  if (name == QLatin1String("table paragraphs")) return limits.tableParagraphs;
  return limits.pictures;
}

// Limits with only the named one set.
dodurada::rtf::ReadLimits limiting(const QString& name, qsizetype value) {
  dodurada::rtf::ReadLimits limits;
  if (name == QLatin1String("paragraphs")) limits.paragraphs = value;
  if (name == QLatin1String("list paragraphs")) limits.listParagraphs = value;
  if (name == QLatin1String("table paragraphs")) limits.tableParagraphs = value;
  if (name == QLatin1String("pictures")) limits.pictures = value;
  return limits;
}

// The list table defines list 1, the override table ties \ls1 to it, and each paragraph then names
// \ls1 after \pard has reset its format.
QByteArray numbered(int paragraphs) {
  return "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}\\listid1}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}" +
         repeated("\\pard\\ls1 point\\par ", paragraphs) + "}";
}

}  // namespace

class RtfBadInputTest : public QObject {
  Q_OBJECT

 private slots:
  void readsWhatCanBeRead_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");  // null: only that the reader returns

    QTest::newRow("truncated document") << QByteArray("{\\rtf1 Bonjour") << "Bonjour";
    QTest::newRow("truncated control word") << QByteArray("{\\rtf1 Bonjour\\pa") << "Bonjour";
    QTest::newRow("truncated hex escape") << QByteArray("{\\rtf1 caf\\'e") << "caf";
    QTest::newRow("hex escape cut after the quote") << QByteArray("{\\rtf1 caf\\'") << "caf";
    QTest::newRow("truncated \\u") << QByteArray("{\\rtf1 Bonjour\\u") << "Bonjour";
    // A minus sign without digits is no parameter, so it stays as text.
    QTest::newRow("truncated \\u parameter") << QByteArray("{\\rtf1 A\\u-") << "A-";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 A\\") << "A";
    QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {{{{\\b a") << "a";
    QTest::newRow("surplus closing braces") << QByteArray("{\\rtf1 a}}}} b") << "a";
    QTest::newRow("group closed before opened") << QByteArray("{\\rtf1 a}}{\\b x}") << "a";
    QTest::newRow("nesting 100000 deep") << QByteArray("{\\rtf1 ") + repeated("{", 100000) +
                                                "profond" + repeated("}", 100000) + " fin}"
                                         << "profond fin";
    QTest::newRow("nesting 100000 deep, never closed")
        << QByteArray("{\\rtf1 ") + repeated("{", 100000) + "profond"
        << "profond";
    // The space only ends the control word. The three skipped bytes are "{", "}" and the
    // backslash, which leaves the b as plain text and the last brace to close the document.
    QTest::newRow("\\bin skips its bytes") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << "ab";
    QTest::newRow("\\bin longer than the data") << QByteArray("{\\rtf1 a\\bin99999999 xyz}") << "a";
    // A negative length skips nothing; the space is again just the delimiter.
    QTest::newRow("\\bin negative") << QByteArray("{\\rtf1 a\\bin-5 xyz}") << "axyz";
    // The number fits no integer type. It has to count as very long, swallowing the rest, and not
    // wrap to a small or negative length that would let "data" through.
    QTest::newRow("\\bin with 250 digits")
        << QByteArray("{\\rtf1 a\\bin") + repeated("9", 250) + " data}"
        << "a";
    // 4294967296 is 2 to the power 32, which would become 0 if cut to 32 bits.
    QTest::newRow("parameters beyond 32 bits")
        << QByteArray("{\\rtf1\\fs99999999999999 a\\b-99999999999 b\\f4294967296 c}") << "abc";
    QTest::newRow("control word of 100 letters")
        << QByteArray("{\\rtf1 \\") + repeated("a", 100) + " texte}"
        << "texte";
    QTest::newRow("\\'zz") << QByteArray("{\\rtf1 x\\'zzy}") << "xzzy";
    QTest::newRow("\\u negative") << QByteArray("{\\rtf1 a\\u-200?b}") << QStringLiteral("aＸb");
    QTest::newRow("\\u beyond 16 bits")
        << QByteArray("{\\rtf1 a\\u70000?b}") << QStringLiteral("a\uFFFDb");
    QTest::newRow("\\u below -32768")
        << QByteArray("{\\rtf1 a\\u-99999?b}") << QStringLiteral("a\uFFFDb");
    // -10179 + 65536 = 55357, U+D83D, the first half of a pair.
    QTest::newRow("\\u lone high surrogate")
        << QByteArray("{\\rtf1 a\\u-10179?b}") << QStringLiteral("a\uFFFDb");
    QTest::newRow("\\u lone low surrogate")
        << QByteArray("{\\rtf1 a\\u-8704?b}") << QStringLiteral("a\uFFFDb");
    // U+D83D followed by -8704 + 65536 = 56832, U+DE00, makes U+1F600. The skipped "?" between the
    // halves must not separate them.
    QTest::newRow("\\u surrogate pair")
        << QByteArray("{\\rtf1 a\\u-10179?\\u-8704?b}") << QStringLiteral("a😀b");
    // The fallback to skip ends with its group however large the count, so the x after the brace
    // survives.
    QTest::newRow("\\uc huge") << QByteArray("{\\rtf1 {\\uc999999\\u233 abcdef}x}")
                               << QStringLiteral("éx");
    // A negative count skips nothing, so both letters after the é stay.
    QTest::newRow("\\uc negative")
        << QByteArray("{\\rtf1 \\uc-5\\u233 ab}") << QStringLiteral("éab");
    QTest::newRow("font index negative or unknown")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f-1 a\\f999 b}") << "ab";
    QTest::newRow("colour index negative or unknown")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf-3 a\\cf77 b}") << "ab";
    QTest::newRow("colour components out of range")
        << QByteArray("{\\rtf1{\\colortbl;\\red999\\green-4\\blue99999999999;}\\cf1 a}") << "a";
    QTest::newRow("40000 font entries") << manyFonts(40000) << "texte";
    QTest::newRow("INCLUDEPICTURE field")
        << QByteArray(
               "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"file:///etc/passwd\" "
               "\\\\* MERGEFORMAT}{\\fldrslt image}}}")
        << "image";
    QTest::newRow("file:// link")
        << QByteArray(
               "{\\rtf1 {\\field{\\*\\fldinst{HYPERLINK \"file:///tmp/x\"}}"
               "{\\fldrslt{\\ul lien}}}}")
        << "lien";
    QTest::newRow("object shows its result")
        << QByteArray("{\\rtf1 {\\object\\objemb{\\*\\objdata 0102}{\\result visible}}}")
        << "visible";
    QTest::newRow("hidden text") << QByteArray("{\\rtf1 a{\\v cach\\'e9}b}") << "ab";
    QTest::newRow("control characters")
        << QByteArray("{\\rtf1 a\x01\x1f\x7f\\'00\\'0d\\u8233?b}") << QStringLiteral("a\nb");
    // Non-characters, the document's own frame markers among them, show as
    // U+FFFD; an object mark without its object shows nothing.
    QTest::newRow("frame markers from \\u")
        << QByteArray("{\\rtf1 a\\u-560?\\u-559?\\u-4?b}") << "a\uFFFD\uFFFDb";
    QTest::newRow("\\u-1") << QByteArray("{\\rtf1 a\\u-1?b}") << "a\uFFFDb";
    QTest::newRow("\\u65534") << QByteArray("{\\rtf1 a\\u65534?b}") << "a\uFFFDb";
    // The same two code units as in the rows above, each written with the opposite sign: 65535 is
    // -1 and 65534 is -2.
    QTest::newRow("\\u65535 and \\u-2") << QByteArray("{\\rtf1 \\u65535?\\u-2?}") << "\uFFFD\uFFFD";
    // One below U+FDD0, where the block of non-characters begins, so this pins the lower edge of
    // the replacement.
    QTest::newRow("\\u64975, U+FDCF, stays")
        << QByteArray("{\\rtf1 \\u64975?}") << QString(QChar(0xFDCF));
    QTest::newRow("binary junk") << junk(20000) << QString();
  }
  void readsWhatCanBeRead() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    // Success is required of every row, the noise included: damage after the header is no reason
    // to refuse the document.
    QVERIFY(dodurada::rtf::readRtf(rtf, document));
    // Null and empty differ here: an expected text of "" would still be compared.
    if (!text.isNull()) QCOMPARE(document.toPlainText(), text);
  }

  // A file beyond a limit is read only until it passes the limit: the
  // document then holds one beyond, never the rest of the file.
  void stopsAsSoonAsALimitIsPassed_data() {
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<qsizetype>("whole");  // of the limited thing, read without limits

    QTest::newRow("paragraphs") << "paragraphs"
                                << "{\\rtf1 " + repeated("ligne\\par ", 999) + "}"
                                << qsizetype{999};
    QTest::newRow("list paragraphs") << "list paragraphs" << numbered(1000) << qsizetype{1000};
    QTest::newRow("old numbering")
        << "list paragraphs"
        << "{\\rtf1 " + repeated("{\\pn\\pnlvlbody\\pndec}point\\par ", 1000) + "}"
        << qsizetype{1000};
    QTest::newRow("one-cell rows")
        << "table paragraphs"
        << "{\\rtf1 " + repeated("\\trowd\\cellx900\\intbl a\\cell\\row ", 1000) + "}"
        << qsizetype{1000};
    QTest::newRow("paragraphs in a cell")
        << "table paragraphs"
        << "{\\rtf1\\trowd\\intbl " + repeated("a\\par ", 1000) + "\\cell\\row}" << qsizetype{1000};
    // Beyond the last column, cells join it as paragraphs.
    QTest::newRow("one wide row") << "table paragraphs"
                                  << "{\\rtf1\\trowd\\intbl " + repeated("a\\cell ", 1000) +
                                         "\\row}"
                                  << qsizetype{1000};
    // A narrow row is as wide as the table's widest.
    QTest::newRow("narrow rows, then a wide one")
        << "table paragraphs"
        << "{\\rtf1 " + repeated("\\trowd\\intbl a\\cell\\row ", 3) + "\\trowd\\intbl " +
               repeated("b\\cell ", 8) + "\\row}"
        << qsizetype{32};
    QTest::newRow("pictures") << "pictures"
                              << "{\\rtf1 " + repeated("{\\pict\\pngblip 0123}", 1000) + "}"
                              << qsizetype{1000};
  }
  void stopsAsSoonAsALimitIsPassed() {
    QFETCH(QString, limit);
    QFETCH(QByteArray, rtf);
    QFETCH(qsizetype, whole);
    QTextDocument unlimited;
    QVERIFY(dodurada::rtf::readRtf(rtf, unlimited));
    // Confirms the row's own figure first, since the last read uses it as its limit.
    QCOMPARE(limitedCount(countsOf(unlimited), limit), whole);

    QTextDocument document;
    QCOMPARE(dodurada::rtf::readRtf(rtf, document, limiting(limit, kLimit)),
             dodurada::rtf::ReadResult::Read);
    const qsizetype read = limitedCount(countsOf(document), limit);
    // Reading must go past the limit, to at least 11. Together with the upper bound below, the
    // accepted range is 11 to 28.
    QVERIFY2(read > kLimit, qPrintable(QString::number(read)));
    // What comes with the paragraph or row that passes the limit stays.
    QVERIFY2(read <= 2 * kLimit + 8, qPrintable(QString::number(read)));

    // At the limit, the whole file.
    QTextDocument complete;
    QCOMPARE(dodurada::rtf::readRtf(rtf, complete, limiting(limit, whole)),
             dodurada::rtf::ReadResult::Read);
    // Compares contents and formats, not just counts. For the pictures row it also needs the image
    // names to come out the same on each read.
    QCOMPARE(complete.toHtml(), unlimited.toHtml());
  }

  // Pictures no one can decode share one small placeholder, whatever size
  // they want: a file of many would otherwise take gigabytes.
  void undecodablePicturesShareOnePlaceholder() {
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(
        "{\\rtf1 " + repeated("{\\pict\\pngblip\\picwgoal250000\\pichgoal250000 0123}", 50) + "}",
        document));
    QSet<qint64> images;
    qsizetype shown = 0;
    // The input has no \par, so all the pictures lie in the first block.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
      const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
      // 250000 twips at 15 to the pixel are 16666.67, rounded to 16667. The format keeps the
      // wanted size although the image behind it stays within 4096 pixels.
      QCOMPARE(format.width(), 16667.0);
      const QImage image =
          document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
      QVERIFY(image.width() * image.height() <= 64 * 64);
      // Copies of a QImage that share their pixels have the same cache key, so a set of one means
      // one image in memory.
      images.insert(image.cacheKey());
      ++shown;
    }
    // The loop steps by fragment, so 50 also requires neighbouring pictures to differ in format;
    // equal ones would merge into one step.
    QCOMPARE(shown, 50);
    QCOMPARE(images.size(), 1);
  }
};

QTEST_MAIN(RtfBadInputTest)
#include "tst_rtf_bad_input.moc"
