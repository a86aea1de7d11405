#include "ui/printing/CalendarGrid.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <array>
#include <memory>

namespace dodurada {
namespace {

const QColor kRed(255, 0, 0);
const QColor kRule(90, 90, 90);
const QColor kOutside(235, 235, 235);

constexpr std::array<const char*, 7> kWeekdays{"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                               "Vendredi", "Samedi", "Dimanche"};

// Shares of the area: the title's and the weekdays' rows, the week numbers'
// column; what is left goes to the weeks.
constexpr qreal kTitleShare = 0.08;
constexpr qreal kWeekdayShare = 0.045;
constexpr qreal kWeekColumnShare = 0.045;
// A box's inner padding and its day number, as shares of the box's height.
constexpr qreal kPaddingShare = 0.04;
constexpr qreal kDayNumberShare = 0.2;
// Notes start at this size and shrink, by steps, down to the smallest one
// still read on a wall; below that they end in "…".
constexpr qreal kNotesLargestPoints = 11.0;
constexpr qreal kNotesSmallestPoints = 5.0;
constexpr qreal kNotesStep = 0.5;
constexpr QChar kEllipsis(0x2026);

qreal pixelsPerPoint(const QPaintDevice& device) { return device.logicalDpiY() / 72.0; }

QFont fontOf(qreal points, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPointSizeF(std::max<qreal>(1, points));
  font.setBold(bold);
  return font;
}

// Text wrapped into `width`, at word boundaries or anywhere a word is wider
// than the box; `lines` stops the layout at that many lines (0: all).
struct Wrapped {
  std::unique_ptr<QTextLayout> layout;
  qreal height = 0;
  int lineCount = 0;
};

Wrapped wrap(const QString& text, const QFont& font, QPaintDevice* device, qreal width) {
  Wrapped wrapped;
  QString flowing = text;
  flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
  wrapped.layout = std::make_unique<QTextLayout>(flowing, font, device);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  wrapped.layout->setTextOption(option);
  const qreal leading = QFontMetricsF(font, device).leading();
  wrapped.layout->beginLayout();
  for (QTextLine line = wrapped.layout->createLine(); line.isValid();
       line = wrapped.layout->createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, wrapped.height));
    wrapped.height += line.height() + leading;
    ++wrapped.lineCount;
  }
  wrapped.layout->endLayout();
  return wrapped;
}

// Draws `text` into `box`, as large as fits from kNotesLargestPoints down;
// at the smallest size, the lines that fit and "…" at the end of the last.
void drawShrunk(QPainter& painter, const QRectF& box, const QString& text, qreal largest) {
  if (text.isEmpty() || box.height() <= 0 || box.width() <= 0) return;
  QPaintDevice* device = painter.device();
  for (qreal points = largest; points >= kNotesSmallestPoints; points -= kNotesStep) {
    Wrapped wrapped = wrap(text, fontOf(points), device, box.width());
    if (wrapped.height <= box.height()) {
      wrapped.layout->draw(&painter, box.topLeft());
      return;
    }
  }
  // Cut: the longest beginning that fits with "…" after it.
  const QFont smallest = fontOf(kNotesSmallestPoints);
  qsizetype fits = 0;
  qsizetype tooMany = text.size();
  while (tooMany - fits > 1) {
    const qsizetype middle = (fits + tooMany) / 2;
    if (wrap(text.left(middle).trimmed() + kEllipsis, smallest, device, box.width()).height <=
        box.height()) {
      fits = middle;
    } else {
      tooMany = middle;
    }
  }
  Wrapped wrapped = wrap(text.left(fits).trimmed() + kEllipsis, smallest, device, box.width());
  if (wrapped.height <= box.height()) wrapped.layout->draw(&painter, box.topLeft());
}

void drawCentred(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                 const QColor& colour) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

void drawCalendarGrid(QPainter& painter, const QRectF& area, const PrintedMonth& month) {
  painter.save();
  const qreal perPoint = pixelsPerPoint(*painter.device());
  const QDate first = month.first;
  const int leading = first.dayOfWeek() - 1;  // Monday is 1
  const int weeks = (leading + first.daysInMonth() + 6) / 7;

  const QRectF title(area.left(), area.top(), area.width(), area.height() * kTitleShare);
  drawCentred(painter, title, month.title, fontOf(title.height() * 0.6 / perPoint, true),
              month.textColour);

  const qreal weekColumn = area.width() * kWeekColumnShare;
  const qreal boxWidth = (area.width() - weekColumn) / 7;
  const qreal headerTop = title.bottom();
  const qreal headerHeight = area.height() * kWeekdayShare;
  const QFont headerFont = fontOf(headerHeight * 0.55 / perPoint, true);
  drawCentred(painter, QRectF(area.left(), headerTop, weekColumn, headerHeight),
              QStringLiteral("Sem."), headerFont, month.textColour);
  for (int column = 0; column < 7; ++column) {
    drawCentred(
        painter,
        QRectF(area.left() + weekColumn + column * boxWidth, headerTop, boxWidth, headerHeight),
        QString::fromUtf8(kWeekdays[static_cast<std::size_t>(column)]), headerFont,
        column == 6 ? kRed : month.textColour);
  }

  const qreal gridTop = headerTop + headerHeight;
  const qreal boxHeight = (area.bottom() - gridTop) / weeks;
  const qreal padding = boxHeight * kPaddingShare;
  const QFont numberFont = fontOf(boxHeight * kDayNumberShare * 0.75 / perPoint, true);
  const qreal numberHeight = QFontMetricsF(numberFont, painter.device()).height();
  // The holiday's name a little smaller than the day's number; the notes
  // start as large as the number, up to kNotesLargestPoints.
  const qreal labelPoints = std::min(numberFont.pointSizeF() * 0.7, kNotesLargestPoints);
  const qreal notesPoints = std::min(numberFont.pointSizeF(), kNotesLargestPoints);
  QPen rule(kRule);
  rule.setWidthF(std::max<qreal>(1, perPoint * 0.5));

  for (int week = 0; week < weeks; ++week) {
    const qreal top = gridTop + week * boxHeight;
    const QDate monday = first.addDays(week * 7 - leading);
    drawCentred(painter, QRectF(area.left(), top, weekColumn, boxHeight),
                QString::number(monday.weekNumber()), headerFont, month.textColour);
    for (int column = 0; column < 7; ++column) {
      const QDate day = monday.addDays(column);
      const QRectF box(area.left() + weekColumn + column * boxWidth, top, boxWidth, boxHeight);
      const bool inMonth = day.month() == first.month() && day.year() == first.year();
      painter.setPen(rule);
      painter.setBrush(inMonth ? QBrush(Qt::NoBrush) : QBrush(kOutside));
      painter.drawRect(box);
      if (!inMonth) continue;
      const auto index = static_cast<std::size_t>(day.day() - 1);
      const QString& holiday = month.holidays[index];
      const bool red = column == 6 || !holiday.isEmpty();
      const QRectF inner = box.adjusted(padding, padding, -padding, -padding);
      painter.setFont(numberFont);
      painter.setPen(red ? kRed : month.textColour);
      painter.drawText(QRectF(inner.topLeft(), QSizeF(inner.width(), numberHeight)),
                       Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
      qreal below = inner.top() + numberHeight;
      if (!holiday.isEmpty()) {
        Wrapped label = wrap(holiday, fontOf(labelPoints), painter.device(), inner.width());
        painter.setPen(kRed);
        label.layout->draw(&painter, QPointF(inner.left(), below));
        below += label.height;
      }
      painter.setPen(month.textColour);
      drawShrunk(painter, QRectF(inner.left(), below, inner.width(), inner.bottom() - below),
                 month.notes[index], notesPoints);
    }
  }
  painter.restore();
}

}  // namespace dodurada
