#include "ui/widgets/MonthGrid.hpp"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QTableView>
#include <QTextCharFormat>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace dodurada {

MonthGrid::MonthGrid(QWidget* parent) : QCalendarWidget(parent) {
  connect(this, &QCalendarWidget::currentPageChanged, this, [this] { dropLeadingEmptyWeek(); });
  dropLeadingEmptyWeek();
}

void MonthGrid::startWeeksOn(Qt::DayOfWeek day) {
  setFirstDayOfWeek(day);
  dropLeadingEmptyWeek();
}

// Dark orange: apart from the selection's blue, the weekdays' black and the
// Sundays' red.
const QColor MonthGrid::kTodayFrame{0xD0, 0x60, 0x00};

QDate MonthGrid::today() const { return today_.isValid() ? today_ : QDate::currentDate(); }

void MonthGrid::setToday(QDate today) {
  if (today == today_) return;
  today_ = today;
  update();
}

void MonthGrid::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
  if (date.year() != yearShown() || date.month() != monthShown()) {
    painter->fillRect(rect, palette().brush(QPalette::Active, QPalette::Base));
    return;
  }
  if (!paintPlainDay(painter, rect, date)) QCalendarWidget::paintCell(painter, rect, date);
  if (schoolHolidays_.contains(date)) painter->fillRect(rect, QColor(120, 120, 120, 45));
  if (daysWithEvents_.contains(date)) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(112, 112, 112));
    const qreal radius = std::max(1.5, rect.height() / 14.0);
    painter->drawEllipse(QPointF(rect.center().x() + 0.5, rect.bottom() - 2 * radius), radius,
                         radius);
    painter->restore();
  }
  if (daysWithConflicts_.contains(date)) {
    // In the cell's top right corner, clear of the centred number.
    painter->save();
    QFont small = font();
    small.setPixelSize(std::max(7, rect.height() * 2 / 5));
    painter->setFont(small);
    painter->setPen(QColor(190, 90, 0));
    painter->drawText(rect.adjusted(1, 0, -2, 0), Qt::AlignTop | Qt::AlignRight, kConflictSign);
    painter->restore();
  }
  if (date == today()) {
    // A frame inside the cell: the selection fills the cell, so both show.
    constexpr int kFrameWidth = 2;
    painter->save();
    QPen pen(kTodayFrame, kFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const qreal inset = kFrameWidth / 2.0;
    painter->drawRect(QRectF(rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
  }
}

const QString MonthGrid::kConflictSign = QStringLiteral("\u26A0");

void MonthGrid::setDaysWithConflicts(const QList<QDate>& days) {
  if (days == daysWithConflicts_) return;
  const QList<QDate> before = std::exchange(daysWithConflicts_, days);
  for (const QDate& day : before) updateCell(day);
  for (const QDate& day : days) updateCell(day);
}

void MonthGrid::setDaysWithNotes(const QList<QDate>& days) {
  if (days == daysWithNotes_) return;
  const QList<QDate> before = std::exchange(daysWithNotes_, days);
  for (const QDate& day : before) formatDay(day);
  for (const QDate& day : days) formatDay(day);
}

void MonthGrid::setCalendarDays(const QList<QDate>& withEvents,
                                const QList<QDate>& schoolHolidays) {
  if (withEvents == daysWithEvents_ && schoolHolidays == schoolHolidays_) return;
  daysWithEvents_ = withEvents;
  schoolHolidays_ = schoolHolidays;
  updateCells();
}

void MonthGrid::setHolidays(const QMap<QDate, QString>& holidays) {
  if (holidays == holidays_) return;
  const QMap<QDate, QString> before = std::exchange(holidays_, holidays);
  for (auto it = before.keyBegin(); it != before.keyEnd(); ++it) formatDay(*it);
  for (auto it = holidays.keyBegin(); it != holidays.keyEnd(); ++it) formatDay(*it);
}

void MonthGrid::formatDay(QDate day) {
  // The calendar draws a day with a format of its own, whatever else marks
  // the cell (selection, focus, today's frame).
  QTextCharFormat format;
  if (daysWithNotes_.contains(day)) format.setFontWeight(QFont::Bold);
  if (holidays_.contains(day)) format.setForeground(QColor(Qt::red));
  setDateTextFormat(day, format);
}

bool MonthGrid::paintPlainDay(QPainter* painter, const QRect& rect, QDate date) const {
  // The calendar's own cell asks its model for five formats and the style
  // for every part, which a month change pays for each day. A day with
  // nothing but its weekday's colour is drawn here as the style draws it;
  // anything else (the keyboard's focus mark, a format of its own, a
  // disabled grid) is left to the calendar.
  const auto* view = findChild<QTableView*>();
  if (view == nullptr || !isEnabled() || !dateTextFormat(date).properties().isEmpty()) return false;
  const bool selected = date == selectedDate();
  if (selected && view->hasFocus()) return false;
  const QTextCharFormat weekday = weekdayTextFormat(static_cast<Qt::DayOfWeek>(date.dayOfWeek()));
  for (const int property : weekday.properties().keys()) {
    if (property != QTextFormat::ForegroundBrush) return false;
  }
  const QPalette::ColorGroup group = isActiveWindow() ? QPalette::Active : QPalette::Inactive;
  const QPalette& colours = view->palette();
  painter->save();
  painter->setClipRect(rect);
  painter->fillRect(rect, colours.brush(group, selected ? QPalette::Highlight : QPalette::Base));
  const QBrush ink = selected ? colours.brush(group, QPalette::HighlightedText)
                     : weekday.hasProperty(QTextFormat::ForegroundBrush)
                         ? weekday.foreground()
                         : colours.brush(group, QPalette::Text);
  painter->setPen(ink.color());
  // The item view's text: one line, centred across the cell less the focus
  // frame's margin on either side.
  const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
  const QRect textRect = rect.adjusted(margin, 0, -margin, 0);
  const QTextLayout& layout =
      dayNumber(date.day(), view->font(), textRect.width(), view->layoutDirection());
  // Down the cell, the item view centres the font's height, not the line's,
  // in whole pixels (a half pixel shows on a screen at 200 %).
  const int height = QFontMetrics(view->font()).height();
  layout.draw(painter, QPointF(textRect.x(), textRect.top() + (textRect.height() - height) / 2));
  painter->restore();
  return true;
}

const QTextLayout& MonthGrid::dayNumber(int day, const QFont& font, int width,
                                        Qt::LayoutDirection direction) const {
  DayNumbers& kept = dayNumbers_;
  if (kept.direction != direction || kept.font != font) kept = DayNumbers{font, direction, {}};
  DayNumber& number = kept.days.at(static_cast<std::size_t>(day - 1));
  std::unique_ptr<QTextLayout>& layout = number.layout;
  if (!layout || number.width != width) {
    number.width = width;
    QTextOption option;
    option.setAlignment(Qt::AlignCenter);
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::ManualWrap);
    layout = std::make_unique<QTextLayout>(QString::number(day), font);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(width);
    layout->endLayout();
  }
  return *layout;
}

void MonthGrid::dropLeadingEmptyWeek() {
  // Qt always shows some days of the previous month: when the month starts
  // on the first day of the week, its first row of days is a whole week of
  // the previous month, which would be a blank row here.
  auto* view = findChild<QTableView*>();
  if (view == nullptr) return;
  const int firstWeekRow = horizontalHeaderFormat() == NoHorizontalHeader ? 0 : 1;
  const QDate first(yearShown(), monthShown(), 1);
  const bool startsTheWeek = first.dayOfWeek() == firstDayOfWeek();
  for (int row = 0; row < view->model()->rowCount(); ++row) {
    view->setRowHidden(row, row == firstWeekRow && startsTheWeek);
  }
}

}  // namespace dodurada
