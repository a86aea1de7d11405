// Lists, tables, pictures and paragraph formats: read from what word
// processors write, and written so that they read back.
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QtTest>

#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "tests/TestFiles.hpp"

using dodurada::test::fixture;

namespace {

// Feeds RTF to the reader, from word processors' files or from short strings written in place, and
// checks the lists, tables, pictures and paragraph formats of the resulting QTextDocument. The
// helpers above the class find a table, a block or a picture in that document and return a null or
// empty result when there is none, which the tests then report. Metafiles and pasted pictures also
// go the other way: the first through the RTF writer, the second through a month file that is
// saved and loaded again.
QTextTable* firstTable(const QTextDocument& document) {
  // Only direct children of the root frame are looked at, so a table nested in a cell is not found
  // by itself.
  for (QTextFrame* frame : document.rootFrame()->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
  }
  return nullptr;
}

// Selects from the first to the last position of the cell, so a cell of several paragraphs gives
// its text with U+2029 between them.
QString cellText(QTextTable* table, int row, int column) {
  QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
  cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                     QTextCursor::KeepAnchor);
  return cursor.selectedText();
}

// The search ignores case and takes the first match, even inside a longer word. Without a match
// the block is invalid and its textList() is null, so a lost text fails the callers' null checks.
QTextBlock blockWith(const QTextDocument& document, const QString& text) {
  return document.find(text).block();
}

// The images of the document, in order, as the view draws them.
QList<QImage> images(const QTextDocument& document) {
  QList<QImage> found;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isImageFormat()) continue;
      const QVariant resource =
          document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
      // The resource may be held as a pixmap or as an image. One that is missing gives a null
      // QImage that still counts in the list, so the list's size tells how many image fragments
      // there are, not how many can be drawn.
      found << (resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                        : resource.value<QImage>());
    }
  }
  return found;
}

QTextImageFormat firstImageFormat(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().isImageFormat())
        return it.fragment().charFormat().toImageFormat();
    }
  }
  // This default format has width and height 0, so a size comparison fails when the picture is
  // missing.
  return {};
}

// A list table with one list of nine decimal levels for each \ls number.
QByteArray listTable(const QList<qint64>& overrides) {
  QByteArray lists = "{\\*\\listtable";
  QByteArray table = "{\\*\\listoverridetable";
  int id = 1;
  // The list ids count from 1 and tie each override to its own list: {1, 268435457} gives
  // \listid1\ls1 and \listid2\ls268435457.
  for (const qint64 ls : overrides) {
    lists += "{\\list";
    // An RTF list has nine levels, 0 to 8, so \ilvl8 in the rows below is the deepest one.
    for (int level = 0; level < 9; ++level) lists += "{\\listlevel\\levelnfc0}";
    lists += "\\listid" + QByteArray::number(id) + "}";
    table +=
        "{\\listoverride\\listid" + QByteArray::number(id) + "\\ls" + QByteArray::number(ls) + "}";
    ++id;
  }
  // Closes both groups; the list table comes before the overrides that refer to its ids.
  return lists + "}" + table + "}";
}

}  // namespace

class RtfStructureTest : public QObject {
  Q_OBJECT

 private slots:
  void readsListsOfWordProcessors_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("LibreOffice") << "libreoffice-writer.rtf";
    QTest::newRow("AbiWord") << "abiword.rtf";
  }
  void readsListsOfWordProcessors() {
    QFETCH(QString, file);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(fixture(file), document));
    const QTextBlock first = blockWith(document, QStringLiteral("premier point"));
    const QTextBlock second = blockWith(document, QStringLiteral("second point"));
    QVERIFY(first.textList() != nullptr);
    // Compares the list objects themselves: two separate lists that look alike would fail.
    QCOMPARE(first.textList(), second.textList());
    QCOMPARE(first.textList()->format().style(), QTextListFormat::ListDisc);
    // The number for older readers is not shown a second time.
    QCOMPARE(first.text(), QStringLiteral("premier point"));
  }

  // Two paragraphs of different lists never join one list, whatever the
  // numbers the file gives them.
  void distantListNumbersStayApart_data() {
    QTest::addColumn<QByteArray>("rtf");
    // The second number times 16 is 4294967312, which cut to 32 bits is 16, the same as 1 times
    // 16; a key packed that way would join the two lists.
    QTest::newRow("overrides 1 and 2^28 + 1")
        << "{\\rtf1" + listTable({1, 268435457}) + "\\ls1 un\\par\\ls268435457 deux\\par}";
    // 2147483647 is the largest signed 32-bit value, so arithmetic on it in that type would
    // overflow.
    QTest::newRow("the largest override number")
        << "{\\rtf1" + listTable({2147483647, 15}) +
               "\\ls2147483647\\ilvl8 un\\par\\pard\\ls15\\ilvl7 deux\\par}";
    // \pard drops the \ls of the first paragraph, so the second gets its list from the \pn group
    // alone. Lists of the two numbering systems must stay apart as well.
    QTest::newRow("override 65535 at level 8, then the older numbering")
        << "{\\rtf1" + listTable({65535}) +
               "\\ls65535\\ilvl8 un\\par\\pard{\\*\\pn\\pnlvlbody\\pnucrm}deux\\par}";
  }
  void distantListNumbersStayApart() {
    QFETCH(QByteArray, rtf);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(rtf, document));
    QTextList* first = blockWith(document, QStringLiteral("un")).textList();
    QTextList* second = blockWith(document, QStringLiteral("deux")).textList();
    // Both null checks are needed: if one paragraph had no list, the pointers would differ and the
    // last check would pass.
    QVERIFY(first != nullptr);
    QVERIFY(second != nullptr);
    QVERIFY(first != second);
  }

  void readsOlderNumbering_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("text");
    // The \pntext group repeats the bullet as plain text for readers without \pn; the expected
    // "un" shows that it is dropped once the list is understood.
    QTest::newRow("\\pn bullets")
        << QByteArray("{\\rtf1{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}un\\par}")
        << true << int(QTextListFormat::ListDisc) << "un";
    QTest::newRow("\\pn decimal")
        << QByteArray("{\\rtf1{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}un\\par}") << true
        << int(QTextListFormat::ListDecimal) << "un";
    // No list table defines number 3, so no list can be made and the \listtext is the only trace
    // of the number. The style 0 is a filler that is not compared.
    QTest::newRow("\\ls without list table: the number stays text")
        << QByteArray("{\\rtf1{\\listtext 1.\\tab}\\ls3 un\\par}") << false << 0 << "1.\tun";
  }
  void readsOlderNumbering() {
    QFETCH(QByteArray, rtf);
    QFETCH(bool, listed);
    QFETCH(int, style);
    QFETCH(QString, text);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(rtf, document));
    const QTextBlock block = document.begin();
    QCOMPARE(block.text(), text);
    if (!listed) {
      QVERIFY(block.textList() == nullptr);
    } else {
      QVERIFY(block.textList() != nullptr);
      QCOMPARE(int(block.textList()->format().style()), style);
    }
  }

  void readsTablesOfWordProcessors_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<double>("firstWidth");  // pixels; 0: fits its content
    // Widths are twips divided by 15, since a pixel at 96 dpi is 1/96 inch and a twip 1/1440 inch:
    // 4320 twips make 288 pixels.
    QTest::newRow("LibreOffice") << "libreoffice-writer.rtf" << 1066 / 15.0;
    QTest::newRow("AbiWord") << "abiword.rtf" << 0.0;
    QTest::newRow("pandoc") << "pandoc.rtf" << 4320 / 15.0;
  }
  void readsTablesOfWordProcessors() {
    QFETCH(QString, file);
    QFETCH(double, firstWidth);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(fixture(file), document));
    QTextTable* table = firstTable(document);
    QVERIFY(table != nullptr);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    QCOMPARE(cellText(table, 0, 0), QStringLiteral("case A1"));
    QCOMPARE(cellText(table, 0, 1), QStringLiteral("case B1"));
    QCOMPARE(cellText(table, 1, 0), QStringLiteral("case A2"));
    QCOMPARE(cellText(table, 1, 1), QStringLiteral("case B2"));
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    // Columns that fit their content have no constraints at all, which is stricter than a first
    // width of 0.
    if (firstWidth == 0) {
      QVERIFY(widths.isEmpty());
    } else {
      // value(0) gives a length of 0 when the list is empty, so missing widths fail the comparison
      // instead of reading past the end.
      QCOMPARE(widths.value(0).rawValue(), firstWidth);
    }
  }

  void readsPicturesOfWordProcessors_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("shown");
    // A 2 × 2 PNG: LibreOffice shows it 30 twips scaled by 800 %, pandoc at
    // 240 twips, AbiWord at 40 twips scaled by 799 %.
    QTest::newRow("LibreOffice") << "libreoffice-writer.rtf" << QSize(16, 16);
    QTest::newRow("pandoc") << "pandoc.rtf" << QSize(16, 16);
    // 40 twips × 7.99 = 319.6 twips, and divided by 15 that is 21.3 pixels, rounded to 21. The two
    // rows above come to 240 twips, or 16 pixels.
    QTest::newRow("AbiWord") << "abiword.rtf" << QSize(21, 21);
  }
  void readsPicturesOfWordProcessors() {
    QFETCH(QString, file);
    QFETCH(QSize, shown);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(fixture(file), document));
    const QList<QImage> pictures = images(document);
    QCOMPARE(pictures.size(), 1);  // LibreOffice's metafile copy for older readers is skipped
    // The scale belongs to the image format only; the stored picture keeps its own 2 × 2 pixels.
    QCOMPARE(pictures.first().size(), QSize(2, 2));
    const QTextImageFormat format = firstImageFormat(document);
    QCOMPARE(QSize(qRound(format.width()), qRound(format.height())), shown);
  }

  void metafilesShowAPlaceholderAndGoBackAsTheyCame() {
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // RTF carries picture data as hex digits, hence toHex.
    const QByteArray metafile = QByteArray("\x01\x00\x09\x00\x00\x03", 6).toHex();
    const QByteArray rtf =
        "{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1500\\pichgoal750 " + metafile +
        "}b\\par}";
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(rtf, document));
    // U+FFFC is the character that stands for an object in the text of a QTextDocument.
    QCOMPARE(document.begin().text(), QStringLiteral("a\uFFFCb"));
    const QList<QImage> pictures = images(document);
    QCOMPARE(pictures.size(), 1);
    QVERIFY(!pictures.first().isNull());  // something is drawn where the picture stands
    const QTextImageFormat format = firstImageFormat(document);
    // The size comes from the goal values in twips, 1500 / 15 = 100 and 750 / 15 = 50, not from
    // \picw and \pich.
    QCOMPARE(QSizeF(format.width(), format.height()), QSizeF(100, 50));

    const QByteArray written = dodurada::rtf::writeRtf(document);
    // The header words and the hex digits must come back unchanged; only the space between them
    // has become a line break.
    QVERIFY2(
        written.contains("{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1500\\pichgoal750\n" +
                         metafile + "}"),
        written.constData());
  }

  void linkedPicturesAreNeverFetched() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    // The linked file exists and is a valid picture, so an empty result cannot come from a broken
    // link.
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    const QByteArray url = QUrl::fromLocalFile(path).toEncoded();
    const QByteArray rtf = "{\\rtf1 {\\field{\\*\\fldinst INCLUDEPICTURE \"" + url +
                           "\" \\\\d}{\\fldrslt texte}}\\par}";
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(rtf, document));
    // Of the field only its result is kept as text; the instruction with the address does not
    // show.
    QCOMPARE(document.toPlainText(), QStringLiteral("texte"));
    QVERIFY(images(document).isEmpty());
  }

  // Text pasted from another program can show pictures of local files; a
  // save stores them in the file.
  void pastedPicturesAreSavedInTheFile() {
    QTemporaryDir dir;
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(0, 128, 255));
    // One half-transparent pixel shows whether the alpha channel survives the file.
    image.setPixelColor(1, 1, QColor(255, 0, 0, 128));
    const QString picture = dir.filePath(QStringLiteral("collé.png"));
    QVERIFY(image.save(picture));
    QTextDocument document;
    // The shown size, 30 × 20, differs from the picture's own 3 × 2, so the check after loading
    // can tell which of the two was kept.
    document.setHtml(QStringLiteral("<p>Photo <img src=\"%1\" width=\"30\" height=\"20\"> ici</p>")
                         .arg(QUrl::fromLocalFile(picture).toString()));
    // Makes sure that the link resolves before the save; otherwise the rest would test a picture
    // that was never there.
    QCOMPARE(images(document).size(), 1);

    const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
    dodurada::saveMonthFile(document, path);
    QVERIFY(QFile::remove(picture));  // the file keeps the picture, not a link to it
    QTextDocument loaded;
    QVERIFY(dodurada::loadMonthFile(path, loaded));
    const QList<QImage> pictures = images(loaded);
    QCOMPARE(pictures.size(), 1);
    // QImage compares the pixel format too, so the loaded picture is first brought to the format
    // of the original.
    QCOMPARE(pictures.first().convertToFormat(QImage::Format_ARGB32), image);
    const QTextImageFormat format = firstImageFormat(loaded);
    QCOMPARE(QSizeF(format.width(), format.height()), QSizeF(30, 20));
    QCOMPARE(loaded.begin().text(), QStringLiteral("Photo \uFFFC ici"));
  }

  void readsParagraphAndRunFormats() {
    const QByteArray rtf =
        "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}"
        "\\pard\\qc centr\\'e9\\par"
        "\\pard\\qr\\li720\\ri360\\fi-360 \\'e0 droite\\par"
        "\\pard\\qj E = mc{\\super 2} H{\\sub 2}O {\\highlight1 surlign\\'e9}\\par}";
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(rtf, document));
    const QTextBlock centred = document.begin();
    QCOMPARE(centred.blockFormat().alignment(), Qt::AlignHCenter);
    const QTextBlockFormat right = centred.next().blockFormat();
    QCOMPARE(right.alignment(), Qt::AlignRight);
    // Indents are twips at 15 to the pixel: 720 gives 48, 360 gives 24, and the negative first
    // line -360 gives -24.
    QCOMPARE(right.leftMargin(), 48.0);
    QCOMPARE(right.rightMargin(), 24.0);
    QCOMPARE(right.textIndent(), -24.0);
    const QTextBlock third = centred.next().next();
    QCOMPARE(third.blockFormat().alignment(), Qt::AlignJustify);
    // The first "2" in the text is the exponent after "mc". A found cursor stands behind its
    // match, and charFormat() describes the character before it.
    QCOMPARE(document.find(QStringLiteral("2")).charFormat().verticalAlignment(),
             QTextCharFormat::AlignSuperScript);
    // This search starts behind the "H", so it meets the 2 of H2O and not the exponent. An h added
    // to the earlier paragraphs would break that, as the search ignores case.
    QCOMPARE(document.find(QStringLiteral("2"), document.find(QStringLiteral("H")))
                 .charFormat()
                 .verticalAlignment(),
             QTextCharFormat::AlignSubScript);
    // \highlight1 names the first colour after the empty entry 0 of the colour table, here yellow.
    QCOMPARE(document.find(QStringLiteral("surligné")).charFormat().background().color(),
             QColor(255, 255, 0));
  }
};

// QTEST_MAIN creates the application object that pixmaps need. The .moc include after it must
// stay, because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(RtfStructureTest)
#include "tst_rtf_structure.moc"
