#include "ui/widgets/SheetView.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>

namespace dodurada {

SheetView::SheetView(QWidget* parent) : QTextEdit(parent) {}

void SheetView::paintEvent(QPaintEvent* event) {
  QTextEdit::paintEvent(event);
  // Trailing spaces hang past the end of their line and take no room there,
  // so they never widen the text nor make the view move sideways; the layout
  // draws nothing for them, and their rules are drawn here, up to the edge.
  QPainter painter(viewport());
  painter.setClipRect(event->rect().intersected(viewport()->rect()));
  const QPointF origin(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
  const QRectF shown = QRectF(viewport()->rect()).translated(-origin);
  const QAbstractTextDocumentLayout* layout = document()->documentLayout();
  for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
    const QRectF box = layout->blockBoundingRect(block);
    if (box.bottom() < shown.top()) continue;
    if (box.top() > shown.bottom()) break;
    drawTrailingRule(painter, block, origin + box.topLeft());
  }
}

void SheetView::drawTrailingRule(QPainter& painter, const QTextBlock& block,
                                 const QPointF& origin) const {
  const QString text = block.text();
  qsizetype start = text.size();
  while (start > 0 && text[start - 1] == u' ') --start;
  const QTextLayout* lines = block.layout();
  if (start == text.size() || lines == nullptr || lines->lineCount() == 0) return;
  const QTextLine line = lines->lineForTextPosition(static_cast<int>(start));
  if (!line.isValid()) return;

  // The layout places the spaces' start; past the line's width it keeps no
  // place for them, so each run of spaces in its own format (font,
  // underline, colour) follows the one before.
  qreal x = line.cursorToX(static_cast<int>(start));
  const qreal baseline = origin.y() + line.y() + line.ascent();
  for (auto piece = block.begin(); !piece.atEnd() && x < viewport()->width() - origin.x();
       ++piece) {
    const QTextFragment fragment = piece.fragment();
    const int from = std::max(fragment.position() - block.position(), static_cast<int>(start));
    const int to = fragment.position() - block.position() + fragment.length();
    if (from >= to) continue;
    const QTextCharFormat format = fragment.charFormat();
    const QFont font = format.font().resolve(document()->defaultFont());
    const QString spaces(to - from, u' ');
    if (font.underline()) {
      QColor colour = format.foreground().style() != Qt::NoBrush ? format.foreground().color()
                                                                 : palette().color(QPalette::Text);
      if (format.underlineColor().isValid()) colour = format.underlineColor();
      painter.setFont(font);
      painter.setPen(colour);
      painter.drawText(QPointF(origin.x() + x, baseline), spaces);
    }
    x += QFontMetricsF(font, viewport()).horizontalAdvance(spaces);
  }
}

}  // namespace dodurada
