// Two sheets of one month joined: by what each changed since the version
// both came from, or, without one, each day keeps the notes of both sides,
// the disk side first, a note the same on both once; joining is exact, so a
// second join adds nothing.

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <map>

#include "SheetFixture.hpp"
#include "rtf/PictureResources.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileJoin.hpp"
#include "store/MonthFileVersions.hpp"
#include "store/SheetJoin.hpp"
#include "store/SheetNotes.hpp"
#include "tests/TestFiles.hpp"

namespace dodurada {
namespace {

using Edit = std::function<void(QTextDocument&)>;
// Day → the plain text of its notes, one line each; pictures read "[image]".
using NoteTexts = std::map<int, QString>;

using test::endOfBlock;
using test::kFirstDayBlock;
using test::kFrenchForm;
using test::kMay2024;
using test::typeAfterDay;

// Returns the edit instead of doing it, so that a table row can carry it. The day and text are
// captured by value because the rows run after the data function has returned.
Edit type(int day, const QString& text) {
  return [=](QTextDocument& d) { typeAfterDay(d, day, text); };
}

// Runs the edits in the order given. Those that add a paragraph shift the lines below, and later
// edits find their day by block number, so the later day belongs first.
Edit both(Edit first, Edit second) {
  return [=](QTextDocument& d) {
    first(d);
    second(d);
  };
}

// A picture of one colour, as a file read gives it: "rtf-picture:1" in each
// document, so both sides name their first picture alike.
Edit picture(int day, Qt::GlobalColor colour) {
  return [=](QTextDocument& d) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    // A passing name: the round trip through RTF below replaces it with the one the reader gives.
    const QUrl name(QStringLiteral("pasted"));
    d.addResource(QTextDocument::ImageResource, name, image);
    QTextCursor cursor = endOfBlock(d, kFirstDayBlock + day);
    cursor.insertBlock();
    QTextImageFormat format;
    format.setName(name.toString());
    cursor.insertImage(format);
    QTextDocument read;
    // The whole sheet is written and read back, not the picture alone, so both sides of a join get
    // their picture names from the reader and the names clash as they would with real files.
    QVERIFY(rtf::readRtf(rtf::writeRtf(d), read));
    d.clear();
    // A fragment carries the picture's name without its data, so the data is copied separately
    // into the cleared document.
    rtf::copyPictures(read, d);
    QTextCursor(&d).insertFragment(QTextDocumentFragment(&read));
  };
}

// One row of two cells in a paragraph below the day line. Each cell is a text block of its own,
// which is why the expected texts read "Lait|Pain".
Edit table(int day, const QString& first, const QString& second) {
  return [=](QTextDocument& d) {
    QTextCursor cursor = endOfBlock(d, kFirstDayBlock + day);
    cursor.insertBlock();
    QTextTable* made = cursor.insertTable(1, 2);
    made->cellAt(0, 0).firstCursorPosition().insertText(first);
    made->cellAt(0, 1).firstCursorPosition().insertText(second);
  };
}

Edit list(int day, const QStringList& items) {
  return [=](QTextDocument& d) {
    QTextCursor cursor = endOfBlock(d, kFirstDayBlock + day);
    // Empty formats keep the day line's own formatting from running on into the list.
    cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
    cursor.createList(QTextListFormat::ListDecimal);
    for (qsizetype i = 0; i < items.size(); ++i) {
      // The first item uses the block the list was made from; each later block inserted behind it
      // joins the same list.
      if (i > 0) cursor.insertBlock();
      cursor.insertText(items[i]);
    }
  };
}

// Adds a paragraph above the day lines. Notes found there are reported under day -1.
Edit aboveFirstDay(const QString& text) {
  return [=](QTextDocument& d) { endOfBlock(d, 1).insertText(QLatin1Char('\n') + text); };
}

Edit deleteDayLine(int day) {
  return [=](QTextDocument& d) {
    QTextCursor cursor(d.findBlockByNumber(kFirstDayBlock + day));
    // Selecting up to the start of the next block takes the paragraph mark too, so the line is
    // gone and the days below move up by one block. Up to the end of the block, an empty line
    // would remain.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
  };
}

// The day line of `day` retyped in another form, its note after it.
Edit retypeDayLine(int day, const QString& line) {
  return [=](QTextDocument& d) {
    QTextCursor cursor(d.findBlockByNumber(kFirstDayBlock + day));
    // Stops at the end of the block, so the paragraph itself survives and the block numbers stay
    // as they were.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(line);
  };
}

// Gives the piece as one line with "|" between its paragraphs, leaving out blank ones, so an
// expected value fits in a table row.
QString pieceText(const QTextDocument& document, const NotePiece& piece) {
  QStringList lines;
  for (QTextBlock block = document.findBlock(piece.start);
       block.isValid() && block.position() < piece.end; block = block.next()) {
    // A piece may begin in the middle of a block, behind the date. With the block at 40 and the
    // piece at 50, the first 10 characters are cut; later blocks start inside the piece and are
    // taken from their beginning.
    const int from = std::max(piece.start, block.position());
    QString text = block.text().mid(from - block.position()).trimmed();
    // Qt stores a picture as one replacement character in the text. Made visible, it can be
    // counted in the expected values.
    text.replace(QChar::ObjectReplacementCharacter, QStringLiteral("[image]"));
    if (!text.isEmpty()) lines << text;
  }
  return lines.join(QLatin1Char('|'));
}

NoteTexts notesOf(const QTextDocument& document) {
  NoteTexts texts;
  for (const NotePiece& piece : readSheetNotes(document, kMay2024, kFrenchForm).pieces) {
    // Days without notes are left out, so an expected map names just the days that matter and an
    // unwanted note elsewhere still fails the comparison.
    if (piece.holdsNotes) texts[piece.day] = pieceText(document, piece);
  }
  return texts;
}

// The caller owns the document; the tests put it in a unique_ptr at once.
QTextDocument* sheet(const Edit& edit) {
  auto* document = new QTextDocument;
  test::writeMaySheet(*document);
  edit(*document);
  return document;
}

// The colour of the picture shown on the block after the day's line.
QRgb pictureColour(const QTextDocument& document, int block) {
  // Takes the first picture of the block, looks its data up by name and returns one pixel, which
  // is enough for a picture of a single colour.
  for (auto it = document.findBlockByNumber(block).begin(); !it.atEnd(); ++it) {
    const QTextCharFormat format = it.fragment().charFormat();
    if (!format.isImageFormat()) continue;
    const QVariant image =
        document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    return image.value<QImage>().pixel(0, 0);
  }
  // Zero is a fully transparent colour. It can't equal the opaque colours the tests compare with,
  // so a missing picture fails.
  return 0;
}

const Edit kNothing = [](QTextDocument&) {};

// With no base there is no telling a deleted note from one never seen, so nothing is removed. The
// result is left in `kept`; `other` is only read.
SheetJoinSummary joinWithoutBase(QTextDocument& kept, const QTextDocument& other) {
  return joinSheets(kept, nullptr, other, kMay2024, kFrenchForm, ChangesOf::Other);
}

}  // namespace

// Most tests here build two sheets from edits and join them in memory; the last ones put one side
// in a month file and go through its save and load.
class SheetJoinTest : public QObject {
  Q_OBJECT

 private slots:
  void keepsTheNotesOfBothSides_data();
  void keepsTheNotesOfBothSides();
  void picturesKeepTheirOwnData();
  void tablesAndListsGoWithTheirDay();
  void dayLinesComeFromTheKeptSide();
  void joinsAWordProcessorsFile();
  void joiningIsExact_data();
  void joiningIsExact();
  void savesTheFileJoinedWithTheSheet();
  void refusedFileIsNeitherJoinedNorReplaced();
  void readsTheFileJoinedWithTheSheet_data();
  void readsTheFileJoinedWithTheSheet();
};

// Each row gives the two sides, the notes expected on the kept sheet, and how many were added to
// it. A paragraph counts as one note, and so does a whole table.
void SheetJoinTest::keepsTheNotesOfBothSides_data() {
  QTest::addColumn<Edit>("disk");
  QTest::addColumn<Edit>("other");
  QTest::addColumn<NoteTexts>("joined");
  QTest::addColumn<int>("added");

  const QString dentist = QStringLiteral("Dentiste 10h");
  QTest::newRow("same notes") << type(13, dentist) << type(13, dentist) << NoteTexts{{13, dentist}}
                              << 0;
  QTest::newRow("different days") << type(13, dentist) << type(19, QStringLiteral("Piscine"))
                                  << NoteTexts{{13, dentist}, {19, QStringLiteral("Piscine")}} << 1;
  QTest::newRow("same day: the disk's first")
      << type(13, dentist) << type(13, QStringLiteral("Pharmacie"))
      << NoteTexts{{13, dentist + QStringLiteral("|Pharmacie")}} << 1;
  // This row and the two after it hold notes that are part of a longer one. Paragraphs are
  // compared whole, since a search for contained text would lose the shorter note.
  QTest::newRow("a note within the disk's is a note of its own")
      << type(13, dentist) << type(13, QStringLiteral("Dentiste"))
      << NoteTexts{{13, dentist + QStringLiteral("|Dentiste")}} << 1;
  QTest::newRow("the same words in a note of the disk's")
      << type(13, QStringLiteral("Lait de coco")) << type(13, QStringLiteral("Lait"))
      << NoteTexts{{13, QStringLiteral("Lait de coco|Lait")}} << 1;
  QTest::newRow("a word inside another word is a note of its own")
      << type(13, QStringLiteral("Facture")) << type(13, QStringLiteral("Fac"))
      << NoteTexts{{13, QStringLiteral("Facture|Fac")}} << 1;
  // The paragraphs of a day are compared one by one: the first is on both sides and stays single,
  // so just the second is added.
  QTest::newRow("a second paragraph on the other side")
      << type(13, dentist) << type(13, dentist + QStringLiteral("\nApporter la carte"))
      << NoteTexts{{13, dentist + QStringLiteral("|Apporter la carte")}} << 1;
  QTest::newRow("the disk side empty")
      << kNothing << type(13, dentist + QStringLiteral("\nApporter la carte"))
      << NoteTexts{{13, dentist + QStringLiteral("|Apporter la carte")}} << 2;
  QTest::newRow("the other side empty")
      << type(13, dentist) << kNothing << NoteTexts{{13, dentist}} << 0;
  // The note sits under 13 May, index 12, and opens like the line of 14 May. It must stay a note
  // of the 13th and not be counted as a day line, which the check for 31 lines confirms.
  QTest::newRow("a note that starts with the next day's date")
      << kNothing << type(12, QStringLiteral("\n14/05/2024 : rappeler le garage"))
      << NoteTexts{{12, QStringLiteral("14/05/2024 : rappeler le garage")}} << 1;
  // Index 30 is 31 May, with no later day line to mark where its notes end.
  QTest::newRow("the last day") << kNothing << type(30, QStringLiteral("Départ"))
                                << NoteTexts{{30, QStringLiteral("Départ")}} << 1;
  QTest::newRow("notes above the first day on both sides")
      << aboveFirstDay(QStringLiteral("Congés")) << aboveFirstDay(QStringLiteral("Anniversaires"))
      << NoteTexts{{-1, QStringLiteral("Congés|Anniversaires")}} << 1;
  QTest::newRow("notes above the first day on the other side")
      << type(0, QStringLiteral("Muguet")) << aboveFirstDay(QStringLiteral("Anniversaires"))
      << NoteTexts{{-1, QStringLiteral("Anniversaires")}, {0, QStringLiteral("Muguet")}} << 1;
  // Two different tables stay side by side on the day. The second is added whole, hence one
  // addition for two cells.
  QTest::newRow("a table on each side of one day")
      << table(4, QStringLiteral("Lait"), QStringLiteral("Pain"))
      << table(4, QStringLiteral("Œufs"), QStringLiteral("Sel"))
      << NoteTexts{{4, QStringLiteral("Lait|Pain|Œufs|Sel")}} << 1;
  QTest::newRow("a paragraph after the disk's table")
      << table(4, QStringLiteral("Lait"), QStringLiteral("Pain"))
      << type(4, QStringLiteral("Courses")) << NoteTexts{{4, QStringLiteral("Lait|Pain|Courses")}}
      << 1;
  // The disk side has lost the line of 10 May, index 9. The join must bring the line back for the
  // notes to stand under it; the two notes are counted, the line is not.
  QTest::newRow("a day whose line the disk side lacks")
      << both(deleteDayLine(9), type(8, QStringLiteral("Réunion")))
      << type(9, QStringLiteral("Banque\nNotaire"))
      << NoteTexts{{8, QStringLiteral("Réunion")}, {9, QStringLiteral("Banque|Notaire")}} << 2;
}

void SheetJoinTest::keepsTheNotesOfBothSides() {
  QFETCH(Edit, disk);
  QFETCH(Edit, other);
  QFETCH(NoteTexts, joined);
  QFETCH(int, added);
  const std::unique_ptr<QTextDocument> kept(sheet(disk));
  const std::unique_ptr<QTextDocument> theirs(sheet(other));
  QCOMPARE(joinWithoutBase(*kept, *theirs).added, added);
  QCOMPARE(notesOf(*kept), joined);
  // May has 31 days. A lost, doubled or misread day line would show here even when the notes
  // match.
  QCOMPARE(readSheetNotes(*kept, kMay2024, kFrenchForm).dayLines, 31);
}

void SheetJoinTest::picturesKeepTheirOwnData() {
  // Both sides name their picture "rtf-picture:1": the other's is moved under
  // a name of its own, the disk's still draws.
  const std::unique_ptr<QTextDocument> kept(sheet(picture(4, Qt::red)));
  const std::unique_ptr<QTextDocument> theirs(sheet(picture(20, Qt::blue)));
  QCOMPARE(joinWithoutBase(*kept, *theirs).added, 1);
  QCOMPARE(notesOf(*kept),
           (NoteTexts{{4, QStringLiteral("[image]")}, {20, QStringLiteral("[image]")}}));
  // The picture stands one block below its day line: 4 + 1 = 5.
  QCOMPARE(pictureColour(*kept, kFirstDayBlock + 5), QColor(Qt::red).rgb());
  // Day 20 is pushed down one block by the picture of day 4, and its own picture is one below the
  // line: 20 + 1 + 1 = 22.
  QCOMPARE(pictureColour(*kept, kFirstDayBlock + 22), QColor(Qt::blue).rgb());
  // Written and read back, each is still its own.
  QTextDocument back;
  // The writer has to find each picture's data under its new name, so the check is repeated on a
  // sheet that has been through RTF.
  QVERIFY(rtf::readRtf(rtf::writeRtf(*kept), back));
  QCOMPARE(pictureColour(back, kFirstDayBlock + 5), QColor(Qt::red).rgb());
  QCOMPARE(pictureColour(back, kFirstDayBlock + 22), QColor(Qt::blue).rgb());

  // Two different pictures on one day are two notes; the same is one.
  const std::unique_ptr<QTextDocument> red(sheet(picture(4, Qt::red)));
  const std::unique_ptr<QTextDocument> blue(sheet(picture(4, Qt::blue)));
  // Both pictures come with the same name, so they can be told apart by their data alone.
  QCOMPARE(joinWithoutBase(*red, *blue).added, 1);
  QCOMPARE(notesOf(*red), (NoteTexts{{4, QStringLiteral("[image]|[image]")}}));
  const std::unique_ptr<QTextDocument> sameRed(sheet(picture(4, Qt::red)));
  // The sheet now holds the red and the blue picture; a red one from a separate document is
  // recognised as already there.
  QCOMPARE(joinWithoutBase(*red, *sameRed).keptChanged, false);
}

void SheetJoinTest::tablesAndListsGoWithTheirDay() {
  const std::unique_ptr<QTextDocument> kept(
      sheet(both(type(4, QStringLiteral("Courses")), type(5, QStringLiteral("Marché")))));
  const std::unique_ptr<QTextDocument> theirs(
      sheet(both(list(10, {QStringLiteral("Valise"), QStringLiteral("Billets")}),
                 table(4, QStringLiteral("Lait"), QStringLiteral("Pain")))));
  // One for the table and one for each of the two list items.
  QCOMPARE(joinWithoutBase(*kept, *theirs).added, 3);
  QCOMPARE(notesOf(*kept), (NoteTexts{{4, QStringLiteral("Courses|Lait|Pain")},
                                      {5, QStringLiteral("Marché")},
                                      {10, QStringLiteral("Valise|Billets")}}));
  const QTextTable* joinedTable = nullptr;
  std::vector<const QTextList*> lists;
  for (QTextBlock block = kept->begin(); block.isValid(); block = block.next()) {
    // The cursor reports a table for any block inside one, so walking the blocks finds it without
    // knowing its position.
    if (QTextTable* inTable = QTextCursor(block).currentTable()) joinedTable = inTable;
    if (block.textList() != nullptr) lists.push_back(block.textList());
  }
  QVERIFY(joinedTable != nullptr);
  QCOMPARE(joinedTable->columns(), 2);
  // One list of two items, numbered as the other side numbered them.
  QCOMPARE(lists.size(), std::size_t{2});
  QCOMPARE(lists[0], lists[1]);
  QCOMPARE(lists[0]->format().style(), QTextListFormat::ListDecimal);
}

void SheetJoinTest::dayLinesComeFromTheKeptSide() {
  // The disk's 14th is blue, the other's retyped in another date form.
  const std::unique_ptr<QTextDocument> kept(sheet([](QTextDocument& d) {
    QTextCursor line(d.findBlockByNumber(kFirstDayBlock + 13));
    line.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat blue;
    blue.setForeground(Qt::blue);
    line.mergeCharFormat(blue);
  }));
  const QString keptLine = kept->findBlockByNumber(kFirstDayBlock + 13).text();
  const std::unique_ptr<QTextDocument> theirs(
      sheet(retypeDayLine(13, QStringLiteral("  mardi  14/5/2024:Dentiste"))));
  QCOMPARE(joinWithoutBase(*kept, *theirs).added, 1);
  const QTextBlock line = kept->findBlockByNumber(kFirstDayBlock + 13);
  // The line keeps the disk side's wording and the note follows it; the other side's spelling of
  // the date is not taken over.
  QVERIFY(line.text().startsWith(keptLine));
  QCOMPARE(line.begin().fragment().charFormat().foreground().color(), QColor(Qt::blue));
  QCOMPARE(notesOf(*kept), (NoteTexts{{13, QStringLiteral("Dentiste")}}));
}

void SheetJoinTest::joinsAWordProcessorsFile() {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  // Skipped, not failed, on a machine without the word processor.
  if (office.isEmpty()) QSKIP("LibreOffice (soffice) n'est pas installé");
  // The file left the program with two notes, went through LibreOffice, and
  // came back with a third; the disk side has a note of its own since.
  const std::unique_ptr<QTextDocument> written(sheet(
      both(type(0, QStringLiteral("Muguet")), type(13, QStringLiteral("Dentiste\nPharmacie")))));
  QTextDocument office_side;
  // Returns the reason for a failure, or an empty string when the conversion worked.
  const QString failed = test::throughLibreOffice(office, *written, office_side);
  QVERIFY2(failed.isEmpty(), qPrintable(failed));
  const NotePiece last = readSheetNotes(office_side, kMay2024, kFrenchForm).pieces.back();
  // Makes sure the converted sheet is still read to its last day, as the text typed next relies on
  // that piece.
  QCOMPARE(last.day, 30);
  QTextCursor end(&office_side);
  // Placed by the position read from the notes, because block numbers can't be counted on after
  // another program has rewritten the file.
  end.setPosition(last.end);
  end.insertText(QStringLiteral("Départ"));

  // Later days first: a paragraph added moves the lines after it.
  const std::unique_ptr<QTextDocument> disk(sheet(both(
      type(19, QStringLiteral("Piscine")),
      both(type(0, QStringLiteral("Muguet")), type(13, QStringLiteral("Dentiste\nPharmacie"))))));
  // The three notes that went through the conversion must be recognised as the same, whatever
  // formatting it changed, so one addition is left.
  QCOMPARE(joinWithoutBase(*disk, office_side).added, 1);
  QCOMPARE(notesOf(*disk), (NoteTexts{{0, QStringLiteral("Muguet")},
                                      {13, QStringLiteral("Dentiste|Pharmacie")},
                                      {19, QStringLiteral("Piscine")},
                                      {30, QStringLiteral("Départ")}}));
  // And the other way: the word processor's file kept, its lines and all.
  const int officeBlocks = office_side.blockCount();
  // The disk side already has the last note from the join above, so the other file lacks just the
  // note of the 20th.
  QCOMPARE(joinWithoutBase(office_side, *disk).added, 1);
  // That note goes on its empty day line, so no block is added and the file's own layout is kept.
  QCOMPARE(office_side.blockCount(), officeBlocks);
  QCOMPARE(notesOf(office_side), notesOf(*disk));
}

// The rows cover each kind of content that could fail to recognise its own copy and so be added
// again at every join.
void SheetJoinTest::joiningIsExact_data() {
  QTest::addColumn<Edit>("a");
  QTest::addColumn<Edit>("b");

  QTest::newRow("notes on other days")
      << type(13, QStringLiteral("Dentiste")) << type(19, QStringLiteral("Piscine"));
  QTest::newRow("notes on one day")
      << type(13, QStringLiteral("Dentiste")) << type(13, QStringLiteral("Pharmacie\nBanque"));
  QTest::newRow("above the first day")
      << aboveFirstDay(QStringLiteral("Congés")) << aboveFirstDay(QStringLiteral("Anniversaires"));
  QTest::newRow("pictures") << picture(4, Qt::red) << picture(4, Qt::blue);
  QTest::newRow("tables and lists")
      << table(4, QStringLiteral("Lait"), QStringLiteral("Pain"))
      << both(list(6, {QStringLiteral("Valise"), QStringLiteral("Billets")}),
              table(4, QStringLiteral("Œufs"), QStringLiteral("Sel")));
  QTest::newRow("a day line missing") << deleteDayLine(9) << type(9, QStringLiteral("Banque"));
  QTest::newRow("an empty side") << kNothing << type(9, QStringLiteral("Banque"));
}

void SheetJoinTest::joiningIsExact() {
  QFETCH(Edit, a);
  QFETCH(Edit, b);
  const std::unique_ptr<QTextDocument> first(sheet(a));
  const std::unique_ptr<QTextDocument> second(sheet(b));
  const std::unique_ptr<QTextDocument> same(sheet(a));
  // A sheet joined with itself is unchanged.
  const QByteArray alone = rtf::writeRtf(*first);
  QVERIFY(!joinWithoutBase(*first, *same).keptChanged);
  QCOMPARE(rtf::writeRtf(*first), alone);
  // Joined with B, then with B again: the second join adds nothing.
  QVERIFY(joinWithoutBase(*first, *second).keptChanged);
  const QByteArray once = rtf::writeRtf(*first);
  QVERIFY(!joinWithoutBase(*first, *second).keptChanged);
  QCOMPARE(rtf::writeRtf(*first), once);
  // Nor does the other side's join with the result.
  QTextDocument back;
  // The result goes through RTF first, as it would on its way to another computer, and must still
  // be recognised after that.
  QVERIFY(rtf::readRtf(once, back));
  QVERIFY(!joinWithoutBase(back, *second).keptChanged);
  // This join may change the sheet, for each side puts its own notes first. It is the repeat below
  // that must change nothing.
  joinWithoutBase(*second, back);
  const QByteArray theirs = rtf::writeRtf(*second);
  QVERIFY(!joinWithoutBase(*second, back).keptChanged);
  QCOMPARE(rtf::writeRtf(*second), theirs);
}

void SheetJoinTest::savesTheFileJoinedWithTheSheet() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
  const std::unique_ptr<QTextDocument> disk(sheet(type(13, QStringLiteral("Dentiste"))));
  // Nothing is on the disk yet, so this save replaces no file and leaves no old version.
  const MonthFileSave first = saveMonthFile(*disk, path);
  const QByteArray before = test::readFile(path);
  const std::unique_ptr<QTextDocument> view(sheet(type(19, QStringLiteral("Piscine"))));
  // Set by hand, as for a sheet with unsaved typing, so that the check after the save shows the
  // flag was cleared.
  view->setModified(true);

  // The save's lock is held around the save inside: taken twice by one
  // thread, it would wait out its patience and fail.
  const MonthFileSave joined = saveJoinedMonthFile(*view, {}, path, kMay2024, kFrenchForm);
  QCOMPARE(joined.outcome, MonthFileSave::Outcome::Saved);
  const NoteTexts both{{13, QStringLiteral("Dentiste")}, {19, QStringLiteral("Piscine")}};
  QTextDocument file;
  QVERIFY(loadMonthFile(path, file));
  QCOMPARE(notesOf(file), both);
  // The sheet shows what was written, and comes from it.
  QCOMPARE(notesOf(*view), both);
  QVERIFY(!view->isModified());
  // What the save reports as written must match the file now on the disk.
  QCOMPARE(joined.written, monthFileAsItIs(path));
  // The version replaced is kept, as any save keeps it.
  const std::vector<KeptVersion> versions = keptVersions(path);
  // Exactly one: the join reads the file and replaces it once, with no version in between.
  QCOMPARE(versions.size(), std::size_t{1});
  QCOMPARE(test::readFile(versions.front().path), before);
  QVERIFY(first.outcome == MonthFileSave::Outcome::Saved);
}

void SheetJoinTest::refusedFileIsNeitherJoinedNorReplaced() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
  // The length is given so that the bytes after the zero are kept; 15 also counts the one that
  // closes the literal.
  const QByteArray refused("notes\0binaires", 15);
  QVERIFY(test::writeFile(path, refused));
  const std::unique_ptr<QTextDocument> view(sheet(type(19, QStringLiteral("Piscine"))));
  // The save throws and leaves both the file and the sheet as they were, so the user's note is
  // still there to be saved.
  QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                           saveJoinedMonthFile(*view, {}, path, kMay2024, kFrenchForm));
  QCOMPARE(test::readFile(path), refused);
  QCOMPARE(notesOf(*view), (NoteTexts{{19, QStringLiteral("Piscine")}}));
  // Loading the same file reports the refusal in its result where the save throws, and leaves the
  // sheet alone as well.
  const SheetJoinLoad load = loadJoinedMonthFile(path, *view, {}, kMay2024, kFrenchForm);
  QCOMPARE(load.load.outcome, MonthFileLoad::Outcome::Refused);
  QCOMPARE(notesOf(*view), (NoteTexts{{19, QStringLiteral("Piscine")}}));
}

// The last column says whether the sheet must still count as unsaved after the join.
void SheetJoinTest::readsTheFileJoinedWithTheSheet_data() {
  QTest::addColumn<Edit>("typed");
  QTest::addColumn<NoteTexts>("shown");
  QTest::addColumn<bool>("unsaved");
  QTest::newRow("notes the file lacks")
      << type(19, QStringLiteral("Piscine"))
      << NoteTexts{{13, QStringLiteral("Dentiste")}, {19, QStringLiteral("Piscine")}} << true;
  // All that was typed is already in the file, so there is nothing left to save although the sheet
  // was marked as changed before.
  QTest::newRow("notes the file holds") << type(13, QStringLiteral("Dentiste"))
                                        << NoteTexts{{13, QStringLiteral("Dentiste")}} << false;
}

void SheetJoinTest::readsTheFileJoinedWithTheSheet() {
  QFETCH(Edit, typed);
  QFETCH(NoteTexts, shown);
  QFETCH(bool, unsaved);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
  const std::unique_ptr<QTextDocument> disk(sheet(type(13, QStringLiteral("Dentiste"))));
  saveMonthFile(*disk, path);
  const QByteArray before = test::readFile(path);
  const std::unique_ptr<QTextDocument> view(sheet(typed));
  // Both rows start from a changed sheet, so it is the join that has to decide whether the flag
  // stays.
  view->setModified(true);
  const SheetJoinLoad load = loadJoinedMonthFile(path, *view, {}, kMay2024, kFrenchForm);
  QVERIFY(load.load);
  // The sheet now comes from the file as it is on the disk, even while it shows notes the file
  // lacks.
  QCOMPARE(load.load.origin, monthFileAsItIs(path));
  QCOMPARE(notesOf(*view), shown);
  QCOMPARE(view->isModified(), unsaved);
  // Nothing is written: the join waits for the user's save.
  QCOMPARE(test::readFile(path), before);
}

}  // namespace dodurada

QTEST_MAIN(dodurada::SheetJoinTest)
#include "tst_sheet_join.moc"
