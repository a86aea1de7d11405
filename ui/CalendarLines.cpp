#include "ui/CalendarLines.hpp"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "rtf/ShownOnly.hpp"
#include "store/SheetNotes.hpp"

namespace dodurada {

namespace {

struct Shown {
  QString text;
  QString calendar;
  friend bool operator==(const Shown&, const Shown&) = default;
};

std::vector<Shown> shownLines(const QTextDocument& document) {
  std::vector<Shown> shown;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (rtf::isShownOnly(block)) shown.push_back({block.text(), calendarOfBlock(block)});
  }
  return shown;
}

void removeShownLines(QTextDocument& document) {
  QTextCursor cursor(&document);
  for (QTextBlock block = document.lastBlock(); block.isValid();) {
    const QTextBlock previous = block.previous();
    if (rtf::isShownOnly(block)) {
      // With the paragraph mark before it; the first block keeps its own.
      const int start = previous.isValid() ? block.position() - 1 : block.position();
      int end = block.position() + block.length() - 1;
      if (!previous.isValid() && block.next().isValid()) ++end;
      cursor.setPosition(start);
      cursor.setPosition(end, QTextCursor::KeepAnchor);
      cursor.removeSelectedText();
    }
    block = previous;
  }
}

}  // namespace

QString calendarOfBlock(const QTextBlock& block) {
  if (!rtf::isShownOnly(block)) return {};
  return block.blockFormat().property(rtf::kShownOnlyProperty).toString();
}

// The lines of `wanted` the sheet shows, in document order: those of the
// days whose line it has, unless the day's notes end in a table.
std::vector<const CalendarLine*> placed(const QTextDocument& document, const SheetNotes& notes,
                                        QDate firstDay, const std::vector<CalendarLine>& wanted) {
  std::vector<const CalendarLine*> out;
  QTextCursor cursor(document.begin());
  for (const NotePiece& piece : notes.pieces) {
    if (piece.day == kSheetTop) continue;
    cursor.setPosition(piece.end);
    if (!cursor.atBlockEnd()) continue;
    const QDate day = firstDay.addDays(piece.day);
    for (const CalendarLine& line : wanted) {
      if (line.event.day == day) out.push_back(&line);
    }
  }
  return out;
}

bool putCalendarLines(QTextDocument& document, QDate firstDay, const SheetForm& form,
                      const std::vector<CalendarLine>& lines, bool undoable) {
  std::vector<CalendarLine> wanted;
  for (const CalendarLine& line : lines) {
    const qint64 day = firstDay.daysTo(line.event.day);
    if (day >= 0 && day < kSheetDays) wanted.push_back(line);
  }
  // Nothing to do when the sheet shows them already (mostly: none, and none
  // shown, which asks nothing of the notes).
  if (wanted.empty() && shownLines(document).empty()) return false;
  {
    const std::vector<const CalendarLine*> shown =
        placed(document, readSheetNotes(document, firstDay, form), firstDay, wanted);
    std::vector<Shown> now;
    for (const CalendarLine* line : shown)
      now.push_back({calendarLineText(line->event), line->calendar});
    if (now == shownLines(document)) return false;
  }
  const bool modified = document.isModified();
  const bool undo = document.isUndoRedoEnabled();
  if (!undoable && undo) document.setUndoRedoEnabled(false);
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  removeShownLines(document);
  const SheetNotes notes = readSheetNotes(document, firstDay, form);
  QTextCharFormat grey;
  grey.setForeground(kCalendarLineGrey);
  grey.setFontItalic(true);
  // Not the sheet's own lines: no rule, not bold, whatever its font.
  grey.setFontUnderline(false);
  grey.setFontWeight(QFont::Normal);
  // From the last day up, so the places of the days before stay.
  for (auto piece = notes.pieces.rbegin(); piece != notes.pieces.rend(); ++piece) {
    if (piece->day == kSheetTop) continue;
    const QDate day = firstDay.addDays(piece->day);
    cursor.setPosition(piece->end);
    // A day whose notes end in a table: no paragraph of its own to follow.
    if (!cursor.atBlockEnd()) continue;
    for (const CalendarLine& line : wanted) {
      if (line.event.day != day) continue;
      QTextBlockFormat format;
      format.setProperty(rtf::kShownOnlyProperty, line.calendar);
      cursor.insertBlock(format, grey);
      cursor.insertText(calendarLineText(line.event), grey);
    }
  }
  cursor.endEditBlock();
  if (!undoable && undo) document.setUndoRedoEnabled(true);
  document.setModified(modified);
  return true;
}

}  // namespace dodurada
