#include "ui/widgets/SheetView.hpp"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace dodurada {

SheetView::SheetView(QWidget* parent) : QTextEdit(parent) {
  // Any change of the text or of its layout may move a rule; what was
  // measured is measured again when next painted.
  connect(document(), &QTextDocument::contentsChange, this, [this](int from, int, int added) {
    keepGlyphs(from, added);
    forgetRules();
  });
  // A new default font changes the layout without a change of the text.
  connect(document(), &QTextDocument::contentsChanged, this, [this] { forgetRules(); });
  // The selection shows while another window has the keys: the search
  // window selects the words it found here while the user stays there.
  QPalette colours = palette();
  for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText}) {
    colours.setColor(QPalette::Inactive, role, colours.color(QPalette::Active, role));
  }
  setPalette(colours);
}

void SheetView::keepGlyphs(int from, int length) {
  for (QTextBlock block = document()->findBlock(from);
       block.isValid() && block.position() <= from + length; block = block.next()) {
    if (QTextLayout* layout = block.layout()) layout->setCacheEnabled(true);
  }
}

void SheetView::forgetRules() { rules_.clear(); }

void SheetView::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.front().isPrint();
  const bool plain = (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0 ||
                     event->modifiers() == (Qt::ControlModifier | Qt::AltModifier);  // AltGr
  if (noteStart_ && !isReadOnly() && plain && (enter || printable)) {
    QTextCursor caret = textCursor();
    if (const std::optional<QTextCharFormat> format = noteStart_(caret)) {
      // One edit: one undo takes the new paragraph and its first key away.
      caret.beginEditBlock();
      caret.movePosition(QTextCursor::EndOfBlock);
      caret.insertBlock(QTextBlockFormat(), *format);
      if (printable) caret.insertText(typed, *format);
      caret.endEditBlock();
      setTextCursor(caret);
      setCurrentCharFormat(*format);
      ensureCursorVisible();
      event->accept();
      return;
    }
  }
  QTextEdit::keyPressEvent(event);
}

void SheetView::resizeEvent(QResizeEvent* event) {
  forgetRules();
  QTextEdit::resizeEvent(event);
}

void SheetView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) forgetRules();
  QTextEdit::changeEvent(event);
}

void SheetView::paintEvent(QPaintEvent* event) {
  QTextEdit::paintEvent(event);
  // Trailing spaces hang past the end of their line and take no room there,
  // so they never widen the text nor make the view move sideways; the layout
  // draws nothing for them, and their rules are drawn here, up to the edge.
  // Only the blocks the paint touches are visited: a caret blink repaints a
  // few pixels.
  const QRect painted = event->rect().intersected(viewport()->rect());
  if (painted.isEmpty()) return;
  QPainter painter(viewport());
  painter.setClipRect(painted);
  // Drawn text smooths its underline on a scaled screen, and only there.
  painter.setRenderHint(QPainter::Antialiasing, viewport()->devicePixelRatioF() != 1.0);
  const QPointF origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const QRectF shown = QRectF(painted).translated(-origin);
  const qreal edge = viewport()->width() - origin.x();
  const QAbstractTextDocumentLayout* layout = document()->documentLayout();
  const int top = layout->hitTest(shown.topLeft(), Qt::FuzzyHit);
  QTextBlock block = top >= 0 ? document()->findBlock(top) : document()->begin();
  // A hit may land on the block below a thin paint; start one block earlier.
  if (block.previous().isValid()) block = block.previous();
  for (; block.isValid(); block = block.next()) {
    const QRectF box = layout->blockBoundingRect(block);
    if (box.bottom() < shown.top()) continue;
    if (box.top() > shown.bottom()) break;
    for (const RuleStroke& stroke : ruleOf(block)) {
      if (stroke.left >= edge - box.left()) break;
      QPen pen(stroke.colour, stroke.thickness, Qt::SolidLine, Qt::FlatCap);
      painter.setPen(pen);
      const QPointF at = origin + box.topLeft();
      painter.drawLine(QLineF(at.x() + stroke.left, at.y() + stroke.y, at.x() + stroke.right,
                              at.y() + stroke.y));
    }
  }
}

const SheetView::Rule& SheetView::ruleOf(const QTextBlock& block) {
  auto found = rules_.find(block.blockNumber());
  if (found == rules_.end()) found = rules_.insert(block.blockNumber(), measureRule(block));
  return *found;
}

SheetView::Rule SheetView::measureRule(const QTextBlock& block) const {
  Rule rule;
  const QString text = block.text();
  qsizetype start = text.size();
  while (start > 0 && text[start - 1] == u' ') --start;
  const QTextLayout* lines = block.layout();
  if (start == text.size() || lines == nullptr || lines->lineCount() == 0) return rule;
  const QTextLine line = lines->lineForTextPosition(static_cast<int>(start));
  if (!line.isValid()) return rule;

  // The layout places the spaces' start; past the line's width it keeps no
  // place for them, so each run of spaces in its own format (font,
  // underline, colour) follows the one before. Each underline is placed as
  // the text engine places a drawn text's: from the whole pixel at or left
  // of the run's start to the one at or left of its end, below the
  // baseline by the face's underline offset rounded up to a half pixel and
  // kept within its descent, the face's line thickness thick.
  qreal x = line.cursorToX(static_cast<int>(start));
  const qreal baseline = line.y() + line.ascent();
  for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
    const QTextFragment fragment = piece.fragment();
    const int from = std::max(fragment.position() - block.position(), static_cast<int>(start));
    const int to = fragment.position() - block.position() + fragment.length();
    if (from >= to) continue;
    const QTextCharFormat format = fragment.charFormat();
    const QFont font = format.font().resolve(document()->defaultFont());
    const QFontMetricsF metrics(font, viewport());
    // Spaces are not kerned nor joined: a run is as wide as its spaces side
    // by side, unless the font spaces its words or letters apart.
    const bool plainSpaces = font.wordSpacing() == 0 && font.letterSpacing() == 0;
    const qreal width = plainSpaces ? (to - from) * metrics.horizontalAdvance(u' ')
                                    : metrics.horizontalAdvance(QString(to - from, u' '));
    if (font.underline()) {
      QColor colour = format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                 : palette().color(QPalette::Text);
      if (format.underlineColor().isValid()) colour = format.underlineColor();
      const qreal offset = metrics.underlinePos();
      qreal below = std::ceil(offset) + 0.5;
      if (offset <= metrics.descent()) below = std::min(below, metrics.descent() - 0.5);
      rule.append(
          {std::floor(x), std::floor(x + width), baseline + below, metrics.lineWidth(), colour});
    }
    x += width;
  }
  return rule;
}

}  // namespace dodurada
