// The parts of the RTF reader, each on its own: the tokenizer, the readers of
// the font, colour and list tables and of pictures, and the document builder.
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>
#include <optional>
#include <string_view>

#include "rtf/ColourTableReader.hpp"
#include "rtf/DocumentPlacement.hpp"
#include "rtf/FontTableReader.hpp"
#include "rtf/ListStyles.hpp"
#include "rtf/ListTableReader.hpp"
#include "rtf/PictureReader.hpp"
#include "rtf/RtfTokenizer.hpp"

using namespace dodurada::rtf;

namespace {

// Tokens in a compact notation: { } \word(n) \sym 'hh "text".
QStringList tokens(const QByteArray& data) {
  QStringList out;
  Tokenizer tokenizer(data, 0);
  // Only Kind::End leaves this loop, since each break below leaves just the switch. Data cut short
  // must therefore still lead the tokenizer to End, or the test hangs.
  for (Token token = tokenizer.next(); token.kind != Token::Kind::End; token = tokenizer.next()) {
    switch (token.kind) {
      case Token::Kind::GroupStart:
        out << QStringLiteral("{");
        break;
      case Token::Kind::GroupEnd:
        out << QStringLiteral("}");
        break;
      case Token::Kind::Word:
        // The parameter is added only when hasParameter is set, so a word without one and a word
        // with parameter 0 give different strings: \b against \b(0).
        out << QStringLiteral("\\") +
                   QString::fromLatin1(token.word.data(), qsizetype(token.word.size())) +
                   (token.hasParameter ? QStringLiteral("(%1)").arg(token.parameter) : QString());
        // The bytes announced by \bin are not RTF and have to be taken before the next call to
        // next(), which would read them as braces and words.
        if (token.word == "bin") {
          out << QStringLiteral("bin:") +
                     QString::fromLatin1(tokenizer.takeBinary(token.parameter).toByteArray());
        }
        break;
      case Token::Kind::Symbol:
        out << QStringLiteral("\\") + QChar::fromLatin1(token.symbol);
        break;
      case Token::Kind::Byte:
        // Padding to two lower-case digits makes \'e9 and \'E9 give the same string.
        out << QStringLiteral("'%1").arg(token.byte, 2, 16, QChar(u'0'));
        break;
      case Token::Kind::Text:
        out << u'"' + QString::fromLatin1(token.text.toByteArray()) + u'"';
        break;
      case Token::Kind::End:
        break;
    }
  }
  return out;
}

// Hands a destination reader one word, as the reader's driver does.
void word(DestinationReader& reader, std::string_view name, std::optional<int> parameter = {}) {
  // A name that findWord does not know fails here, but QVERIFY2 returns from this helper alone:
  // the calling test runs on. The message needs name.data() to end in a zero, as the literals
  // passed here do.
  const WordInfo* info = findWord(name);
  QVERIFY2(info != nullptr, name.data());
  // Fresh properties for every call: what a reader must remember from one word to the next has to
  // live in the reader itself.
  Properties group;
  // A missing parameter arrives as false and 0, an explicit zero as true and 0, so the reader can
  // tell them apart.
  reader.word(group, WordEvent{*info, name, parameter.has_value(), parameter.value_or(0)});
}

void text(DestinationReader& reader, QStringView characters) {
  Properties group;
  reader.text(group, characters);
}

void bytes(DestinationReader& reader, QByteArrayView data) {
  Properties group;
  reader.bytes(group, data, false);
}

Paragraph paragraph(const QString& text) {
  Paragraph made;
  if (!text.isEmpty()) made.runs.push_back(Run{text, QTextCharFormat{}});
  return made;
}

}  // namespace

// Qt runs the private slots as tests. A slot with a partner named _data runs once for each row
// that partner adds, so the columns fetched must match those added by name and type.
class RtfPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void tokenizerCutsTheData_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("groups, words, text")
        << QByteArray("{\\b gras}") << QStringList{"{", "\\b", "\"gras\"", "}"};
    QTest::newRow("parameters and the space that ends a word")
        << QByteArray("\\fs24 a\\li-360\\u8364?")
        << QStringList{"\\fs(24)", "\"a\"", "\\li(-360)", "\\u(8364)", "\"?\""};
    // The line end yields no token, yet it cuts the text: a and b arrive apart, not as one token
    // ab.
    QTest::newRow("line ends are dropped") << QByteArray("a\r\nb") << QStringList{"\"a\"", "\"b\""};
    QTest::newRow("hex byte") << QByteArray("\\'e9\\'E9") << QStringList{"'e9", "'e9"};
    // Without hex digits there is no Byte token, and both characters stay in the text.
    QTest::newRow("broken hex byte shows nothing") << QByteArray("\\'zz") << QStringList{"\"zz\""};
    QTest::newRow("control symbols")
        << QByteArray("\\~\\*\\\\") << QStringList{"\\~", "\\*", "\\\\"};
    // The token is still a Word, with an empty name, so the forty letters do not leak into the
    // text.
    QTest::newRow("overlong word has no name")
        << QByteArray("\\") + QByteArray(40, 'x') + " a" << QStringList{"\\", "\"a\""};
    // The value is held at the largest 32-bit int instead of wrapping round to some other number.
    QTest::newRow("huge parameter is clamped")
        << QByteArray("\\fs99999999999999") << QStringList{"\\fs(2147483647)"};
    QTest::newRow("binary data") << QByteArray("\\bin3 {}\\x")
                                 << QStringList{"\\bin(3)", "bin:{}\\", "\"x\""};
    // Nine bytes are announced and two are left: takeBinary() hands out those two, and the next
    // token is End.
    QTest::newRow("binary data cut short")
        << QByteArray("\\bin9 ab") << QStringList{"\\bin(9)", "bin:ab"};
  }
  void tokenizerCutsTheData() {
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expected);
    QCOMPARE(tokens(data), expected);
  }

  void wordsAreFoundByTheirWholeName_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("word");  // -1: not a word this reader knows
    const auto row = [](const char* name, int word) {
      QTest::newRow(name[0] != 0 ? name : "(empty)") << QByteArray(name) << word;
    };
    row("par", static_cast<int>(Word::Par));
    row("pard", static_cast<int>(Word::Pard));
    row("b", static_cast<int>(Word::Bold));
    row("u", static_cast<int>(Word::Unicode));
    row("uc", static_cast<int>(Word::UnicodeSkip));
    row("ul", static_cast<int>(Word::Underline));
    row("ulnone", static_cast<int>(Word::UnderlineNone));
    // Several names may share one Word: this one gives the same value as ul.
    row("ulthdashdd", static_cast<int>(Word::Underline));
    row("listoverridetable", static_cast<int>(Word::ListTable));
    row("colorschememapping", static_cast<int>(Word::SkipDestination));
    row("pngblip", static_cast<int>(Word::PictureKind));
    // Near misses come next: a known name cut short, one with a letter too many, and others in the
    // wrong case. The match is on the whole name and minds case.
    row("pa", -1);
    row("parx", -1);
    row("B", -1);
    row("Par", -1);
    row("pbr", -1);
    row("zzz", -1);
    row("", -1);
    row("listoverridetablelistoverridetablex", -1);
  }
  void wordsAreFoundByTheirWholeName() {
    QFETCH(QByteArray, name);
    QFETCH(int, word);
    const WordInfo* info =
        findWord(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    QCOMPARE(info != nullptr ? static_cast<int>(info->word) : -1, word);
  }

  void fontTableReadsNamesAndCodePages() {
    const DocumentSettings settings;
    FontTableReader fonts(settings);
    word(fonts, "f", 0);
    // Charset 161 is Greek, which the reader turns into code page 1253.
    word(fonts, "fcharset", 161);
    // Neither the leading space nor the closing semicolon belongs to the name.
    text(fonts, u" Arial Greek;");
    word(fonts, "f", 3);
    word(fonts, "cpg", 1250);
    text(fonts, u"Tahoma");
    fonts.groupEnd(true);  // an entry may end with its group
    word(fonts, "f", 4);
    // The tab and the line separator are dropped from inside the name.
    text(fonts, u"Tab\tbed\u2028;");
    QCOMPARE(fonts.find(0)->family, QStringLiteral("Arial Greek"));
    QCOMPARE(fonts.find(0)->codePage, 1253);
    QCOMPARE(fonts.find(3)->family, QStringLiteral("Tahoma"));
    QCOMPARE(fonts.find(3)->codePage, 1250);
    QCOMPARE(fonts.find(4)->family, QStringLiteral("Tabbed"));
    // Fonts are found by their \f number, not by their place in the table: 3 and 4 are the second
    // and third entries, and 1 belongs to none.
    QVERIFY(fonts.find(1) == nullptr);
  }

  // A semicolon closes an entry. One closed without any component is the automatic colour: it
  // takes up an index, but find() gives null for it.
  void colourTableKeepsTheAutomaticColour() {
    ColourTableReader colours;
    text(colours, u";");
    word(colours, "red", 255);
    word(colours, "green", 300);  // clamped
    // The first semicolon closes the yellow entry, the second an empty one. Components must not
    // carry over, or entry 2 would be yellow as well.
    text(colours, u";;");
    word(colours, "blue", 128);
    text(colours, u";");
    QCOMPARE(colours.size(), 4);
    QVERIFY(colours.find(0) == nullptr);
    QCOMPARE(*colours.find(1), QColor(255, 255, 0));
    QVERIFY(colours.find(2) == nullptr);
    QCOMPARE(*colours.find(3), QColor(0, 0, 128));
  }

  // A lookup goes from the \ls number to an override, from its list id to a list, and then to the
  // level. The overrides name the lists in reverse order, so taking a position for an id would
  // fail.
  void listTableFindsLevelsThroughOverrides() {
    ListTableReader lists;
    word(lists, "list");
    word(lists, "listlevel");
    word(lists, "levelnfc", 0);
    word(lists, "li", 720);
    word(lists, "listlevel");
    word(lists, "levelnfc", 23);
    // The id follows the levels it belongs to, so they are read before their list can be named.
    word(lists, "listid", 77);
    word(lists, "list");
    word(lists, "listlevel");
    word(lists, "levelnfc", 4);
    word(lists, "listid", 88);
    word(lists, "listoverride");
    word(lists, "listid", 88);
    word(lists, "ls", 1);
    word(lists, "listoverride");
    word(lists, "listid", 77);
    word(lists, "ls", 2);
    QCOMPARE(lists.find(1, 0)->style, QTextListFormat::ListLowerAlpha);
    QCOMPARE(lists.find(2, 0)->style, QTextListFormat::ListDecimal);
    QCOMPARE(lists.find(2, 0)->leftTwips, 720);
    QCOMPARE(lists.find(2, 1)->style, QTextListFormat::ListDisc);
    QVERIFY(!lists.find(2, 2));  // no such level
    QVERIFY(!lists.find(3, 0));  // no such override
  }

  void numberFormatsMapBothWays() {
    // Each of these formats has to survive the way to a Qt list style and back.
    for (int format : {0, 1, 2, 3, 4, 23})
      QCOMPARE(numberFormatOfListStyle(listStyleOfNumberFormat(format)), format);
    // An unlisted format falls back to a disc, which maps back to 23, so it is checked one way
    // only.
    QCOMPARE(listStyleOfNumberFormat(255), QTextListFormat::ListDisc);
  }

  void pictureReaderTakesHexAndBinary() {
    PictureReader reader;
    word(reader, "pngblip");
    word(reader, "picwgoal", 300);
    word(reader, "pichgoal", -5);  // negative sizes mean nothing
    word(reader, "picscalex", 50);
    // Blanks and line ends between digits are skipped. This gives 89, 50 and 4E, with a 4 left
    // over.
    bytes(reader, "89 50\n4E4");
    // The 4 kept from the call before and this 7 make 0x47, the letter G; the x is no digit and is
    // dropped.
    bytes(reader, "7x");  // the nibble left over pairs with the next digit
    // Raw bytes join the same data unchanged, so the line end that hex input would skip is kept
    // here.
    reader.binary(QByteArrayView("\r\n", 2));
    const Picture& picture = reader.picture();
    QCOMPARE(picture.kind, QByteArray("pngblip"));
    QCOMPARE(picture.data, QByteArray("\x89PNG\r\n"));
    QCOMPARE(picture.goalWidth, 300);
    QCOMPARE(picture.goalHeight, 0);
    QCOMPARE(picture.scaleX, 50);
    QCOMPARE(picture.scaleY, 100);
    // begin() drops the bytes gathered so far, so that one reader can serve several pictures.
    reader.begin();
    word(reader, "wmetafile", 8);
    // For this kind the parameter becomes part of the name.
    QCOMPARE(reader.picture().kind, QByteArray("wmetafile8"));
    QVERIFY(reader.picture().data.isEmpty());
  }

  void builderPlacesParagraphsListsAndTables() {
    QTextDocument document;
    document.setPlainText(QStringLiteral("ancien"));
    {
      DocumentPlacement builder(document);
      builder.addParagraph(paragraph(QStringLiteral("avant")));
      Paragraph item = paragraph(QStringLiteral("un"));
      item.list = ListMembership{ListKey{0, 1, 0}, QTextListFormat()};
      item.list->format.setStyle(QTextListFormat::ListDecimal);
      // Both items carry the same ListKey, which is what puts them into one QTextList.
      builder.addParagraph(item);
      item.runs.front().text = QStringLiteral("deux");
      builder.addParagraph(item);
      for (const char* text : {"A1", "B1"}) {
        builder.addCellParagraph(paragraph(QString::fromLatin1(text)));
        builder.endCell();
      }
      builder.endRow({1500, 3000});
      builder.addCellParagraph(paragraph(QStringLiteral("A2")));
      builder.addCellParagraph(paragraph(QStringLiteral("A2 suite")));
      builder.endCell();
      builder.addCellParagraph(paragraph(QStringLiteral("B2")));
      builder.addCellParagraph(
          paragraph(QStringLiteral("C2")));  // a row without \row: closed by the next paragraph
      builder.addParagraph(paragraph(QStringLiteral("après")));
      builder.finish();
    }
    // The old text is gone, and no empty block is left in front of the first paragraph.
    QCOMPARE(document.begin().text(), QStringLiteral("avant"));
    const QTextBlock one = document.begin().next();
    QCOMPARE(one.text(), QStringLiteral("un"));
    QVERIFY(one.textList() != nullptr);
    QCOMPARE(one.textList(), one.next().textList());
    QCOMPARE(one.textList()->count(), 2);

    QTextTable* table = nullptr;
    // The last child frame wins, and the cast gives null for a frame that is no table, so the
    // table has to be the last one.
    for (QTextFrame* frame : document.rootFrame()->childFrames())
      table = qobject_cast<QTextTable*>(frame);
    QVERIFY(table != nullptr);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    // 1500 twips, at 1440 to the inch and 96 pixels to the inch, are 1500 / 1440 * 96 = 100
    // pixels.
    QCOMPARE(table->format().columnWidthConstraints().value(0).rawValue(), 100.0);
    QCOMPARE(table->cellAt(0, 1).firstCursorPosition().block().text(), QStringLiteral("B1"));
    QCOMPARE(table->cellAt(1, 0).lastCursorPosition().block().text(), QStringLiteral("A2 suite"));
    // B2 and C2 were not closed as cells: they share the last column.
    QCOMPARE(table->cellAt(1, 1).lastCursorPosition().block().text(), QStringLiteral("C2"));
    QCOMPARE(document.lastBlock().text(), QStringLiteral("après"));
    // Building leaves no undo step, so undo cannot bring the old text back.
    QVERIFY(!document.isUndoAvailable());
  }
};

QTEST_MAIN(RtfPartsTest)
#include "tst_rtf_parts.moc"
