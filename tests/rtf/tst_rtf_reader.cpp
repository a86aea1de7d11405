// Reading the RTF that word processors write: text paragraph by paragraph,
// fonts, colours and styles, and nothing of what is not text.
#include <QColor>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

#include "SheetFixture.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"
#include "tests/TestFiles.hpp"

using dodurada::test::blockTexts;
using dodurada::test::fixture;

namespace {

// Keeps the order and drops empty paragraphs, so the tests do not depend on how many blank lines a
// file holds. A line made of spaces is not empty and stays.
QStringList nonEmpty(const QStringList& texts) {
  QStringList kept;
  for (const QString& text : texts) {
    if (!text.isEmpty()) kept << text;
  }
  return kept;
}

// The run holding `needle`, or an invalid fragment.
QTextFragment fragmentWith(const QTextDocument& document, const QString& needle) {
  // Blocks are searched in document order and the first match wins. The needle must lie within one
  // run: text split by a change of format is not found.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().text().contains(needle)) return it.fragment();
    }
  }
  // A default fragment is invalid, which lets the caller tell missing text from a wrong format.
  return {};
}

// What the three converters made of the same page share.
QStringList sharedParagraphs() {
  return {
      QStringLiteral("Mai 2024"),
      QStringLiteral("Dimanche 05/05/2024:"),
      QStringLiteral("Lundi 06/05/2024: rendez-vous chez le médecin à 9h"),
      QStringLiteral("Italique, gras, souligné, barré et grand."),
      QStringLiteral("Accents : é è ê ë à â ç ô û ù ï î œ Œ € « guillemets » — tiret… Noël, "
                     "Pâques, Pentecôte, Août, Décembre"),
      QStringLiteral("Hors Windows-1252 : Ω ≠ ✓ 日本"),
      QStringLiteral("Ligne avec\u2028saut de ligne et tabulation."),
      QStringLiteral("Police à chasse fixe, verte"),
      QStringLiteral("Un lien : example.org"),
      QStringLiteral("premier point"),  // list items: the list draws the bullets
      QStringLiteral("second point"),
  };
}

}  // namespace

// Each test reads complete RTF through readRtf() and then questions the QTextDocument it filled,
// so tokens, tables and building are checked together. Samples from word processors come from
// fixture files; small edge cases are written out in the rows.
class RtfReaderTest : public QObject {
  Q_OBJECT

 private slots:
  void readsEveryParagraph_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("paragraphs");  // the non-empty ones, in order
    // A line of 72 spaces, expected as a paragraph in its own right above and below the month.
    const QString sheetRule(72, u' ');

    // Table cells are paragraphs of their own; a picture is one object character.
    const QStringList cells{QStringLiteral("case A1"), QStringLiteral("case B1"),
                            QStringLiteral("case A2"), QStringLiteral("case B2")};
    QTest::newRow("LibreOffice") << "libreoffice-writer.rtf"
                                 << sharedParagraphs() + cells +
                                        QStringList{QStringLiteral("Image : \uFFFC fin."),
                                                    QStringLiteral("Surligné jaune")};
    // The shared lines are the same as for LibreOffice; the difference is that no space stands
    // between the picture and the word after it.
    QTest::newRow("AbiWord") << "abiword.rtf"
                             << sharedParagraphs() + cells +
                                    QStringList{QStringLiteral("Image : \uFFFCfin."),
                                                QStringLiteral("Surligné jaune")};
    // pandoc writes its list as text, bullets and all.
    QStringList pandocParagraphs = QStringList{QStringLiteral("Notes de mai")} + sharedParagraphs();
    // The entry is found by its text, so lines may be added to sharedParagraphs() without shifting
    // anything here. The text must match exactly: indexOf() gives -1 otherwise, which replace()
    // does not accept.
    pandocParagraphs.replace(pandocParagraphs.indexOf(QStringLiteral("premier point")),
                             QStringLiteral("•\tpremier point"));
    pandocParagraphs.replace(pandocParagraphs.indexOf(QStringLiteral("second point")),
                             QStringLiteral("•\tsecond point"));
    QTest::newRow("pandoc") << "pandoc.rtf"
                            << pandocParagraphs + cells +
                                   QStringList{QStringLiteral("Image : \uFFFC fin."),
                                               QStringLiteral("Surligné jaune")};
    // Runs of spaces and the leading tab have to come through as they are. The line break is
    // U+2028 inside the third paragraph and does not start a new one.
    QTest::newRow("WordPad") << "wordpad-style.rtf"
                             << QStringList{
                                    QStringLiteral("Dimanche  05/05/2024:"),
                                    QStringLiteral("Lundi       06/05/2024: réunion à 10h"),
                                    QStringLiteral("Texte écrit en italique, avec €uros et Ω "
                                                   "oméga.\u2028Suite après un saut de ligne."),
                                    QStringLiteral("\tFin")};
    // The spaces that pad the ends of lines are part of the expected text, 31, 43, 43 and 18 of
    // them, so a reader that trimmed its paragraphs would fail.
    QTest::newRow("older rich edit")
        << "older-richedit-style.rtf"
        << QStringList{sheetRule,
                       QStringLiteral("Mai         2024"),
                       sheetRule,
                       QStringLiteral("Mercredi    01/05/2024:Fête travail") + QString(31, u' '),
                       QStringLiteral("Jeudi         02/05/2024:") + QString(43, u' '),
                       QStringLiteral("Dimanche  05/05/2024:") + QString(43, u' '),
                       QStringLiteral("Lundi         06/05/2024:note tapée par l'utilisateur") +
                           QString(18, u' ')};
    // Text in double-byte code pages, as a word processor on Japanese,
    // Chinese or Korean Windows writes it: lead bytes escaped, trail bytes in
    // the ASCII range often left as plain text ("\\'83V" for シ).
    QTest::newRow("Japanese, \\ansicpg932")
        << "wordpad-japanese.rtf"
        << QStringList{QStringLiteral("シンセサイザーの練習、午後３時。"),
                       QStringLiteral("ﾊﾝｶｸ ｶﾀｶﾅ と ASCII : rendez-vous 15h"),
                       QStringLiteral("表示・ソース")};
    // Latin letters and digits stand among the Chinese characters, so the decoder has to pass
    // between one-byte and two-byte characters within a line.
    QTest::newRow("Simplified Chinese, \\ansicpg936")
        << "wordpad-chinese-simplified.rtf"
        << QStringList{QStringLiteral("合成器练习，下午三点。"),
                       QStringLiteral("会议 à 10h，记得带文件")};
    // The syllable 똠 is missing from the older KS X 1001 set and was added by code page 949, so a
    // decoder for plain EUC-KR is not enough.
    QTest::newRow("Korean, \\ansicpg949")
        << "wordpad-korean.rtf"
        << QStringList{QStringLiteral("신시사이저 연습, 오후 3시."),
                       QStringLiteral("똠방각하 회의")};
    // Big5 trail bytes may be a backslash or a brace, then escaped.
    QTest::newRow("Traditional Chinese, \\ansicpg950")
        << "wordpad-chinese-traditional.rtf"
        << QStringList{QStringLiteral("合成器練習，下午三點。"),
                       QStringLiteral("許功蓋 {括號} 與 \\ 反斜線")};
    // The code page has to follow the font inside a single paragraph: the kana belong to the
    // Japanese font, while the French words around them are in the document's own code page.
    QTest::newRow("Japanese font in a Windows-1252 document")
        << "wordpad-french-with-japanese-font.rtf"
        << QStringList{QStringLiteral("Noël : シンセサ € fin")};
  }
  void readsEveryParagraph() {
    QFETCH(QString, file);
    QFETCH(QStringList, paragraphs);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(fixture(file), document));
    // The whole list is compared, so a paragraph too many, such as a font name taken for text,
    // fails as surely as one that is lost.
    QCOMPARE(nonEmpty(blockTexts(document)), paragraphs);
  }

  // RTF keeps fonts, styles, field instructions and picture bytes in groups of their own. Each row
  // names strings that would turn up in the text if such a group were not skipped.
  void showsNothingOfTablesAndDestinations_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("absent");
    // None of these occurs in the paragraphs expected from the four files, not even a semicolon or
    // a brace, so a single stray character gives away a leaking table. The string 89504e47 is the
    // start of a PNG file in hex.
    const QStringList everywhere{QStringLiteral("Times New Roman"),
                                 QStringLiteral("HYPERLINK"),
                                 QStringLiteral("https"),
                                 QStringLiteral("89504e47"),
                                 QStringLiteral("cellx"),
                                 QStringLiteral("trowd"),
                                 QStringLiteral(";"),
                                 QStringLiteral("\\"),
                                 QStringLiteral("{"),
                                 QStringLiteral("}")};
    QTest::newRow("LibreOffice") << "libreoffice-writer.rtf"
                                 << everywhere + QStringList{QStringLiteral("Notes de mai"),
                                                             QStringLiteral("Heading"),
                                                             QStringLiteral("Arial Unicode"),
                                                             QStringLiteral("Default Page Style"),
                                                             QStringLiteral("wzDescription"),
                                                             QStringLiteral("LibreOffice")};
    QTest::newRow("AbiWord") << "abiword.rtf"
                             << everywhere + QStringList{QStringLiteral("Notes de mai"),
                                                         QStringLiteral("Heading"),
                                                         QStringLiteral("attach"),
                                                         QStringLiteral("NULL"),
                                                         QStringLiteral("Nimbus Sans")};
    // The words "Notes de mai" are not listed here, because in this file they are the first
    // paragraph of the body. In the two files above they must stay hidden.
    QTest::newRow("pandoc") << "pandoc.rtf" << everywhere + QStringList{QStringLiteral("Courier")};
    QTest::newRow("WordPad") << "wordpad-style.rtf"
                             << everywhere + QStringList{QStringLiteral("Riched20"),
                                                         QStringLiteral("ignorez"),
                                                         QStringLiteral("Calibri")};
  }
  void showsNothingOfTablesAndDestinations() {
    QFETCH(QString, file);
    QFETCH(QStringList, absent);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(fixture(file), document));
    const QString text = document.toPlainText();
    for (const QString& needle : absent) {
      // The needle is the failure message, since the row name alone would not tell which string
      // leaked.
      QVERIFY2(!text.contains(needle), qPrintable(needle));
    }
  }

  // Each row picks one run by a piece of its text and gives the format expected of it. An empty
  // colour, like an empty family, is not checked; size and styles are checked in every row.
  void readsRunFormats_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("family");  // empty: not checked
    QTest::addColumn<QString>("colour");  // "auto": no colour of its own
    // Streamed values must have the very type of their column, hence 12.0 and not 12 in the rows.
    QTest::addColumn<double>("points");
    QTest::addColumn<QString>("styles");  // b, i, u, s

    for (const char* file : {"libreoffice-writer.rtf", "abiword.rtf"}) {
      const QString name = QString::fromLatin1(file);
      // Fills the file column and hands back the row, so that each call streams the other five
      // columns in order: needle, family, colour, points, styles. The return type is spelled out
      // because a lambda would otherwise return a copy, and QTestData cannot be copied.
      const auto row = [&](const char* what) -> QTestData& {
        return QTest::addRow("%s: %s", file, what) << name;
      };
      row("header") << "Mai 2024"
                    << "DejaVu Sans"
                    << "" << 12.0 << "bu";
      row("Sunday") << "Dimanche"
                    << "DejaVu Sans"
                    << "#ff0000" << 12.0 << "u";
      row("Monday") << "Lundi"
                    << "Liberation Serif"
                    << "#0000ff" << 12.0 << "";
      // The next words stand in one sentence, each with a style of its own, so these rows also
      // check that the style of the word before has been switched off again.
      row("italic") << "Italique"
                    << ""
                    << "" << 12.0 << "i";
      row("bold") << "gras"
                  << ""
                  << "" << 12.0 << "b";
      row("underlined") << "souligné"
                        << ""
                        << "" << 12.0 << "u";
      row("struck") << "barré"
                    << ""
                    << "" << 12.0 << "s";
      row("large") << "grand"
                   << ""
                   << "" << 20.0 << "";
      row("monospace") << "Police"
                       << "DejaVu Sans Mono"
                       << "#008000" << 12.0 << "";
    }
    QTest::newRow("pandoc: title") << "pandoc.rtf"
                                   << "Notes"
                                   << "Helvetica"
                                   << "auto" << 18.0 << "b";
    QTest::newRow("pandoc: header") << "pandoc.rtf"
                                    << "Mai 2024"
                                    << ""
                                    << "auto" << 12.0 << "bu";
    QTest::newRow("pandoc: struck") << "pandoc.rtf"
                                    << "barré"
                                    << ""
                                    << "auto" << 12.0 << "s";
    QTest::newRow("WordPad: Sunday") << "wordpad-style.rtf"
                                     << "Dimanche"
                                     << "MS Sans Serif"
                                     << "#ff0000" << 11.0 << "bu";
    QTest::newRow("WordPad: Monday") << "wordpad-style.rtf"
                                     << "Lundi"
                                     << "MS Sans Serif"
                                     << "#0000ff" << 11.0 << "";
    QTest::newRow("WordPad: auto colour") << "wordpad-style.rtf"
                                          << "Texte"
                                          << "Calibri"
                                          << "auto" << 11.0 << "";
    QTest::newRow("WordPad: italic") << "wordpad-style.rtf"
                                     << "en italique"
                                     << "Calibri"
                                     << "auto" << 11.0 << "i";
    // RTF counts font sizes in half points, so 11.5 is \fs23. Rounding to whole points would fail
    // here.
    QTest::newRow("older: header") << "older-richedit-style.rtf"
                                   << "Mai"
                                   << "MS Sans Serif"
                                   << "auto" << 11.5 << "bu";
    QTest::newRow("older: Sunday after \\plain") << "older-richedit-style.rtf"
                                                 << "Dimanche"
                                                 << "MS Sans Serif"
                                                 << "#ff0000" << 11.5 << "bu";
    // The Sunday line above it in the document is red. Going back to the automatic colour has to
    // remove the colour from the format.
    QTest::newRow("older: Monday back to auto") << "older-richedit-style.rtf"
                                                << "Lundi"
                                                << "MS Sans Serif"
                                                << "auto" << 11.5 << "bu";
  }
  void readsRunFormats() {
    QFETCH(QString, file);
    QFETCH(QString, needle);
    QFETCH(QString, family);
    QFETCH(QString, colour);
    QFETCH(double, points);
    QFETCH(QString, styles);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(fixture(file), document));
    const QTextFragment fragment = fragmentWith(document, needle);
    // Checked first, so that missing text is reported as such and not as a wrong font or size.
    QVERIFY2(fragment.isValid(), qPrintable(needle));
    const QTextCharFormat format = fragment.charFormat();
    // value(0) gives an empty string when the run has no family, so the comparison fails cleanly
    // instead of reading past the end of the list.
    if (!family.isEmpty()) QCOMPARE(format.fontFamilies().toStringList().value(0), family);
    if (colour == QLatin1String("auto")) {
      // The property itself must be absent, so that the text follows the colour of its
      // surroundings. A brush set to black would look alike on white paper but fails here.
      QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
    } else if (!colour.isEmpty()) {
      // QColor::name() writes #rrggbb in lower case, as the rows do.
      QCOMPARE(format.foreground().color().name(), colour);
    }
    QCOMPARE(format.fontPointSize(), points);
    // Both sides are true or false, so a letter that is not listed means the style must be off:
    // "bu" fails for italic text as well as for text that is not bold.
    QCOMPARE(format.fontWeight() == QFont::Bold, styles.contains(u'b'));
    QCOMPARE(format.fontItalic(), styles.contains(u'i'));
    QCOMPARE(format.fontUnderline(), styles.contains(u'u'));
    QCOMPARE(format.fontStrikeOut(), styles.contains(u's'));
  }

  // Characters of double-byte code pages are written back as Unicode
  // escapes (the writer's code page is Windows-1252), and read back the same.
  void doubleByteTextIsWrittenAsUnicode_data() {
    QTest::addColumn<QString>("file");
    // File names are enough here, as the expected text is whatever the first reading gives. The
    // same five files have their text spelled out in readsEveryParagraph_data().
    for (const char* file :
         {"wordpad-japanese.rtf", "wordpad-chinese-simplified.rtf", "wordpad-korean.rtf",
          "wordpad-chinese-traditional.rtf", "wordpad-french-with-japanese-font.rtf"}) {
      QTest::newRow(file) << QString::fromLatin1(file);
    }
  }
  void doubleByteTextIsWrittenAsUnicode() {
    QFETCH(QString, file);
    QTextDocument read;
    QVERIFY(dodurada::rtf::readRtf(fixture(file), read));
    const QByteArray written = dodurada::rtf::writeRtf(read);
    QVERIFY(written.contains("\\u"));
    QTextDocument again;
    QVERIFY(dodurada::rtf::readRtf(written, again));
    // Blank paragraphs are left out on both sides, so the round trip is judged by the paragraphs
    // that hold text.
    QCOMPARE(nonEmpty(blockTexts(again)), nonEmpty(blockTexts(read)));
  }

  // Escapes decode through the code page of the run's font or of the document.
  void decodesCodePages_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // With no code page named, bytes read as Windows-1252: EB is ë and 80 is the euro sign, which
    // Latin-1 does not have.
    QTest::newRow("document default 1252")
        << QByteArray("{\\rtf1 No\\'ebl \\'80}") << QStringLiteral("Noël €");
    // In code page 1251 the bytes CF, F0 and E8 are П, р and и; in Windows-1252 they would show as
    // Ïðè.
    QTest::newRow("\\ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}") << QStringLiteral("При");
    // The same kind of escape is read in two ways. Outside the inner group E9 is é; inside it,
    // charset 161 leads to code page 1253, where E1 and E2 are α and β.
    QTest::newRow("font charset Greek")
        << QByteArray(
               "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset161 Arial Greek;}}"
               "\\'e9{\\f1 \\'e1\\'e2}}")
        << QStringLiteral("éαβ");
    // The body selects no font, so font 0 applies and its charset 238 leads to code page 1250. The
    // second byte is the telling one: E8 is č there but è in Windows-1252, while 9A is š in both.
    QTest::newRow("font charset Central European")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\'9a\\'e8}")
        << QStringLiteral("šč");
    // In the Mac Roman set 8E is é and 88 is à; Windows-1252 would give Ž and a circumflex.
    QTest::newRow("\\mac") << QByteArray("{\\rtf1\\mac \\'8e\\'88}") << QStringLiteral("éà");
    QTest::newRow("unknown code page reads as 1252")
        << QByteArray("{\\rtf1\\ansicpg99999 \\'e9}") << QStringLiteral("é");
    // A byte above 7F that stands in the text unescaped goes through the same code page as an
    // escaped one.
    QTest::newRow("raw 8-bit text") << QByteArray("{\\rtf1 caf\xe9}") << QStringLiteral("café");
    // A lead byte whose trail never comes is dropped, never joined to what
    // follows a word.
    QTest::newRow("lead byte cut by a word")
        << QByteArray("{\\rtf1\\ansicpg932 \\'83\\tab V}") << QStringLiteral("\tV");
    // The V is byte 56, the second half of シ (83 56), and must not show as a letter. 83 93 is ン.
    QTest::newRow("raw Shift JIS bytes")
        << QByteArray("{\\rtf1\\ansicpg932 \x83V\x83\x93}") << QStringLiteral("シン");
    // 12471 is U+30B7, シ. The fallback is two bytes long, one escaped and one plain, and both are
    // skipped; \'83\'93 is then read as ン. Counting the fallback as one character would swallow
    // too much.
    QTest::newRow("\\uc2 skips a double-byte fallback")
        << QByteArray("{\\rtf1\\ansicpg932\\uc2\\u12471\\'83V\\'83\\'93}")
        << QStringLiteral("シン");
    // Each escape counts as one of the two fallbacks. Skipping just one would show a second euro
    // sign before the x.
    QTest::newRow("\\uc2 skips two fallbacks")
        << QByteArray("{\\rtf1\\uc2\\u8364\\'80\\'80x}") << QStringLiteral("€x");
    QTest::newRow("\\uc scoped by its group")
        << QByteArray("{\\rtf1{\\uc0\\u937 }\\u937?x}") << QStringLiteral("ΩΩx");
    // \~ becomes a no-break space and \_ a non-breaking hyphen, while the optional hyphen \- shows
    // nothing, so c and d stand side by side.
    QTest::newRow("control symbols")
        << QByteArray("{\\rtf1 a\\~b\\_c\\-d\\\\\\{\\}\\emdash\\lquote x\\rquote}")
        << QStringLiteral("a\u00A0b\u2011cd\\{}\u2014\u2018x\u2019");
    // Plain text is widened eight bytes at a time; a byte that is not
    // printable ASCII may stand at any place of such a stretch, or at its end.
    const QByteArray plain = "abcdefghijklmnopqrst";
    // The byte to insert and what the document should show for it. An empty string means that the
    // byte vanishes. Space and tilde are the first and last printable ASCII characters, so they
    // check both ends of the range.
    const struct {
      const char* name;
      char byte;
      QString shown;
    } strays[] = {
        {"control character", '\x01', QString()}, {"delete", '\x7f', QString()},
        {"tab", '\t', QStringLiteral("\t")},      {"8-bit byte", '\xe9', QStringLiteral("é")},
        {"space", ' ', QStringLiteral(" ")},      {"tilde", '~', QStringLiteral("~")},
    };
    for (const auto& stray : strays) {
      // With the stray byte in, the text is 21 bytes long. Counted from its start, 0 and 7 are the
      // ends of the first stretch of eight, 8, 9 and 15 lie in the second, and 16, 19 and 20 in
      // the remainder, which is too short for a stretch.
      for (const int at : {0, 7, 8, 9, 15, 16, 19, 20}) {
        QByteArray body = plain;
        body.insert(at, stray.byte);
        QString shown = QString::fromLatin1(plain);
        // The same position serves for bytes and characters, because the plain text before it has
        // one character per byte.
        shown.insert(at, stray.shown);
        QTest::addRow("%s at %d", stray.name, at) << "{\\rtf1 " + body + "}" << shown;
      }
    }
  }
  void decodesCodePages() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QTextDocument document;
    QVERIFY(dodurada::rtf::readRtf(rtf, document));
    // No row holds a \par, so the first block is all there is to compare.
    QCOMPARE(document.begin().text(), text);
  }

  void replacesTheWholeDocumentAndKeepsItsSettings() {
    QTextDocument document;
    document.setPlainText(QStringLiteral("ancien\ntexte\nici"));
    QFont font(QStringLiteral("DejaVu Sans"), 14);
    // Font and text option belong to the document and not to its text. Reading replaces the text
    // and must leave both as the caller set them.
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    document.setDefaultTextOption(option);
    QVERIFY(dodurada::rtf::readRtf("{\\rtf1 nouveau\\par}", document));
    // The list is not passed through nonEmpty(), so an empty paragraph left behind by the closing
    // \par would fail here.
    QCOMPARE(blockTexts(document), QStringList{QStringLiteral("nouveau")});
    QCOMPARE(document.defaultFont(), font);
    QVERIFY(document.defaultTextOption().flags() & QTextOption::IncludeTrailingSpaces);
  }

  void rejectsWhatIsNotRtf_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("plain text") << QByteArray("Mai 2024\r\n");
    // The control word breaks off before it becomes \rtf.
    QTest::newRow("brace only") << QByteArray("{\\rt");
    // A valid header further on does not help: anything but white space or a byte order mark in
    // front of it means refusal.
    QTest::newRow("text before the header") << QByteArray("x{\\rtf1 a}");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    QTest::newRow("binary") << QByteArray("\x00\x01{\\rtf1", 7);
  }
  void rejectsWhatIsNotRtf() {
    QFETCH(QByteArray, data);
    QTextDocument document;
    // The document holds text beforehand, to show that a refused reading changes nothing. The
    // header thus has to be judged before the old text is cleared.
    document.setPlainText(QStringLiteral("inchangé"));
    QVERIFY(!dodurada::rtf::readRtf(data, document));
    QCOMPARE(document.toPlainText(), QStringLiteral("inchangé"));
  }

  void acceptsLeadingWhiteSpaceAndByteOrderMark() {
    QTextDocument document;
    // The first three bytes are the UTF-8 byte order mark. Blanks, line ends and tabs may follow
    // it, and none of them ends up in the text.
    QVERIFY(dodurada::rtf::readRtf("\xEF\xBB\xBF \r\n\t{\\rtf1 ok}", document));
    QCOMPARE(document.toPlainText(), QStringLiteral("ok"));
  }
  // Every way a font table may close its entries gives every font.
  void fontTableEntriesEndWithTheirGroupOrASemicolon_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::newRow("semicolons") << QByteArray("{\\fonttbl{\\f0 Arial;}{\\f1 Times;}}");
    // No semicolon at all: the closing brace has to store the font.
    QTest::newRow("groups") << QByteArray("{\\fonttbl{\\f0 Arial}{\\f1 Times}}");
    QTest::newRow("group, then semicolon") << QByteArray("{\\fonttbl{\\f0 Arial}{\\f1 Times;}}");
    // No inner groups: here the semicolon alone parts one font from the next.
    QTest::newRow("without groups") << QByteArray("{\\fonttbl\\f0 Arial;\\f1 Times;}");
    // The group marked \* is skipped, and its end must not close the entry around it. The name
    // comes after that group, so f0 is Arial, neither Helvetica nor a font without a name.
    QTest::newRow("with a skipped alternative")
        << QByteArray("{\\fonttbl{\\f0{\\*\\falt Helvetica}Arial}{\\f1 Times}}");
  }
  void fontTableEntriesEndWithTheirGroupOrASemicolon() {
    QFETCH(QByteArray, table);
    QTextDocument document;
    // One run for each font, so an entry that is lost, merged or stored under the wrong number
    // shows in the family of its run.
    QVERIFY(dodurada::rtf::readRtf("{\\rtf1" + table + "{\\f0 un}{\\f1 deux}\\par}", document));
    // The whole list of families is compared, so a second name attached to the font would fail
    // too.
    QCOMPARE(
        fragmentWith(document, QStringLiteral("un")).charFormat().fontFamilies().toStringList(),
        QStringList{QStringLiteral("Arial")});
    QCOMPARE(
        fragmentWith(document, QStringLiteral("deux")).charFormat().fontFamilies().toStringList(),
        QStringList{QStringLiteral("Times")});
  }
};

// Text documents and fonts need the application object that this main function creates. The
// include after it brings in the meta-object code for a Q_OBJECT class declared in a source file.
QTEST_MAIN(RtfReaderTest)
#include "tst_rtf_reader.moc"
