#include "ui/SheetDocument.hpp"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <vector>

namespace dodurada {

namespace {

struct KeptNote {
  int day = -1;
  QTextDocumentFragment content;
};

// Writes the sheet's lines at the cursor, into an empty document, and after
// the heading and after each day's line the notes kept for them.
void writeLines(QTextCursor& cursor, const MonthSheet& sheet, const QColor& mainColour,
                const std::vector<KeptNote>& notes) {
  const auto writeNotesOf = [&](int day, bool onItsLine) {
    for (const KeptNote& note : notes) {
      if (note.day != day) continue;
      if (!onItsLine) cursor.insertBlock(QTextBlockFormat{}, QTextCharFormat{});
      cursor.insertFragment(note.content);
    }
  };
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    const SheetLine& line = sheet[i];
    QTextCharFormat format;
    format.setForeground(line.red ? kSundayRed : mainColour);
    if (i == 0) {
      cursor.setBlockFormat(QTextBlockFormat{});
    } else {
      cursor.insertBlock(QTextBlockFormat{}, format);
    }
    cursor.setBlockCharFormat(format);
    cursor.insertText(QString::fromStdString(line.text), format);
    if (i + 1 == kFirstDayLine) writeNotesOf(-1, false);
    if (i >= kFirstDayLine) writeNotesOf(static_cast<int>(i - kFirstDayLine), true);
  }
}

}  // namespace

void writeSheet(QTextDocument& document, const MonthSheet& sheet, const QColor& mainColour) {
  // A rendering starts the view afresh: the user's undo history ends here, so
  // an undo cannot take the sheet away and leave an empty view.
  document.setUndoRedoEnabled(false);
  document.clear();
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  writeLines(cursor, sheet, mainColour, {});
  cursor.endEditBlock();
  document.setUndoRedoEnabled(true);
}

void redrawSheet(QTextDocument& document, const MonthSheet& sheet, const QColor& mainColour,
                 const SheetNotes& notes) {
  // The notes are taken before anything changes; pictures stay the
  // document's resources, so their names in the notes still draw them.
  std::vector<KeptNote> kept;
  for (const NotePiece& piece : notes.pieces) {
    if (piece.start >= piece.end) continue;
    QTextCursor selection(&document);
    selection.setPosition(piece.start);
    selection.setPosition(piece.end, QTextCursor::KeepAnchor);
    kept.push_back({piece.day, selection.selection()});
  }
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.removeSelectedText();
  writeLines(cursor, sheet, mainColour, kept);
  cursor.endEditBlock();
}

}  // namespace dodurada
