/*
 * Splits a sheet document into stretches of notes by day, and keeps one flag a day telling whether
 * notes stand there. Both readers walk every block, hand the texts to placeParagraphs with a mark
 * on those that may be day lines, then turn the places it gives into pieces or into one record a
 * block. DayNoteMarks::read must come before changed, which compares the document with the
 * records, first day and form the last read left. An edit inside one paragraph of a day refreshes
 * that record and the day's flag; other edits go back to read.
 */
#include "store/SheetNotes.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <string_view>

#include "core/day_lines.hpp"
#include "rtf/ShownOnly.hpp"

namespace dodurada {

namespace {

DaySerial serialOf(QDate date) {
  return encodeDate(static_cast<unsigned>(date.year()), static_cast<unsigned>(date.month()),
                    static_cast<unsigned>(date.day()));
}

struct Paragraph {
  QTextBlock block;
  std::string text;  // UTF-8
  bool inTable = false;
  bool shownOnly = false;  // a calendar's line: no note, no day line
};

// Where a block's content starts, a table taken whole: a piece that starts in
// a table's first cell starts at the table's own first character.
int startOf(const Paragraph& paragraph) {
  // The table below is used without a null check, so inTable must have been set from
  // currentTable() on this same block.
  if (!paragraph.inTable) return paragraph.block.position();
  const QTextTable* table = QTextCursor(paragraph.block).currentTable();
  return table->firstPosition() - 1;
}

// Where a block's content ends, as startOf.
int endOf(const Paragraph& paragraph) {
  // A block's length counts its paragraph separator, hence the - 1: "Lait" at position 10 has
  // length 5 and ends at 14.
  if (!paragraph.inTable) return paragraph.block.position() + paragraph.block.length() - 1;
  const QTextTable* table = QTextCursor(paragraph.block).currentTable();
  return table->lastPosition() + 1;
}

}  // namespace

bool SheetNotes::holdsNotes() const {
  return topHoldsNotes || std::ranges::any_of(dayHoldsNotes, [](bool holds) { return holds; });
}

SheetNotes readSheetNotes(const QTextDocument& document, QDate firstDay, const SheetForm& form) {
  std::vector<Paragraph> paragraphs;
  paragraphs.reserve(static_cast<std::size_t>(document.blockCount()));
  // Most sheets hold no table: then no block needs asking.
  const bool mayHoldTables = !document.rootFrame()->childFrames().isEmpty();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const bool inTable = mayHoldTables && QTextCursor(block).currentTable() != nullptr;
    const bool shownOnly = rtf::isShownOnly(block);
    paragraphs.push_back(
        {block, shownOnly ? std::string() : block.text().toStdString(), inTable, shownOnly});
  }
  // Views into the paragraphs' own strings, taken once the vector has stopped growing: a
  // reallocation would move short strings and leave the views dangling.
  std::vector<std::string_view> texts;
  // A plain array, since std::vector<bool> packs its bits and cannot be seen as a span of bool.
  const std::unique_ptr<bool[]> mayBeDayLine(new bool[paragraphs.size() + 1]);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    texts.emplace_back(paragraphs[i].text);
    mayBeDayLine[i] = !paragraphs[i].inTable && !paragraphs[i].shownOnly;
  }
  const std::vector<ParagraphPlace> places =
      placeParagraphs(texts, serialOf(firstDay), form,
                      std::span<const bool>(mayBeDayLine.get(), paragraphs.size()));

  SheetNotes notes;
  notes.firstDay = firstDay;
  // The piece the paragraphs go to now: an index, as pieces grow.
  std::size_t piece = 0;
  bool inPiece = false;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const ParagraphPlace& place = places[i];
    const Paragraph& paragraph = paragraphs[i];
    // Skipped before its place is looked at, so it neither opens a piece nor moves an end. Between
    // two notes of one day it still lies inside the piece's range.
    if (paragraph.shownOnly) continue;
    std::string_view noteText = paragraph.text;
    switch (place.kind) {
      case ParagraphPlace::Kind::Heading:
        continue;
      case ParagraphPlace::Kind::DayLine: {
        ++notes.dayLines;
        // noteStart counts UTF-8 bytes while document positions count UTF-16 units, so the bytes
        // before it are converted to measure them: "é " is 3 bytes but 2 positions.
        const int offset = static_cast<int>(
            QString::fromUtf8(paragraph.text.data(), static_cast<qsizetype>(place.noteStart))
                .size());
        // The end is raised below to the end of this line, so a noteStart at the text's very end
        // gives an empty piece, its start equal to its end.
        notes.pieces.push_back({place.day, paragraph.block.position() + offset, 0, true, false});
        piece = notes.pieces.size() - 1;
        inPiece = true;
        noteText = noteText.substr(place.noteStart);
        break;
      }
      case ParagraphPlace::Kind::Note:
        // The top's notes: one piece from the first to the last of them.
        if (!inPiece) {
          notes.pieces.push_back({kSheetTop, startOf(paragraph), 0, false, false});
          piece = notes.pieces.size() - 1;
          inPiece = true;
        }
        break;
    }
    NotePiece& current = notes.pieces[piece];
    current.end = std::max(current.end, endOf(paragraph));
    // A table counts as a note even when all its cells are empty; a paragraph needs text.
    if (paragraph.inTable || holdsText(noteText)) current.holdsNotes = true;
  }
  for (const NotePiece& each : notes.pieces) {
    if (!each.holdsNotes) continue;
    if (each.day == kSheetTop) {
      notes.topHoldsNotes = true;
    } else {
      notes.dayHoldsNotes[static_cast<std::size_t>(each.day)] = true;
    }
  }
  return notes;
}

void DayNoteMarks::read(const QTextDocument& document, QDate firstDay, const SheetForm& form) {
  // Kept for changed, which passes these same members back in when it needs a full read.
  firstDay_ = firstDay;
  form_ = form;
  places_.clear();
  std::vector<std::string> texts;
  std::vector<bool> inTables;
  std::vector<bool> shownOnly;
  const bool mayHoldTables = !document.rootFrame()->childFrames().isEmpty();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    shownOnly.push_back(rtf::isShownOnly(block));
    texts.push_back(shownOnly.back() ? std::string() : block.text().toStdString());
    inTables.push_back(mayHoldTables && QTextCursor(block).currentTable() != nullptr);
  }
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::unique_ptr<bool[]> mayBeDayLine(new bool[texts.size() + 1]);
  for (std::size_t i = 0; i < texts.size(); ++i) mayBeDayLine[i] = !inTables[i] && !shownOnly[i];
  const std::vector<ParagraphPlace> places = placeParagraphs(
      views, serialOf(firstDay), form, std::span<const bool>(mayBeDayLine.get(), texts.size()));
  for (std::size_t i = 0; i < places.size(); ++i) {
    const ParagraphPlace& place = places[i];
    const bool dayLine = place.kind == ParagraphPlace::Kind::DayLine;
    const std::string_view note =
        dayLine ? views[i].substr(place.noteStart)
                : (place.kind == ParagraphPlace::Kind::Heading ? std::string_view() : views[i]);
    // Every block gets a record, the shown-only ones too, so that a block's number is its index in
    // places_. A shown-only block is recorded as if in a table, which makes changed read the whole
    // sheet when it is edited.
    places_.push_back({place.day, dayLine, inTables[i] || shownOnly[i],
                       !shownOnly[i] && (inTables[i] || holdsText(note))});
  }
  for (int day = 0; day < kSheetDays; ++day) markDay(day);
}

void DayNoteMarks::changed(const QTextDocument& document, int position, int /*removed*/,
                           int added) {
  // Within one block, no paragraph added or taken away: typing, mostly.
  const QTextBlock block = document.findBlock(position);
  // The block count catches paragraphs joined or split; the second lookup catches an insertion
  // that runs past this block, even when as many paragraphs came as went.
  const bool oneBlock = block.isValid() &&
                        document.blockCount() == static_cast<int>(places_.size()) &&
                        document.findBlock(position + added) == block;
  if (!oneBlock) return read(document, firstDay_, form_);
  Place& place = places_[static_cast<std::size_t>(block.blockNumber())];
  // What could move a day line, the top's heading or a table is read whole.
  if (place.day == kSheetTop || place.inTable) return read(document, firstDay_, form_);
  const std::string text = block.text().toStdString();
  const std::optional<DayLineMatch> match = readDayLine(text, serialOf(firstDay_), form_);
  // Typing can make a day line, break one or turn it into another day's. The paragraphs below
  // would then belong to another day, so mending this one record is not enough.
  if (place.dayLine != match.has_value() || (match && match->day != place.day)) {
    return read(document, firstDay_, form_);
  }
  place.holdsNotes = holdsText(match ? std::string_view(text).substr(match->noteStart) : text);
  markDay(place.day);
}

void DayNoteMarks::markDay(int day) {
  if (day < 0 || day >= kSheetDays) return;
  // All the day's paragraphs are asked, since emptying one does not empty the day: with "Lait" and
  // "Pain" on two lines, deleting "Lait" leaves the flag set.
  days_[static_cast<std::size_t>(day)] =
      std::any_of(places_.begin(), places_.end(),
                  [day](const Place& place) { return place.day == day && place.holdsNotes; });
}

}  // namespace dodurada
