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

void MonthGrid::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
  if (date.year() != yearShown() || date.month() != monthShown()) {
    painter->fillRect(rect, palette().brush(QPalette::Active, QPalette::Base));
    return;
  }
  QCalendarWidget::paintCell(painter, rect, date);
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
