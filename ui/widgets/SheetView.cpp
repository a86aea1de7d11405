#include "ui/widgets/SheetView.hpp"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "rtf/ShownOnly.hpp"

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
  connect(this, &QTextEdit::cursorPositionChanged, this, [this] { followShownOnly(); });
  connect(this, &QTextEdit::selectionChanged, this, [this] { followShownOnly(); });
}

namespace {

QString calendarOf(const QTextBlock& block) {
  return rtf::isShownOnly(block) ? block.blockFormat().property(rtf::kShownOnlyProperty).toString()
                                 : QString();
}

bool touchesShownOnly(const QTextCursor& cursor) {
  const QTextDocument* document = cursor.document();
  QTextBlock block = document->findBlock(cursor.selectionStart());
  const QTextBlock last = document->findBlock(cursor.selectionEnd());
  for (; block.isValid(); block = block.next()) {
    if (rtf::isShownOnly(block)) return true;
    if (block == last) break;
  }
  return false;
}

}  // namespace

QString SheetView::calendarLineMessage(const QString& calendar) {
  return QStringLiteral("Cette ligne vient du calendrier « %1 » : elle ne se modifie pas ici.")
      .arg(calendar);
}

void SheetView::followShownOnly() {
  // A view made read-only from outside stays so (while on a line, the view
  // reads as read-only too: it edits nothing).
  if (!onShownOnly_ && isReadOnly()) return;
  const bool on = touchesShownOnly(textCursor());
  if (on == onShownOnly_) return;
  onShownOnly_ = on;
  setTextInteractionFlags(on ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                             : Qt::TextEditorInteraction);
}

void SheetView::mouseReleaseEvent(QMouseEvent* event) {
  QTextEdit::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || textCursor().hasSelection()) return;
  const QString calendar = calendarOf(cursorForPosition(event->position().toPoint()).block());
  if (calendar.isEmpty()) return;
  const QString message = calendarLineMessage(calendar);
  QToolTip::showText(event->globalPosition().toPoint(), message, this);
  if (calendarLineClicked) calendarLineClicked(message);
}

bool SheetView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString calendar =
        calendarOf(cursorForPosition(viewport()->mapFromGlobal(help->globalPos())).block());
    if (!calendar.isEmpty()) {
      QToolTip::showText(help->globalPos(), calendarLineMessage(calendar), this);
      return true;
    }
  }
  return QTextEdit::event(event);
}

void SheetView::dragMoveEvent(QDragMoveEvent* event) {
  if (rtf::isShownOnly(cursorForPosition(event->position().toPoint()).block())) {
    event->ignore();
    return;
  }
  QTextEdit::dragMoveEvent(event);
}

void SheetView::dropEvent(QDropEvent* event) {
  if (rtf::isShownOnly(cursorForPosition(event->position().toPoint()).block())) {
    event->ignore();
    return;
  }
  QTextEdit::dropEvent(event);
}

void SheetView::keepGlyphs(int from, int length) {
  for (QTextBlock block = document()->findBlock(from);
       block.isValid() && block.position() <= from + length; block = block.next()) {
    if (QTextLayout* layout = block.layout()) layout->setCacheEnabled(true);
  }
}

void SheetView::forgetRules() { rules_.clear(); }

void SheetView::keyPressEvent(QKeyEvent* event) {
  // A key that would join a note's paragraph with a calendar's line beside it.
  const QTextCursor cursor = textCursor();
  if (!onShownOnly_ && !cursor.hasSelection()) {
    const bool back = event->key() == Qt::Key_Backspace && cursor.atBlockStart() &&
                      rtf::isShownOnly(cursor.block().previous());
    const bool forward = event->key() == Qt::Key_Delete && cursor.atBlockEnd() &&
                         rtf::isShownOnly(cursor.block().next());
    if (back || forward) {
      event->accept();
      return;
    }
  }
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
  placeTopBar();
}

void SheetView::setTopBar(QWidget* bar) {
  topBar_ = bar;
  bar->setParent(this);
  bar->hide();
  placeTopBar();
}

void SheetView::showTopBar(bool shown) {
  if (topBar_ == nullptr) return;
  if (topBar_->isVisibleTo(this) != shown) topBar_->setVisible(shown);
  placeTopBar();
}

void SheetView::placeTopBar() {
  if (topBar_ == nullptr) return;
  const bool shown = topBar_->isVisibleTo(this);
  const QRect inside = contentsRect();
  // A text that wraps makes the bar higher.
  const int height = !shown                         ? 0
                     : topBar_->hasHeightForWidth() ? topBar_->heightForWidth(inside.width())
                                                    : topBar_->sizeHint().height();
  setViewportMargins(0, height, 0, 0);
  topBar_->setGeometry(inside.left(), inside.top(), inside.width(), height);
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
