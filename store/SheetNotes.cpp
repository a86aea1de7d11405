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
};

// Where a block's content starts, a table taken whole: a piece that starts in
// a table's first cell starts at the table's own first character.
int startOf(const Paragraph& paragraph) {
  if (!paragraph.inTable) return paragraph.block.position();
  const QTextTable* table = QTextCursor(paragraph.block).currentTable();
  return table->firstPosition() - 1;
}

// Where a block's content ends, as startOf.
int endOf(const Paragraph& paragraph) {
  if (!paragraph.inTable) return paragraph.block.position() + paragraph.block.length() - 1;
  const QTextTable* table = QTextCursor(paragraph.block).currentTable();
  return table->lastPosition() + 1;
}

}  // namespace

bool SheetNotes::holdsNotes() const {
  return topHoldsNotes || std::ranges::any_of(dayHoldsNotes, [](bool holds) { return holds; });
}

SheetNotes readSheetNotes(const QTextDocument& document, QDate firstDay,
                          const std::string& pattern) {
  std::vector<Paragraph> paragraphs;
  paragraphs.reserve(static_cast<std::size_t>(document.blockCount()));
  // Most sheets hold no table: then no block needs asking.
  const bool mayHoldTables = !document.rootFrame()->childFrames().isEmpty();
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const bool inTable = mayHoldTables && QTextCursor(block).currentTable() != nullptr;
    paragraphs.push_back({block, block.text().toStdString(), inTable});
  }
  std::vector<std::string_view> texts;
  const std::unique_ptr<bool[]> mayBeDayLine(new bool[paragraphs.size() + 1]);
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    texts.emplace_back(paragraphs[i].text);
    mayBeDayLine[i] = !paragraphs[i].inTable;
  }
  const std::vector<ParagraphPlace> places =
      placeParagraphs(texts, serialOf(firstDay), pattern,
                      std::span<const bool>(mayBeDayLine.get(), paragraphs.size()));

  SheetNotes notes;
  notes.firstDay = firstDay;
  // The piece the paragraphs go to now: an index, as pieces grow.
  std::size_t piece = 0;
  bool inPiece = false;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const ParagraphPlace& place = places[i];
    const Paragraph& paragraph = paragraphs[i];
    std::string_view noteText = paragraph.text;
    switch (place.kind) {
      case ParagraphPlace::Kind::Heading:
        continue;
      case ParagraphPlace::Kind::DayLine: {
        ++notes.dayLines;
        const int offset = static_cast<int>(
            QString::fromUtf8(paragraph.text.data(), static_cast<qsizetype>(place.noteStart))
                .size());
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

}  // namespace dodurada
