#include "ui/SheetDocument.hpp"
#include "store/NoteConflicts.hpp"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/date.hpp"
#include "core/day_lines.hpp"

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
      cursor.setBlockCharFormat(format);
    } else {
      cursor.insertBlock(QTextBlockFormat{}, format);  // with its char format
    }
    cursor.insertText(QString::fromStdString(line.text), format);
    if (i + 1 == kFirstDayLine) writeNotesOf(-1, false);
    if (i >= kFirstDayLine) writeNotesOf(static_cast<int>(i - kFirstDayLine), true);
  }
}

// Sizes read from RTF come in half points: closer than that is the same size.
constexpr double kSameSizePoints = 0.26;

double pointsOf(const QFont& font) {
  return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
}

bool inSheetFont(const QTextCharFormat& format, const QFont& sheetFont) {
  const QStringList families = format.fontFamilies().toStringList();
  const QString family = families.isEmpty() ? sheetFont.family() : families.front();
  const double points =
      format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : pointsOf(sheetFont);
  return family.compare(sheetFont.family(), Qt::CaseInsensitive) == 0 &&
         std::abs(points - pointsOf(sheetFont)) < kSameSizePoints;
}

// The format with the sheet's font taken away: the document's font shows.
// Styles the user set apart from the old font's (bold on a plain sheet)
// stay.
QTextCharFormat followingFont(QTextCharFormat format, const QFont& old) {
  format.clearProperty(QTextFormat::FontFamilies);
  format.clearProperty(QTextFormat::FontFamily);
  format.clearProperty(QTextFormat::FontPointSize);
  format.clearProperty(QTextFormat::FontPixelSize);
  format.clearProperty(QTextFormat::FontSizeAdjustment);
  const auto clearIfOld = [&](QTextFormat::Property property, bool value, bool oldValue) {
    if (format.hasProperty(property) && value == oldValue) format.clearProperty(property);
  };
  clearIfOld(QTextFormat::FontWeight, format.fontWeight() >= QFont::DemiBold, old.bold());
  clearIfOld(QTextFormat::FontItalic, format.fontItalic(), old.italic());
  clearIfOld(QTextFormat::TextUnderlineStyle, format.fontUnderline(), old.underline());
  clearIfOld(QTextFormat::FontUnderline, format.fontUnderline(), old.underline());
  clearIfOld(QTextFormat::FontStrikeOut, format.fontStrikeOut(), old.strikeOut());
  return format;
}

}  // namespace

void followSheetStyle(QTextDocument& document, const SheetNotes& notes, const SheetStyle& before,
                      const SheetStyle& after) {
  const bool newFont = before.font != after.font;
  const bool newColour = before.colour != after.colour;
  if (!newFont && !newColour) return;
  // The changes are gathered first: setting a format may merge fragments.
  struct Change {
    int start;
    int end;
    QTextCharFormat format;
  };
  std::vector<Change> changes;
  for (const NotePiece& piece : notes.pieces) {
    if (!piece.holdsNotes) continue;
    for (QTextBlock block = document.findBlock(piece.start);
         block.isValid() && block.position() < piece.end; block = block.next()) {
      for (auto run = block.begin(); !run.atEnd(); ++run) {
        const QTextFragment fragment = run.fragment();
        const int start = std::max(fragment.position(), piece.start);
        const int end = std::min(fragment.position() + fragment.length(), piece.end);
        if (start >= end) continue;
        QTextCharFormat format = fragment.charFormat();
        bool changed = false;
        if (newFont && inSheetFont(format, before.font)) {
          format = followingFont(format, before.font);
          changed = true;
        }
        if (newColour && format.hasProperty(QTextFormat::ForegroundBrush) &&
            format.foreground().color() == before.colour) {
          format.setForeground(after.colour);
          changed = true;
        }
        if (changed && format != fragment.charFormat()) changes.push_back({start, end, format});
      }
    }
  }
  QTextCursor cursor(&document);
  for (const Change& change : changes) {
    cursor.setPosition(change.start);
    cursor.setPosition(change.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(change.format);
  }
}

void writeSheet(QTextDocument& document, const MonthSheet& sheet, const QColor& mainColour) {
  // A rendering starts the view afresh: the user's undo history ends here, so
  // an undo cannot take the sheet away and leave an empty view.
  document.setUndoRedoEnabled(false);
  document.clear();
  // Nor any conflict of the notes it showed.
  setNoteConflicts(document, {});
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

QTextCharFormat notesFormat(const QColor& mainColour) {
  QTextCharFormat format;
  format.setFontWeight(QFont::Normal);
  format.setFontUnderline(false);
  format.setForeground(mainColour);
  return format;
}

std::optional<QTextCharFormat> noteStartAt(const QTextCursor& caret, QDate firstDay,
                                           const SheetForm& form, const QColor& mainColour) {
  if (caret.hasSelection() || caret.currentTable() != nullptr || !firstDay.isValid()) return {};
  const QString text = caret.block().text();
  const std::string utf8 = text.toStdString();
  const std::optional<DayLineMatch> line =
      readDayLine(utf8,
                  encodeDate(static_cast<unsigned>(firstDay.year()),
                             static_cast<unsigned>(firstDay.month()), 1U),
                  form);
  if (!line || holdsText(std::string_view(utf8).substr(line->noteStart))) return {};
  // The label ends where the rule's spaces start.
  qsizetype labelEnd = text.size();
  while (labelEnd > 0 && text.at(labelEnd - 1).isSpace()) --labelEnd;
  if (caret.positionInBlock() < labelEnd) return {};
  return notesFormat(mainColour);
}

}  // namespace dodurada
