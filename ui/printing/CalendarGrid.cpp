#include "ui/printing/CalendarGrid.hpp"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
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
const QColor kOutside(246, 246, 246);
const QColor kNeighbour(150, 150, 150);
const QColor kWritingLine(170, 170, 170);

constexpr std::array<const char*, 7> kWeekdays{"Lundi",    "Mardi",  "Mercredi", "Jeudi",
                                               "Vendredi", "Samedi", "Dimanche"};

// Shares of the area: the title's and the weekdays' rows, the week numbers'
// column; what is left goes to the weeks.
constexpr qreal kTitleShare = 0.11;
// Each month in miniature beside the title.
constexpr qreal kMiniatureShare = 0.13;
constexpr qreal kWeekdayShare = 0.045;
constexpr qreal kWeekColumnShare = 0.045;
// A box's inner padding and its day number, as shares of the box's height.
constexpr qreal kPaddingShare = 0.04;
constexpr qreal kDayNumberShare = 0.26;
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
// Returns the height drawn.
qreal drawShrunk(QPainter& painter, const QRectF& box, const QString& text, qreal largest) {
  if (text.isEmpty() || box.height() <= 0 || box.width() <= 0) return 0;
  QPaintDevice* device = painter.device();
  for (qreal points = largest; points >= kNotesSmallestPoints; points -= kNotesStep) {
    Wrapped wrapped = wrap(text, fontOf(points), device, box.width());
    if (wrapped.height <= box.height()) {
      wrapped.layout->draw(&painter, box.topLeft());
      return wrapped.height;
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
  if (wrapped.height > box.height()) return 0;
  wrapped.layout->draw(&painter, box.topLeft());
  return wrapped.height;
}

void drawCentred(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
                 const QColor& colour) {
  painter.setFont(font);
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter, text);
}

// A month in miniature: its name, then its weeks as rows of day numbers
// from Monday, Sundays in red.
void drawMiniature(QPainter& painter, const QRectF& box, QDate first, const QColor& colour) {
  const int leading = first.dayOfWeek() - 1;
  const int weeks = (leading + first.daysInMonth() + 6) / 7;
  const qreal row = box.height() / 7;  // the name, then up to six weeks
  const qreal perPoint = pixelsPerPoint(*painter.device());
  const qreal points = std::min(row * 0.8, box.width() / 7 * 0.55) / perPoint;
  drawCentred(painter, QRectF(box.left(), box.top(), box.width(), row),
              QLocale(QLocale::French, QLocale::France).standaloneMonthName(first.month()) +
                  QLatin1Char(' ') + QString::number(first.year()),
              fontOf(points, true), colour);
  const QFont font = fontOf(points);
  const qreal column = box.width() / 7;
  for (int day = 1; day <= first.daysInMonth(); ++day) {
    const int cell = leading + day - 1;
    const QRectF place(box.left() + (cell % 7) * column, box.top() + (1 + cell / 7) * row, column,
                       row);
    drawCentred(painter, place, QString::number(day), font, cell % 7 == 6 ? kRed : colour);
  }
  Q_UNUSED(weeks);
}

}  // namespace

QString moonSymbol(MoonPhase phase) {
  switch (phase) {
    case MoonPhase::New:
      return QStringLiteral("●");
    case MoonPhase::FirstQuarter:
      return QStringLiteral("◐");
    case MoonPhase::Full:
      return QStringLiteral("○");
    case MoonPhase::LastQuarter:
      return QStringLiteral("◑");
  }
  return {};
}

void drawCalendarGrid(QPainter& painter, const QRectF& area, const PrintedMonth& month,
                      bool writingLines) {
  painter.save();
  const qreal perPoint = pixelsPerPoint(*painter.device());
  const QDate first = month.first;
  const int leading = first.dayOfWeek() - 1;  // Monday is 1
  const int weeks = (leading + first.daysInMonth() + 6) / 7;

  // The title between the previous month and the next, in miniature.
  const QRectF title(area.left(), area.top(), area.width(), area.height() * kTitleShare);
  const qreal miniatureWidth = area.width() * kMiniatureShare;
  drawMiniature(painter, QRectF(title.topLeft(), QSizeF(miniatureWidth, title.height())),
                first.addMonths(-1), month.textColour);
  drawMiniature(painter,
                QRectF(title.right() - miniatureWidth, title.top(), miniatureWidth, title.height()),
                first.addMonths(1), month.textColour);
  drawCentred(painter, title.adjusted(miniatureWidth, 0, -miniatureWidth, 0), month.title,
              fontOf(title.height() * 0.5 / perPoint, true), month.textColour);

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
  // The day numbers are as large in every month: sized for six weeks.
  const qreal sixWeekBox = (area.bottom() - gridTop) / 6;
  const qreal padding = sixWeekBox * kPaddingShare;
  const QFont numberFont =
      fontOf(std::min(sixWeekBox * kDayNumberShare, boxWidth * 0.3) / perPoint, true);
  const qreal numberHeight = QFontMetricsF(numberFont, painter.device()).ascent();
  // Holiday names as large as the notes start; the notes shrink from there.
  const qreal notesPoints = kNotesLargestPoints;
  const QFont labelFont = fontOf(notesPoints);
  const qreal writingPitch = QFontMetricsF(fontOf(notesPoints), painter.device()).height() * 1.6;
  QPen rule(kRule);
  rule.setWidthF(std::max<qreal>(1, perPoint * 0.5));
  QPen writing(kWritingLine);
  writing.setWidthF(std::max<qreal>(1, perPoint * 0.4));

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
      const QRectF inner = box.adjusted(padding, padding, -padding, -padding);
      const QRectF numberBox(inner.topLeft(), QSizeF(inner.width(), numberHeight * 1.15));
      painter.setFont(numberFont);
      if (!inMonth) {
        // The neighbouring months' days, in grey, without their notes.
        painter.setPen(kNeighbour);
        painter.drawText(numberBox, Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
        continue;
      }
      const auto index = static_cast<std::size_t>(day.day() - 1);
      const QString& holiday = month.holidays[index];
      const bool red = column == 6 || !holiday.isEmpty();
      painter.setPen(red ? kRed : month.textColour);
      painter.drawText(numberBox, Qt::AlignLeft | Qt::AlignTop, QString::number(day.day()));
      if (!month.moons[index].isEmpty()) {
        painter.setPen(month.textColour);
        painter.setFont(fontOf(numberFont.pointSizeF() * 0.6));
        painter.drawText(numberBox, Qt::AlignRight | Qt::AlignTop, month.moons[index]);
      }
      qreal below = numberBox.bottom();
      if (!holiday.isEmpty()) {
        Wrapped label = wrap(holiday, labelFont, painter.device(), inner.width());
        painter.setPen(kRed);
        label.layout->draw(&painter, QPointF(inner.left(), below));
        below += label.height;
      }
      painter.setPen(month.textColour);
      below +=
          drawShrunk(painter, QRectF(inner.left(), below, inner.width(), inner.bottom() - below),
                     month.notes[index], notesPoints);
      if (writingLines) {
        painter.setPen(writing);
        for (qreal y = below + writingPitch; y < inner.bottom(); y += writingPitch) {
          painter.drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
        }
      }
    }
  }
  painter.restore();
}

}  // namespace dodurada
