// Sheets joined by what each side changed since the version both came from:
// an edit replaces, a deletion stays deleted, different edits of one note
// keep both, the kept side's first and the other's marked.

#include <QImage>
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
#include <memory>

#include "SheetFixture.hpp"
#include "rtf/PictureResources.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/SheetJoin.hpp"
#include "store/SheetNotes.hpp"

namespace dodurada {
namespace {

using Edit = std::function<void(QTextDocument&)>;
// Day → its notes, one line each: "~text~" struck out, "[image:ff0000]" a
// picture by its colour, "[a|b]" a table by its cells.
using NoteTexts = std::map<int, QString>;

using test::kMay2024;

// A sheet as a file read gives it.
std::unique_ptr<QTextDocument> readBack(const QTextDocument& document) {
  // The round trip through the writer and the reader drops whatever RTF does not carry, so the
  // joins compare documents in the state a loaded file has. A failed read gives null, and the
  // callers dereference the result without testing it.
  auto back = std::make_unique<QTextDocument>();
  if (!rtf::readRtf(rtf::writeRtf(document), *back)) return nullptr;
  return back;
}

// The notes are read afresh on every call, because any edit shifts the positions of the text after
// it. A piece must therefore not be kept across an edit. A day that has no piece gives a
// default-constructed one.
NotePiece pieceOf(const QTextDocument& d, int day) {
  for (const NotePiece& piece : readSheetNotes(d, kMay2024, test::kFrenchForm).pieces) {
    if (piece.day == day) return piece;
  }
  return {};
}

// The day's notes replaced by `lines` (none: deleted); each line a paragraph,
// the first on the day's line.
Edit notes(int day, const QStringList& lines) {
  // Captured by value: the edit is stored in a test row or a constant and runs long after `lines`
  // has gone.
  return [=](QTextDocument& d) {
    const NotePiece piece = pieceOf(d, day);
    QTextCursor cursor(&d);
    cursor.setPosition(piece.start);
    cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Nothing is selected any more, so this sets the format of the text inserted next instead of
    // reformatting existing text.
    cursor.setCharFormat(QTextCharFormat{});
    // With no lines the loop does nothing and the removal above is the whole edit. With {a, b}, "
    // a" goes on the day's line, the space parting it from what stands before, and "b" gets a
    // paragraph of its own.
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
      cursor.insertText(i == 0 ? QLatin1Char(' ') + lines[i] : lines[i]);
    }
  };
}
// All the notes of the day give way to this one, so on a day that already has a note in the base
// it acts as an edit, and on an empty day as an addition.
Edit note(int day, const QString& text) { return notes(day, {text}); }

// The format is merged over the whole range of the day's notes, so properties it doesn't set stay
// as they were. The day must already hold notes: an empty range selects nothing, and no text would
// change.
Edit formatted(int day, const QTextCharFormat& format) {
  return [=](QTextDocument& d) {
    const NotePiece piece = pieceOf(d, day);
    QTextCursor cursor(&d);
    cursor.setPosition(piece.start);
    cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
  };
}
Edit strikeOut(int day) {
  QTextCharFormat struck;
  struck.setFontStrikeOut(true);
  return formatted(day, struck);
}
// Typed notes are bold, as the day's line they follow.
Edit notBold(int day) {
  QTextCharFormat normal;
  normal.setFontWeight(QFont::Normal);
  return formatted(day, normal);
}

// A table of one row after the day's line.
Edit table(int day, const QStringList& cells) {
  // The block inserted first keeps the table off the day's line. An empty string leaves its cell
  // empty, which is how the row about an empty table gets its two blank cells.
  return [=](QTextDocument& d) {
    const NotePiece piece = pieceOf(d, day);
    QTextCursor cursor(&d);
    cursor.setPosition(piece.end);
    cursor.insertBlock();
    QTextTable* made = cursor.insertTable(1, static_cast<int>(cells.size()));
    for (qsizetype i = 0; i < cells.size(); ++i) {
      made->cellAt(0, static_cast<int>(i)).firstCursorPosition().insertText(cells[i]);
    }
  };
}

// A picture of one colour after the day's line.
Edit picture(int day, Qt::GlobalColor colour) {
  // An image format carries only a name, and the pixels are a resource of the document, so both
  // must be added to the same document. The name is built from the colour so that two colours
  // never share a resource.
  return [=](QTextDocument& d) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(colour);
    const QString name = QStringLiteral("pasted-%1").arg(static_cast<int>(colour));
    d.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextCursor cursor(&d);
    cursor.setPosition(pieceOf(d, day).end);
    cursor.insertBlock();
    QTextImageFormat format;
    format.setName(name);
    cursor.insertImage(format);
  };
}

// A paragraph at the end of the day's notes.
Edit paragraphAfter(int day, const QString& text) {
  // The end is read when the edit runs, so after a table() for the same day in the same edits()
  // list, the paragraph lands below that table.
  return [=](QTextDocument& d) {
    QTextCursor cursor(&d);
    cursor.setPosition(pieceOf(d, day).end);
    cursor.insertBlock();
    cursor.insertText(text);
  };
}

Edit replaceText(const QString& text, const QString& by) {
  // find() returns a cursor selecting the first match, and inserting over it replaces it. Without
  // a match the cursor is null and the edit silently does nothing, so `text` must be in the sheet.
  return [=](QTextDocument& d) { d.find(text).insertText(by); };
}

// The edits run in the order given, each on the document the previous one left. Order matters:
// notes(6, {}) followed by picture(6, …) swaps a picture, while the reverse would delete the new
// one.
Edit edits(std::vector<Edit> all) {
  return [=](QTextDocument& d) {
    for (const Edit& edit : all) edit(d);
  };
}

const Edit kNothing = [](QTextDocument&) {};

// Each call draws a new sheet, so the sides of a join share no document and differ only by their
// edits.
std::unique_ptr<QTextDocument> sheet(const Edit& edit) {
  QTextDocument drawn;
  test::writeMaySheet(drawn);
  edit(drawn);
  return readBack(drawn);
}

// Gives the text of one block from position `from` on, so that the day's own label on the first
// line is left out.
QString describe(const QTextDocument& d, const QTextBlock& block, int from) {
  QString out;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    // A fragment that ends at or before `from` belongs wholly to the label.
    if (fragment.position() + fragment.length() <= from) continue;
    const QTextCharFormat format = fragment.charFormat();
    if (format.isImageFormat()) {
      const QImage image =
          d.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
              .value<QImage>();
      // The mask drops the alpha byte, and six padded hex digits keep the leading zeros: blue
      // gives 0000ff.
      out +=
          QStringLiteral("[image:%1]").arg(image.pixel(0, 0) & 0xffffff, 6, 16, QLatin1Char('0'));
      continue;
    }
    // When a fragment spans the start, only its tail counts: with `from` 10 and a fragment at 4,
    // the first 6 characters are skipped. A fragment that starts later is taken whole.
    const QString text = fragment.text().mid(std::max(0, from - fragment.position()));
    // Struck text is trimmed inside its marks, so the space after the day's label doesn't end up
    // between the tildes. Other fragments keep their spaces, which may separate words across a
    // format change.
    out += format.fontStrikeOut() ? QLatin1Char('~') + text.trimmed() + QLatin1Char('~') : text;
  }
  return out.trimmed();
}

// Turns a sheet into a map that can be compared by value. A day without notes has no entry, so an
// empty map means that no day holds any. Fonts and weight are not shown, so a change of those can
// be seen only in the summary.
NoteTexts notesOf(const QTextDocument& d) {
  NoteTexts texts;
  for (const NotePiece& piece : readSheetNotes(d, kMay2024, test::kFrenchForm).pieces) {
    if (!piece.holdsNotes) continue;
    QStringList lines;
    for (QTextBlock block = d.findBlock(piece.start);
         block.isValid() && block.position() < piece.end; block = block.next()) {
      // A table is written as one line made of its first row, with the first block of each cell.
      if (QTextTable* inTable = QTextCursor(block).currentTable()) {
        QStringList cells;
        for (int c = 0; c < inTable->columns(); ++c) {
          cells << inTable->cellAt(0, c).firstCursorPosition().block().text();
        }
        lines << QLatin1Char('[') + cells.join(QLatin1Char('|')) + QLatin1Char(']');
        // Moving to the table's last block lets the loop's next() step out of the table. Without
        // this, every cell would be listed again.
        block = d.findBlock(inTable->lastPosition());
        continue;
      }
      const QString text = describe(d, block, std::max(piece.start, block.position()));
      // Blank paragraphs are dropped here, which is why tablesGainNoBlankParagraphs counts them on
      // the document itself.
      if (!text.isEmpty()) lines << text;
    }
    // The bar separates paragraphs here and cells inside brackets: "Lait|Pain" is two paragraphs,
    // "[Lait|Pain]" one table.
    texts[piece.day] = lines.join(QLatin1Char('|'));
  }
  return texts;
}

// What a test row checks after a join: the kept sheet's notes, the message for the user, and the
// text the join marked.
struct Outcome {
  NoteTexts notes;
  QString summary;
  QStringList marked;  // the marked notes' text
};

// Both sides start from the base and add their own edits, so kNothing as a side means it left the
// base unchanged. With `withBase` false the sides still share that origin, but the join is not
// given it.
Outcome joined(const Edit& base, const Edit& kept, const Edit& other, bool withBase = true) {
  const std::unique_ptr<QTextDocument> origin = sheet(base);
  const std::unique_ptr<QTextDocument> keptSide = sheet(edits({base, kept}));
  const std::unique_ptr<QTextDocument> otherSide = sheet(edits({base, other}));
  // The join writes its result into the kept sheet, so everything below reads keptSide and not a
  // returned document.
  const SheetJoinSummary summary =
      joinSheets(*keptSide, withBase ? origin.get() : nullptr, *otherSide, kMay2024,
                 test::kFrenchForm, ChangesOf::Other);
  Outcome outcome{notesOf(*keptSide), joinSummaryText(summary), {}};
  // The marks are turned into positions only now, on the joined sheet, since the join has moved
  // the text.
  for (const auto& [start, end] :
       noteRanges(*keptSide, kMay2024, test::kFrenchForm, summary.marked)) {
    QTextCursor cursor(keptSide.get());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    outcome.marked << cursor.selectedText().trimmed();
  }
  return outcome;
}

const QString kDentist = QStringLiteral("Dentiste 14h");
const QString kRent = QStringLiteral("Payer le loyer");
// The week's start: an appointment on the 3rd, the rent on the 25th.
const Edit kWeek = edits({note(2, kDentist), note(24, kRent)});

}  // namespace

// The data rows hold edits as functions, and the sheets are built from them only when a row runs.
// Expected summaries count what the other side brought into the kept sheet; changes the kept side
// already had are not counted.
class JoinByChangeTest : public QObject {
  Q_OBJECT

 private slots:
  void joinsByChange_data() {
    QTest::addColumn<Edit>("base");
    QTest::addColumn<Edit>("kept");
    QTest::addColumn<Edit>("other");
    QTest::addColumn<NoteTexts>("result");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("marked");
    const QString none = QStringLiteral("Réunies : aucune note changée.");

    // The base has nothing on this day, so both notes are additions. Matching by contained text
    // would take "Lait" for "Lait de coco" and lose it.
    QTest::newRow("a note within another is no sameness")
        << kNothing << note(12, QStringLiteral("Lait de coco")) << note(12, QStringLiteral("Lait"))
        << NoteTexts{{12, QStringLiteral("Lait de coco|Lait")}}
        << QStringLiteral("Réunies : 1 note ajoutée.") << QStringList{};
    QTest::newRow("a time within an appointment is no sameness")
        << kNothing << note(12, QStringLiteral("Dentiste 10h")) << note(12, QStringLiteral("10h"))
        << NoteTexts{{12, QStringLiteral("Dentiste 10h|10h")}}
        << QStringLiteral("Réunies : 1 note ajoutée.") << QStringList{};
    QTest::newRow("an empty table added")
        << kNothing << kNothing << table(12, {QString(), QString()})
        << NoteTexts{{12, QStringLiteral("[|]")}} << QStringLiteral("Réunies : 1 note ajoutée.")
        << QStringList{};
    // The words are the same on both sides, so this row shows that formatting alone can make a
    // change.
    QTest::newRow("a strike-out added")
        << kWeek << kNothing << strikeOut(2)
        << NoteTexts{{2, QLatin1Char('~') + kDentist + QLatin1Char('~')}, {24, kRent}}
        << QStringLiteral("Réunies : 1 note modifiée.") << QStringList{};
    // Only the garage is counted: the new hour of the dentist was already in the kept sheet.
    QTest::newRow("an edit here, an addition there")
        << kWeek << note(2, QStringLiteral("Dentiste 15h30"))
        << note(14, QStringLiteral("Garage 9h"))
        << NoteTexts{{2, QStringLiteral("Dentiste 15h30")},
                     {14, QStringLiteral("Garage 9h")},
                     {24, kRent}}
        << QStringLiteral("Réunies : 1 note ajoutée.") << QStringList{};
    QTest::newRow("an edit on the other side")
        << kWeek << kNothing << note(2, QStringLiteral("Dentiste 15h30"))
        << NoteTexts{{2, QStringLiteral("Dentiste 15h30")}, {24, kRent}}
        << QStringLiteral("Réunies : 1 note modifiée.") << QStringList{};
    QTest::newRow("a deletion on the other side")
        << kWeek << kNothing << notes(24, {}) << NoteTexts{{2, kDentist}}
        << QStringLiteral("Réunies : 1 note supprimée.") << QStringList{};
    QTest::newRow("a deletion on the kept side")
        << kWeek << notes(24, {}) << kNothing << NoteTexts{{2, kDentist}} << none << QStringList{};
    // Each side lacks what the other deleted, so nothing remains. The count is 1 and not 2,
    // because the dentist was already gone from the kept sheet.
    QTest::newRow("a different note of one day deleted on each side")
        << notes(2, {kDentist, QStringLiteral("Apporter la carte")})
        << notes(2, {QStringLiteral("Apporter la carte")}) << notes(2, {kDentist}) << NoteTexts{}
        << QStringLiteral("Réunies : 1 note supprimée.") << QStringList{};
    // The deletion there must hit only "Apporter la carte". The other side still has the dentist
    // as the base had it, so the edit made here stands.
    QTest::newRow("edited here, the day's next note deleted there")
        << notes(2, {kDentist, QStringLiteral("Apporter la carte")})
        << notes(2, {QStringLiteral("Dentiste 15h30"), QStringLiteral("Apporter la carte")})
        << notes(2, {kDentist}) << NoteTexts{{2, QStringLiteral("Dentiste 15h30")}}
        << QStringLiteral("Réunies : 1 note supprimée.") << QStringList{};
    // The other side still holds "Apporter la carte", but unchanged since the base, so it doesn't
    // come back. Its edit of the dentist replaces the kept text.
    QTest::newRow("deleted here, the day's previous note edited there")
        << notes(2, {kDentist, QStringLiteral("Apporter la carte")}) << notes(2, {kDentist})
        << notes(2, {QStringLiteral("Dentiste 15h30"), QStringLiteral("Apporter la carte")})
        << NoteTexts{{2, QStringLiteral("Dentiste 15h30")}}
        << QStringLiteral("Réunies : 1 note modifiée.") << QStringList{};
    // The dentist is unchanged there and stays deleted, while "Parking", which the base lacks, is
    // added even though the note it followed is gone.
    QTest::newRow("deleted here, a note added after it there")
        << kWeek << notes(2, {}) << notes(2, {kDentist, QStringLiteral("Parking")})
        << NoteTexts{{2, QStringLiteral("Parking")}, {24, kRent}}
        << QStringLiteral("Réunies : 1 note ajoutée.") << QStringList{};
    // Where both sides add after the same note, the kept side's additions come first, then the
    // other's in their own order.
    QTest::newRow("additions on both sides of one day")
        << kWeek << notes(2, {kDentist, QStringLiteral("Apporter la carte")})
        << notes(2, {kDentist, QStringLiteral("Payer en liquide"), QStringLiteral("Parking")})
        << NoteTexts{{2, kDentist + QStringLiteral("|Apporter la carte|Payer en liquide|Parking")},
                     {24, kRent}}
        << QStringLiteral("Réunies : 2 notes ajoutées.") << QStringList{};
    QTest::newRow("the same edit on both sides")
        << kWeek << note(2, QStringLiteral("Dentiste 15h30"))
        << note(2, QStringLiteral("Dentiste 15h30"))
        << NoteTexts{{2, QStringLiteral("Dentiste 15h30")}, {24, kRent}} << none << QStringList{};
    // Both texts stay, and only the other side's is marked. The conflict is not counted as a
    // modification too, so the "Réunies" line is absent.
    QTest::newRow("different edits on both sides")
        << kWeek << note(2, QStringLiteral("Dentiste 15h30"))
        << note(2, QStringLiteral("Dentiste 16h"))
        << NoteTexts{{2, QStringLiteral("Dentiste 15h30|Dentiste 16h")}, {24, kRent}}
        << QStringLiteral(
               "1 note modifiée des deux côtés : les deux textes sont gardés et surlignés.")
        << QStringList{QStringLiteral("Dentiste 16h")};
    // A note that changes day counts as one addition and one deletion, unlike a move within its
    // day, which movesWithinADay covers.
    QTest::newRow("a note moved to another day")
        << kWeek << kNothing << edits({notes(2, {}), note(4, kDentist)})
        << NoteTexts{{4, kDentist}, {24, kRent}}
        << QStringLiteral("Réunies : 1 note ajoutée, 1 supprimée.") << QStringList{};
    // The other side first empties the day and then adds the blue picture; otherwise it would hold
    // both pictures, an addition instead of a change.
    QTest::newRow("a picture changed on the other side")
        << picture(6, Qt::red) << kNothing << edits({notes(6, {}), picture(6, Qt::blue)})
        << NoteTexts{{6, QStringLiteral("[image:0000ff]")}}
        << QStringLiteral("Réunies : 1 note modifiée.") << QStringList{};
    QTest::newRow("a table changed on the other side")
        << table(6, {QStringLiteral("Lait"), QStringLiteral("Pain")}) << note(2, kDentist)
        << edits({notes(6, {}), table(6, {QStringLiteral("Lait"), QStringLiteral("Beurre")})})
        << NoteTexts{{2, kDentist}, {6, QStringLiteral("[Lait|Beurre]")}}
        << QStringLiteral("Réunies : 1 note modifiée.") << QStringList{};
  }
  void joinsByChange() {
    QFETCH(Edit, base);
    QFETCH(Edit, kept);
    QFETCH(Edit, other);
    QFETCH(NoteTexts, result);
    QFETCH(QString, summary);
    QFETCH(QStringList, marked);
    const Outcome outcome = joined(base, kept, other);
    QCOMPARE(outcome.notes, result);
    QCOMPARE(outcome.summary, summary);
    QCOMPARE(outcome.marked, marked);
  }

  // Without a common version every note of both sides stays, and the box says so.
  void withoutBaseKeepsBoth() {
    // Without a base, a note missing on one side can't be told from a note added on the other. The
    // rent therefore stays although it was deleted there, and the old dentist text counts as one
    // addition. Nothing is marked as a conflict.
    const Outcome outcome =
        joined(kWeek, note(2, QStringLiteral("Dentiste 15h30")), notes(24, {}), false);
    QCOMPARE(outcome.notes,
             (NoteTexts{{2, QStringLiteral("Dentiste 15h30|Dentiste 14h")}, {24, kRent}}));
    QCOMPARE(outcome.summary,
             QStringLiteral("Réunies : 1 note ajoutée.\nSans version commune, les notes des deux "
                            "côtés sont gardées."));
    QVERIFY(outcome.marked.isEmpty());
  }

  // A note moved within its day is the same note; with or without a base.
  void movesWithinADay_data() {
    QTest::addColumn<bool>("withBase");
    QTest::addColumn<Edit>("base");
    QTest::addColumn<Edit>("kept");
    QTest::addColumn<Edit>("other");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("summary");
    const QString milk = QStringLiteral("Lait");
    const QString bread = QStringLiteral("Pain");
    const QString without =
        QStringLiteral("\nSans version commune, les notes des deux côtés sont gardées.");
    // Both sides hold the same two notes, so they pair up whatever their order, and the kept
    // side's order stands.
    QTest::newRow("no base: the same notes in another order")
        << false << kNothing << notes(12, {milk, bread}) << notes(12, {bread, milk})
        << QStringLiteral("Lait|Pain")
        << QStringLiteral("Réunies : aucune note changée.") + without;
    // Notes pair one for one: the kept side's single "Lait" answers for one of the other's two,
    // and the spare one is added above "Pain".
    QTest::newRow("no base: one note above, the other below")
        << false << kNothing << notes(12, {bread, milk}) << notes(12, {milk, bread, milk})
        << QStringLiteral("Lait|Pain|Lait")
        << QStringLiteral("Réunies : 1 note ajoutée.") + without;
    // "Pain" is new on both sides, below on one and above on the other. It must appear once, where
    // the kept side put it.
    QTest::newRow("the same note added above and below")
        << true << note(12, milk) << notes(12, {bread, milk}) << notes(12, {milk, bread})
        << QStringLiteral("Pain|Lait") << QStringLiteral("Réunies : aucune note changée.");
    QTest::newRow("moved here, deleted there")
        << true << notes(12, {milk, bread}) << notes(12, {bread, milk}) << notes(12, {bread})
        << QStringLiteral("Pain") << QStringLiteral("Réunies : 1 note supprimée.");
    // Moving a note is no edit of it, so the move there doesn't bring back what was deleted here.
    QTest::newRow("deleted here, moved there")
        << true << notes(12, {milk, bread}) << notes(12, {bread}) << notes(12, {bread, milk})
        << QStringLiteral("Pain") << QStringLiteral("Réunies : aucune note changée.");
    // The new text takes the place the kept side gave the note, after "Pain", and not its place in
    // the base.
    QTest::newRow("moved here, edited there")
        << true << notes(12, {milk, bread}) << notes(12, {bread, milk})
        << notes(12, {QStringLiteral("Lait d'avoine"), bread})
        << QStringLiteral("Pain|Lait d'avoine") << QStringLiteral("Réunies : 1 note modifiée.");
    // The other side's new order is followed while the text edited here stays. The summary still
    // reports no change, since moves are not counted.
    QTest::newRow("edited here, moved there")
        << true << notes(12, {milk, bread}) << notes(12, {QStringLiteral("Lait d'avoine"), bread})
        << notes(12, {bread, milk}) << QStringLiteral("Pain|Lait d'avoine")
        << QStringLiteral("Réunies : aucune note changée.");
    // Two equal notes are two notes: deleting one here leaves exactly one, although the other side
    // still has both, and only "Pain" is added.
    QTest::newRow("one of two alike deleted")
        << true << notes(12, {milk, milk}) << notes(12, {milk}) << notes(12, {milk, milk, bread})
        << QStringLiteral("Lait|Pain") << QStringLiteral("Réunies : 1 note ajoutée.");
    // The result text is the same as before, so only the count of 2 shows that the weight was
    // taken as a change.
    QTest::newRow("bold alone makes another note")
        << true << notes(12, {bread, milk}) << kNothing << notBold(12)
        << QStringLiteral("Pain|Lait") << QStringLiteral("Réunies : 2 notes modifiées.");
  }
  void movesWithinADay() {
    QFETCH(bool, withBase);
    QFETCH(Edit, base);
    QFETCH(Edit, kept);
    QFETCH(Edit, other);
    QFETCH(QString, result);
    QFETCH(QString, summary);
    const Outcome outcome = joined(base, kept, other, withBase);
    const auto day = outcome.notes.find(12);
    // A day missing from the map is compared as an empty string, so a row could also expect the
    // day to have no notes.
    QCOMPARE(day == outcome.notes.end() ? QString() : day->second, result);
    QCOMPARE(outcome.summary, summary);
    QVERIFY(outcome.marked.isEmpty());
  }

  // join(B, X, X) = X, join(B, B, S) = S, join(B, D, B) = D, and joining the
  // result again with either side changes nothing.
  void laws_data() {
    QTest::addColumn<Edit>("ours");
    QTest::addColumn<Edit>("theirs");
    QTest::newRow("edits of one note")
        << note(2, QStringLiteral("Dentiste 15h30")) << note(2, QStringLiteral("Dentiste 16h"));
    QTest::newRow("an edit and a deletion")
        << note(2, QStringLiteral("Dentiste 15h30")) << notes(24, {});
    QTest::newRow("a table and a picture")
        << table(6, {QStringLiteral("Lait")}) << picture(6, Qt::blue);
    QTest::newRow("a strike-out and a move")
        << strikeOut(24) << edits({notes(2, {}), note(3, kDentist)});
    // Both sides add the cheque around the rent, one above and one below, so joining again must
    // not add a second cheque.
    QTest::newRow("the same note above and below") << notes(24, {QStringLiteral("Chèque"), kRent})
                                                   << notes(24, {kRent, QStringLiteral("Chèque")});
    QTest::newRow("a move within a day and an edit")
        << edits({note(2, kDentist), notes(24, {kDentist, kRent})})
        << edits({note(2, QStringLiteral("Dentiste 15h30")), notes(24, {kRent, kDentist})});
  }
  void laws() {
    QFETCH(Edit, ours);
    QFETCH(Edit, theirs);
    const std::unique_ptr<QTextDocument> base = sheet(kWeek);
    const auto side = [&](const Edit& edit) { return sheet(edits({kWeek, edit})); };
    // The join runs on a copy of `kept`, because joinSheets changes its first argument and x, s
    // and base are used again by later checks.
    const auto join = [&](const QTextDocument& kept, const QTextDocument& other) {
      const std::unique_ptr<QTextDocument> result = readBack(kept);
      joinSheets(*result, base.get(), other, kMay2024, test::kFrenchForm, ChangesOf::Other);
      return notesOf(*result);
    };
    const std::unique_ptr<QTextDocument> x = side(ours);
    const std::unique_ptr<QTextDocument> s = side(theirs);
    QCOMPARE(join(*x, *x), notesOf(*x));
    QCOMPARE(join(*base, *s), notesOf(*s));
    QCOMPARE(join(*x, *base), notesOf(*x));
    // The result is needed as a document for the two last checks, so this join doesn't go through
    // the lambda, which returns only the notes.
    const std::unique_ptr<QTextDocument> result = readBack(*x);
    joinSheets(*result, base.get(), *s, kMay2024, test::kFrenchForm, ChangesOf::Other);
    const std::unique_ptr<QTextDocument> written = readBack(*result);
    // The base is still the old one here, as when the same copy is joined twice. For the row with
    // two edits of one note, the result holds both 15h30 and 16h, and neither may be doubled by a
    // second join.
    QCOMPARE(join(*written, *s), notesOf(*written));
    QCOMPARE(join(*written, *x), notesOf(*written));
  }

  // A word processor that rewrote every note's font and size made no edit of
  // them: only the note edited there is its change, and the note deleted here
  // stays deleted.
  void rewrittenFontsAreNoEdit() {
    const Edit rewritten = [](QTextDocument& d) {
      QTextCursor all(&d);
      all.select(QTextCursor::Document);
      QTextCharFormat face;
      face.setFontFamilies({QStringLiteral("DejaVu Serif")});
      face.setFontPointSize(13);
      all.mergeCharFormat(face);
    };
    // The new font is merged last, so it covers the edited text and the untouched rent alike. If a
    // font counted as an edit, the rent would look changed there, against its deletion here.
    const Outcome outcome =
        joined(kWeek, notes(24, {}), edits({note(2, QStringLiteral("Dentiste 15h30")), rewritten}));
    QCOMPARE(outcome.notes, (NoteTexts{{2, QStringLiteral("Dentiste 15h30")}}));
    QCOMPARE(outcome.summary, QStringLiteral("Réunies : 1 note modifiée."));
    QVERIFY(outcome.marked.isEmpty());
  }

  // Joins that rewrite the sheet add no blank paragraph around a table, and a
  // conflict's mark below a table lands on the other side's text.
  void tablesGainNoBlankParagraphs() {
    const QStringList cells{QStringLiteral("Lait"), QStringLiteral("Pain")};
    const Edit week = edits({kWeek, table(6, cells), paragraphAfter(6, QStringLiteral("Courses"))});
    const std::unique_ptr<QTextDocument> base = sheet(week);
    // Every block is counted, table cells included, so the number means something only when
    // compared with the count for the same layout.
    const auto blanks = [](const QTextDocument& d) {
      int count = 0;
      for (QTextBlock block = d.begin(); block.isValid(); block = block.next()) {
        count += block.text().trimmed().isEmpty() ? 1 : 0;
      }
      return count;
    };
    // Taken from a sheet that has already been written and read once, so that what the file format
    // itself adds is not blamed on the join.
    const int before = blanks(*base);
    std::unique_ptr<QTextDocument> kept = readBack(*base);
    // Three rounds, each written and read back, let a blank paragraph added per join pile up and
    // show. The new notes go on existing day lines, so the count of blanks must not move.
    for (const int day : {10, 11, 12}) {
      const std::unique_ptr<QTextDocument> other =
          sheet(edits({week, note(day, QStringLiteral("Garage"))}));
      joinSheets(*kept, base.get(), *other, kMay2024, test::kFrenchForm, ChangesOf::Other);
      kept = readBack(*kept);
      QCOMPARE(blanks(*kept), before);
    }
    // The edited paragraph stands below the table, where a wrong position after the cells would
    // select other text than "Courses 11h".
    const Outcome outcome =
        joined(week, replaceText(QStringLiteral("Courses"), QStringLiteral("Courses 10h")),
               replaceText(QStringLiteral("Courses"), QStringLiteral("Courses 11h")));
    QCOMPARE(outcome.marked, QStringList{QStringLiteral("Courses 11h")});
  }

  // The join is one step of the sheet's history: one undo brings it back.
  void oneUndoStep() {
    const std::unique_ptr<QTextDocument> base = sheet(kWeek);
    const std::unique_ptr<QTextDocument> kept = sheet(kWeek);
    // The history has to be on before the join, or undo() would have no step to take back.
    kept->setUndoRedoEnabled(true);
    // The whole RTF is compared, not only notesOf(), so formats and blank paragraphs must come
    // back too.
    const QByteArray before = rtf::writeRtf(*kept);
    const std::unique_ptr<QTextDocument> other =
        sheet(edits({kWeek, note(2, QStringLiteral("Dentiste 15h30")), notes(24, {})}));
    // The other side brings an edit and a deletion at once, two separate changes that must still
    // undo together.
    QVERIFY(joinSheets(*kept, base.get(), *other, kMay2024, test::kFrenchForm, ChangesOf::Other)
                .keptChanged);
    QCOMPARE(notesOf(*kept), (NoteTexts{{2, QStringLiteral("Dentiste 15h30")}}));
    kept->undo();
    QCOMPARE(rtf::writeRtf(*kept), before);
  }

  // The counters are set by hand, with no sheet involved, so these rows test only the wording: the
  // noun goes with the first kind listed, and each participle agrees with its own count.
  void summaryTexts_data() {
    QTest::addColumn<SheetJoinSummary>("summary");
    QTest::addColumn<QString>("text");
    SheetJoinSummary week;
    week.added = 2;
    week.changed = 1;
    week.removed = 1;
    QTest::newRow("each kind") << week
                               << QStringLiteral(
                                      "Réunies : 2 notes ajoutées, 1 modifiée, 1 supprimée.");
    // Nothing was added, so "notes" moves to the modifications. Conflicts get a line of their own
    // after the counts.
    SheetJoinSummary plural;
    plural.changed = 2;
    plural.removed = 3;
    plural.conflicts = 2;
    QTest::newRow("conflicts")
        << plural
        << QStringLiteral(
               "Réunies : 2 notes modifiées, 3 supprimées.\n2 notes modifiées des deux "
               "côtés : les deux textes sont gardés et surlignés.");
    // With no other change the first line is left out altogether, instead of saying that no note
    // changed.
    SheetJoinSummary conflictsOnly;
    conflictsOnly.conflicts = 1;
    QTest::newRow("conflicts only")
        << conflictsOnly
        << QStringLiteral(
               "1 note modifiée des deux côtés : les deux textes sont gardés et surlignés.");
    SheetJoinSummary alone;
    alone.removed = 1;
    alone.withoutBase = true;
    QTest::newRow("no common version")
        << alone
        << QStringLiteral(
               "Réunies : 1 note supprimée.\nSans version commune, les notes des deux "
               "côtés sont gardées.");
  }
  void summaryTexts() {
    QFETCH(SheetJoinSummary, summary);
    QFETCH(QString, text);
    QCOMPARE(joinSummaryText(summary), text);
  }
};

}  // namespace dodurada

// The class with Q_OBJECT is declared in this .cpp file, so moc's output for it has to be included
// below.
QTEST_MAIN(dodurada::JoinByChangeTest)
#include "tst_join_by_change.moc"
