#pragma once
// "Calendriers…": the calendars of the "Calendriers" folder, a row each
// (shown or not, name, events, the years they cover, or why the file is
// refused). A file added is copied in; one removed goes to "Anciennes
// versions" in the folder, never deleted. Each change is told at once
// through the callbacks, which read the folder again.

#include <QDialog>
#include <QSet>
#include <functional>

#include "calendar/CalendarFolder.hpp"

class QTableWidget;

namespace dodurada {

// "2019 – 2027", "depuis 2015", "2026".
QString yearsCovered(const IcsCalendar& calendar);

// Copies the calendar at `source` into `folder` (created when missing) under
// a name no calendar there has; the reason in French when it cannot, or when
// the file is no calendar the program reads.
QString addCalendarFile(const QString& source, const QString& folder, QString* added = nullptr);
// Moves the calendar at `path` into "Anciennes versions" beside it, with the
// time in its name; the reason in French when it cannot.
QString removeCalendarFile(const QString& path);

class CalendarsDialog : public QDialog {
 public:
  struct Calls {
    std::function<const CalendarFolder&()> folder;     // read again
    std::function<void(const QSet<QString>&)> hidden;  // the names not shown
  };
  CalendarsDialog(Calls calls, QWidget* parent = nullptr);

  void fill();

 private:
  void add();
  void remove();

  Calls calls_;
  QTableWidget* table_ = nullptr;
};

}  // namespace dodurada
