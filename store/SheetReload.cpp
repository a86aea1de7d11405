/*
 * Turns a caret position into a place that can outlive a reload, finds that place again in another
 * reading of the sheet, and tells whether a reading lost day lines. Both directions cut the sheet
 * into stretches of blocks, one for each piece readSheetNotes gives, and look for the paragraph by
 * its text inside its day's stretch. The place has to be taken while the old text still stands,
 * and found again with the same first day, as days are counted from it.
 */
#include "store/SheetReload.hpp"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>

#include "core/day_lines.hpp"
#include "store/SheetNotes.hpp"

namespace dodurada {

namespace {

// Each day's stretch of blocks: from the block its piece starts in to the
// next piece's.
struct DayStretch {
  int day = -1;
  int firstBlock = 0;  // block numbers, end excluded
  int endBlock = 0;
  int pieceStart = 0;  // where its notes start: after the day's own text on its line
  bool onDayLine = false;
};

std::vector<DayStretch> stretchesOf(const QTextDocument& sheet, QDate firstDay,
                                    const SheetForm& form) {
  const SheetNotes notes = readSheetNotes(sheet, firstDay, form);
  std::vector<DayStretch> stretches;
  for (const NotePiece& piece : notes.pieces) {
    const int block = sheet.findBlock(piece.start).blockNumber();
    if (!stretches.empty()) stretches.back().endBlock = block;
    // Runs to the sheet's end until a next piece, if there is one, closes it.
    stretches.push_back({piece.day, block, sheet.blockCount(), piece.start, piece.onDayLine});
  }
  return stretches;
}

}  // namespace

SheetPlace sheetPlaceAt(const QTextDocument& sheet, int position, QDate firstDay,
                        const SheetForm& form) {
  const QTextBlock block = sheet.findBlock(position);
  SheetPlace place{-1, block.text(), 0, position - block.position()};
  int firstBlock = 0;
  for (const DayStretch& stretch : stretchesOf(sheet, firstDay, form)) {
    // Blocks are compared, not positions, so a caret inside the date itself still belongs to that
    // day.
    if (stretch.firstBlock > block.blockNumber()) break;
    place.day = stretch.day;
    firstBlock = stretch.firstBlock;
  }
  for (QTextBlock before = sheet.findBlockByNumber(firstBlock);
       before.isValid() && before.blockNumber() < block.blockNumber(); before = before.next()) {
    // With "Lait", "Pain", "Lait" in one day, a caret in the last line gives occurrence 1.
    if (before.text() == place.paragraph) ++place.occurrence;
  }
  return place;
}

int positionOfPlace(const QTextDocument& sheet, const SheetPlace& place, QDate firstDay,
                    const SheetForm& form) {
  const std::vector<DayStretch> stretches = stretchesOf(sheet, firstDay, form);
  const auto stretch = std::ranges::find(stretches, place.day, &DayStretch::day);
  // Above the first day line, with no piece of its own there.
  const int firstBlock = stretch != stretches.end() ? stretch->firstBlock : 0;
  const int endBlock = stretch != stretches.end() ? stretch->endBlock
                       : stretches.empty()        ? sheet.blockCount()
                                                  : stretches.front().firstBlock;
  // Without this, a day the sheet lacks would be searched for in the range meant for the top.
  if (place.day >= 0 && stretch == stretches.end()) return 0;
  int seen = 0;
  for (QTextBlock block = sheet.findBlockByNumber(firstBlock);
       block.isValid() && block.blockNumber() < endBlock; block = block.next()) {
    if (block.text() != place.paragraph) continue;
    // Occurrence 1 passes the first equal paragraph and takes the second. If fewer equal ones
    // remain than before, the loop ends with no match and the day line's note start is used.
    if (seen++ == place.occurrence) {
      return block.position() + std::clamp(place.offset, 0, block.length() - 1);
    }
  }
  return stretch != stretches.end() && stretch->onDayLine ? stretch->pieceStart : 0;
}

bool keepsDayLines(const QTextDocument& read, const QTextDocument& shown, QDate firstDay,
                   const SheetForm& form) {
  const auto dayLines = [&](const QTextDocument& sheet) {
    std::array<bool, kSheetDays> days{};
    for (const NotePiece& piece : readSheetNotes(sheet, firstDay, form).pieces) {
      if (piece.day >= 0 && piece.onDayLine) days[static_cast<std::size_t>(piece.day)] = true;
    }
    return days;
  };
  const std::array<bool, kSheetDays> had = dayLines(shown);
  const std::array<bool, kSheetDays> has = dayLines(read);
  for (std::size_t day = 0; day < had.size(); ++day) {
    // Only a loss counts: day lines gained are accepted, and the notes themselves are not
    // compared.
    if (had[day] && !has[day]) return false;
  }
  return true;
}

}  // namespace dodurada
