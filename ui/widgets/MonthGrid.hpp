#pragma once
// The window's month grid: the days of the displayed month only. Cells of
// the neighbouring months stay blank in the grid's own background, and a
// month that starts on the first day of the week starts on the first row.

#include <QCalendarWidget>

namespace dodurada {

class MonthGrid : public QCalendarWidget {
 public:
  explicit MonthGrid(QWidget* parent = nullptr);

  // Sets the first column's weekday; use it rather than setFirstDayOfWeek,
  // so the rows follow.
  void startWeeksOn(Qt::DayOfWeek day);

 protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

 private:
  void dropLeadingEmptyWeek();
};

}  // namespace dodurada
