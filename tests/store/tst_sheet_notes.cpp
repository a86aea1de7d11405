// Which day each note of a sheet document belongs to: pictures and tables go
// with the day before them, and a word processor's round trip keeps every
// note on its day.

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <QtTest>
#include <functional>
#include <map>

#include "SheetFixture.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "store/SheetNotes.hpp"
#include "tests/TestFiles.hpp"

namespace dodurada {
namespace {

using Edit = std::function<void(QTextDocument&)>;
// Day → the plain text of its notes, trimmed; pictures read "[image]".
using NoteTexts = std::map<int, QString>;

using test::endOfBlock;
using test::kFirstDayBlock;
using test::kFrenchForm;
using test::kMay2024;
using test::typeAfterDay;

// Reads the text one piece covers, from start up to end, as one line that the expected strings can
// be compared with.
QString pieceText(const QTextDocument& document, const NotePiece& piece) {
  // QTextCursor takes only a non-const document; the cap is lifted just to select and read, and
  // the document is not changed.
  QTextCursor cursor(const_cast<QTextDocument*>(&document));
  cursor.setPosition(piece.start);
  cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
  // Block ends and table cell borders come out as white space here, so simplified() below can join
  // paragraphs and cells with single spaces: two cells become "Lait Pain".
  QString text = cursor.selection().toPlainText();
  text.replace(QChar::ObjectReplacementCharacter, QStringLiteral("[image]"));
  return text.simplified();
}

// Keeps only the pieces that hold notes, so a day without notes has no entry at all, not an empty
// one. Days count from 0, and -1 stands for what is above the first day. Each day has one entry: a
// second piece of the same day would replace the first one's text.
NoteTexts notesOf(const QTextDocument& document, const SheetNotes& notes) {
  NoteTexts texts;
  for (const NotePiece& piece : notes.pieces) {
    if (piece.holdsNotes) texts[piece.day] = pieceText(document, piece);
  }
  return texts;
}

void insertPicture(QTextCursor cursor) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // The resource must be stored under the same name as the format below carries, since an inserted
  // image refers to its picture only by name. In the text it is one object replacement character,
  // which pieceText turns into "[image]".
  cursor.document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bleu")), image);
  QTextImageFormat format;
  format.setName(QStringLiteral("bleu"));
  cursor.insertImage(format);
}

}  // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". The expected days come from literals in the first test, from a full reading in the
// marks test, and from the reading before the trip in the round trip.
class SheetNotesTest : public QObject {
  Q_OBJECT

 private slots:
  void attributesEachNote_data();
  void attributesEachNote();
  void wordProcessorRoundTripKeepsTheDays();
  void marksFollowEdits_data();
  void marksFollowEdits();
};

// Each row gives an edit to a fresh May sheet, the number of day lines still recognised after it,
// and the notes expected by day.
void SheetNotesTest::attributesEachNote_data() {
  QTest::addColumn<Edit>("edit");
  QTest::addColumn<int>("dayLines");
  QTest::addColumn<NoteTexts>("notes");

  QTest::newRow("fresh sheet") << Edit([](QTextDocument&) {}) << 31 << NoteTexts{};
  QTest::newRow("note on its line and a paragraph after it") << Edit([](QTextDocument& d) {
    typeAfterDay(d, 13, QStringLiteral("Dentiste 10h"));
    endOfBlock(d, kFirstDayBlock + 13).insertText(QStringLiteral("\nApporter la carte"));
  }) << 31 << NoteTexts{{13, QStringLiteral("Dentiste 10h Apporter la carte")}};
  QTest::newRow("note above the first day") << Edit([](QTextDocument& d) {
    endOfBlock(d, 1).insertText(QStringLiteral("\nCongés du 10 au 20"));
  }) << 31 << NoteTexts{{-1, QStringLiteral("Congés du 10 au 20")}};
  QTest::newRow("table between two days") << Edit([](QTextDocument& d) {
    QTextCursor cursor = endOfBlock(d, kFirstDayBlock + 4);
    // The table starts in a block of its own, off the day's line, so it must be given to day 4 by
    // its place alone.
    cursor.insertBlock();
    QTextTable* table = cursor.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("Lait"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("Pain"));
  }) << 31 << NoteTexts{{4, QStringLiteral("Lait Pain")}};
  QTest::newRow("picture between two days") << Edit([](QTextDocument& d) {
    QTextCursor cursor = endOfBlock(d, kFirstDayBlock + 20);
    cursor.insertBlock();
    insertPicture(cursor);
  }) << 31 << NoteTexts{{20, QStringLiteral("[image]")}};
  // Index 30 is the last one, so no later day line follows to end this note.
  QTest::newRow("next month's day")
      << Edit([](QTextDocument& d) { typeAfterDay(d, 30, QStringLiteral("Départ")); }) << 31
      << NoteTexts{{30, QStringLiteral("Départ")}};
  // Removing a day line leaves its notes to the day before: the paragraph goes from day 9 to day
  // 8, and 30 day lines remain.
  QTest::newRow("deleted day line") << Edit([](QTextDocument& d) {
    typeAfterDay(d, 9, QStringLiteral("\nRéunion"));
    QTextCursor cursor(d.findBlockByNumber(kFirstDayBlock + 9));
    // Moving to the next block selects the line's end as well; without it an empty block would be
    // left in place of the day.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();  // the 10th's line; the paragraph after it stays
  }) << 30 << NoteTexts{{8, QStringLiteral("Réunion")}};
}

void SheetNotesTest::attributesEachNote() {
  QFETCH(Edit, edit);
  QFETCH(int, dayLines);
  QFETCH(NoteTexts, notes);
  QTextDocument document;
  test::writeMaySheet(document);
  edit(document);
  const SheetNotes read = readSheetNotes(document, kMay2024, kFrenchForm);
  QCOMPARE(read.dayLines, dayLines);
  QCOMPARE(notesOf(document, read), notes);
  // All 31 days are checked, not just those with notes, so a mark set on a wrong day fails too.
  // After the deleted line, day 8 must be marked and day 9 must not.
  for (int day = 0; day < 31; ++day) {
    QCOMPARE(read.dayHoldsNotes[static_cast<std::size_t>(day)], notes.count(day) == 1);
  }
  QCOMPARE(read.topHoldsNotes, notes.count(-1) == 1);
}

void SheetNotesTest::marksFollowEdits_data() {
  QTest::addColumn<Edit>("edit");
  // The edit runs long after this function has returned, so it captures block, column and text by
  // value.
  const auto typeAt = [](int block, int column, const QString& text) {
    return Edit([=](QTextDocument& d) {
      QTextCursor cursor(d.findBlockByNumber(block));
      cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, column);
      for (const QChar c : text) cursor.insertText(QString(c));  // key by key
    });
  };
  QTest::newRow("typed after a day") << Edit([](QTextDocument& d) {
    QTextCursor cursor = endOfBlock(d, kFirstDayBlock + 13);
    for (const QChar c : QStringLiteral("Dentiste")) cursor.insertText(QString(c));
  });
  // The sheet ends as it began, so a mark set for the "x" must be cleared again.
  QTest::newRow("typed, then erased") << Edit([](QTextDocument& d) {
    QTextCursor cursor = endOfBlock(d, kFirstDayBlock + 13);
    cursor.insertText(QStringLiteral("x"));
    cursor.deletePreviousChar();
  });
  // This changes the line of day 4, the one that marksFollowEdits has already given a note.
  QTest::newRow("a day's date changed into the next day's") << typeAt(kFirstDayBlock + 4, 14, "6");
  // The new block pushes every later day line down by one, so marks tied to block numbers must
  // move along.
  QTest::newRow("a paragraph added after a day") << Edit([](QTextDocument& d) {
    endOfBlock(d, kFirstDayBlock + 2).insertText(QStringLiteral("\nCourses"));
  });
  QTest::newRow("typed above the first day") << typeAt(0, 0, "Congés");
  // The selection stops before the block's end, so the block stays but its day text is replaced by
  // a note.
  QTest::newRow("a day line's text erased") << Edit([](QTextDocument& d) {
    QTextCursor cursor(d.findBlockByNumber(kFirstDayBlock + 7));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(QStringLiteral("Réunion"));
  });
}

// Marks kept up to date change by change must equal marks read afresh from the edited document.
void SheetNotesTest::marksFollowEdits() {
  QFETCH(Edit, edit);
  QTextDocument document;
  test::writeMaySheet(document);
  typeAfterDay(document, 4, QStringLiteral("Muguet"));
  // A document tells its changes once it is laid out, as a view's is.
  document.documentLayout();
  DayNoteMarks followed;
  // The first reading comes before the edit and the connection, so what changes later reaches the
  // marks only through changed().
  followed.read(document, kMay2024, kFrenchForm);
  connect(&document, &QTextDocument::contentsChange, this,
          [&](int position, int removed, int added) {
            followed.changed(document, position, removed, added);
          });
  edit(document);
  DayNoteMarks fresh;
  fresh.read(document, kMay2024, kFrenchForm);
  // The first comparison finds a change that was followed wrongly; the second finds a mistake that
  // both ways of filling the marks would share.
  QCOMPARE(followed.days(), fresh.days());
  QCOMPARE(followed.days(), readSheetNotes(document, kMay2024, kFrenchForm).dayHoldsNotes);
}

void SheetNotesTest::wordProcessorRoundTripKeepsTheDays() {
  const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (office.isEmpty()) QSKIP("LibreOffice (soffice) n'est pas installé");
  QTextDocument document;
  test::writeMaySheet(document);
  typeAfterDay(document, 0, QStringLiteral("Muguet"));
  typeAfterDay(document, 13, QStringLiteral("Dentiste"));
  endOfBlock(document, kFirstDayBlock + 13).insertText(QStringLiteral("\nPuis pharmacie"));
  // The expected notes are read before the trip, so the test asks whether the trip changes the
  // reading, not whether the reading is right.
  const NoteTexts written = notesOf(document, readSheetNotes(document, kMay2024, kFrenchForm));

  QTextDocument back;
  const QString failed = test::throughLibreOffice(office, document, back);
  QVERIFY2(failed.isEmpty(), qPrintable(failed));
  const SheetNotes read = readSheetNotes(back, kMay2024, kFrenchForm);
  // The day lines are checked before the notes, as a lost line would move its notes to the day
  // before. The message shows the first six blocks that came back.
  QVERIFY2(read.dayLines == 31,
           qPrintable(test::blockTexts(back).mid(0, 6).join(QLatin1Char('|'))));
  QCOMPARE(notesOf(back, read), written);
}

}  // namespace dodurada

// Document layout and images need a GUI application object, which the guiless main would not
// create.
QTEST_MAIN(dodurada::SheetNotesTest)
#include "tst_sheet_notes.moc"
