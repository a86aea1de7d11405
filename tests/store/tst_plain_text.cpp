// The plain-text fallback: encodings and line ends.
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include "SheetFixture.hpp"
#include "store/PlainText.hpp"

using dodurada::test::blockTexts;

// Qt Test runs each slot once per row of its _data function. The first test sends file bytes
// through decodePlainText and then setPlainTextContent; the other two check each half alone, so a
// failure shows which half broke.
class PlainTextTest : public QObject {
  Q_OBJECT

 private slots:
  // No column for the expected text: whatever the encoding, each file must give the same two
  // blocks.
  void readsTheSameLinesInEveryEncoding_data() {
    QTest::addColumn<QString>("file");
    QTest::newRow("Windows-1252") << "plain-cp1252.txt";
    QTest::newRow("UTF-8") << "plain-utf8.txt";
    QTest::newRow("UTF-8 with byte order mark") << "plain-utf8-bom.txt";
  }
  void readsTheSameLinesInEveryEncoding() {
    QFETCH(QString, file);
    QFile input(QStringLiteral(DODURADA_TEST_DATA "/text/") + file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QTextDocument document;
    dodurada::rtf::setPlainTextContent(document, dodurada::rtf::decodePlainText(input.readAll()));
    QCOMPARE(blockTexts(document),
             (QStringList{QStringLiteral("Mai         2024"),
                          QStringLiteral("Dimanche  05/05/2024: réunion à 10h, Noël, Pâques, "
                                         "Août, 5 €")}));
  }

  void decodes_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
    QTest::newRow("LF") << QByteArray("a\nb") << "a\nb";
    QTest::newRow("CR") << QByteArray("a\rb") << "a\nb";
    // CR LF counts as one line end and the lone CR as a second, hence one blank line; the final LF
    // stays in the decoded text.
    QTest::newRow("mixed, blank line kept") << QByteArray("a\r\n\rb\n") << "a\n\nb\n";
    QTest::newRow("Windows-1252 looking like nothing else")
        << QByteArray("caf\xe9 \x80 \x9c") << QStringLiteral("café € œ");
    QTest::newRow("UTF-8 without mark") << QByteArray("caf\xc3\xa9") << QStringLiteral("café");
    // C3 A9 alone would be a valid "é", but the last C3 lacks its second byte, so all the bytes
    // are read as Windows-1252, the valid pair included.
    QTest::newRow("cut UTF-8 sequence is Windows-1252")
        << QByteArray("\xc3\xa9t\xc3") << QStringLiteral("Ã©tÃ");
    // After the mark there is no falling back to Windows-1252: FF becomes U+FFFD, not "ÿ", and the
    // mark itself is dropped.
    QTest::newRow("byte order mark with a bad byte")
        << QByteArray("\xEF\xBB\xBFok\xff") << QStringLiteral("ok\uFFFD");
    QTest::newRow("empty") << QByteArray() << "";
  }
  void decodes() {
    QFETCH(QByteArray, data);
    QFETCH(QString, text);
    QCOMPARE(dodurada::rtf::decodePlainText(data), text);
  }

  void setsOneBlockPerLine_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("blocks");
    QTest::newRow("final line end adds no line") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("blank lines stay") << "a\n\n\nb" << QStringList{"a", "", "", "b"};
    // A QTextDocument has at least one block, so this row and the empty text give the same result.
    QTest::newRow("only a line end") << "\n" << QStringList{""};
    QTest::newRow("empty") << "" << QStringList{""};
    QTest::newRow("trailing spaces") << "a  \n  " << QStringList{"a  ", "  "};
  }
  void setsOneBlockPerLine() {
    QFETCH(QString, text);
    QFETCH(QStringList, blocks);
    QTextDocument document;
    // Starts from red text, so that old paragraphs or their colour surviving the call would show.
    document.setHtml(QStringLiteral("<p style='color:red'>ancien</p><p>texte</p>"));
    dodurada::rtf::setPlainTextContent(document, text);
    QCOMPARE(blockTexts(document), blocks);
    QVERIFY(!document.begin().charFormat().hasProperty(QTextFormat::ForegroundBrush));
  }
};

QTEST_MAIN(PlainTextTest)
#include "tst_plain_text.moc"
