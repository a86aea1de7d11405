#include "ui/widgets/MonthGrid.hpp"

#include <QPainter>
#include <QTableView>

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
  QCalendarWidget::paintCell(painter, rect, date);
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
