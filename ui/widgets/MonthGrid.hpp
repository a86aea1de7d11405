#pragma once
// The window's month grid: the days of the displayed month only. Cells of
// the neighbouring months stay blank in the grid's own background, and a
// month that starts on the first day of the week starts on the first row.
// Today, when it is in the month shown, has a frame of its own, seen with or
// without the selection.

#include <QCalendarWidget>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QTextLayout>
#include <array>
#include <memory>

namespace dodurada {

class MonthGrid : public QCalendarWidget {
 public:
  explicit MonthGrid(QWidget* parent = nullptr);

  // Sets the first column's weekday; use it rather than setFirstDayOfWeek,
  // so the rows follow.
  void startWeeksOn(Qt::DayOfWeek day);

  // The day marked as today; the machine's date unless one was set.
  QDate today() const;
  void setToday(QDate today);

  // The days whose notes the sheet holds: their numbers are bold, and a
  // screen reader hears "avec des notes".
  void setDaysWithNotes(const QList<QDate>& days);
  // Days a calendar shows events on (a dot under the number), and school
  // holidays (shaded).
  void setCalendarDays(const QList<QDate>& withEvents, const QList<QDate>& schoolHolidays);
  bool holdsNotes(QDate date) const { return daysWithNotes_.contains(date); }

  // The days whose notes hold a conflict not yet settled (two texts kept by
  // a join): a "⚠" in their cell's corner, and a screen reader hears "avec
  // des notes en conflit".
  void setDaysWithConflicts(const QList<QDate>& days);
  bool holdsConflicts(QDate date) const { return daysWithConflicts_.contains(date); }
  // The sign drawn in their cells.
  static const QString kConflictSign;

  // The public holidays of the month shown, by name: their numbers are red,
  // and a screen reader hears the name.
  void setHolidays(const QMap<QDate, QString>& holidays);
  QString holidayOn(QDate date) const { return holidays_.value(date); }

  // The colour of today's frame.
  static const QColor kTodayFrame;

 protected:
  void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

 private:
  // Draws a day the way the calendar would, faster; false when the day
  // needs the calendar's own drawing.
  bool paintPlainDay(QPainter* painter, const QRect& rect, QDate date) const;
  // The number of `day` (1 to 31) laid out across `width` pixels.
  const QTextLayout& dayNumber(int day, const QFont& font, int width,
                               Qt::LayoutDirection direction) const;
  void dropLeadingEmptyWeek();
  // The calendar's format of a day: bold with notes, red on a holiday.
  void formatDay(QDate day);

  QDate today_;
  QList<QDate> daysWithNotes_;
  QList<QDate> daysWithEvents_;
  QList<QDate> schoolHolidays_;
  QList<QDate> daysWithConflicts_;
  QMap<QDate, QString> holidays_;
  // The days' numbers as last laid out, kept: every month change draws them
  // all again in the same font, mostly in cells of the same width.
  struct DayNumber {
    int width = -1;
    std::unique_ptr<QTextLayout> layout;
  };
  struct DayNumbers {
    QFont font;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    std::array<DayNumber, 31> days;
  };
  mutable DayNumbers dayNumbers_;
};

}  // namespace dodurada
