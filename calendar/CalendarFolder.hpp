#pragma once
// The "Calendriers" folder beside the month files: every .ics file in it is
// a calendar whose events show on the sheet. The folder travels with the
// month files (a sync tool copies both); each file is read again when its
// size or time changes, and a file refused is kept with its reason.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "calendar/IcsCalendar.hpp"
#include "store/MonthFolders.hpp"

namespace dodurada {

// The folder's name, beside the month files.
inline const QString kCalendarsFolderName = QStringLiteral("Calendriers");

// The calendars folder: the one that exists beside the program's month files
// or in the data folder, else where month files go now.
QString calendarsFolder(const MonthFolders& folders);

// A line of a calendar on one day, with the calendar's name.
struct CalendarLine {
  DayEvent event;
  QString calendar;  // the file's name without ".ics"
};

// The text a line shows: "14:30 Dentiste", or the summary alone.
QString calendarLineText(const DayEvent& event);

class CalendarFolder {
 public:
  struct Entry {
    QString name;  // the file's name without ".ics"
    QString path;
    qint64 size = -1;
    QDateTime modified;
    std::shared_ptr<const IcsCalendar> calendar;  // null when refused
    QString refusal;
  };

  // Reads the folder's .ics files that are new or changed since the last
  // look, and forgets those gone. True when anything changed.
  bool refresh(const QString& folder);
  const QString& folder() const { return folder_; }
  const std::vector<Entry>& entries() const { return entries_; }

  // The calendars by name that do not show.
  void setHidden(const QSet<QString>& names);
  const QSet<QString>& hidden() const { return hidden_; }

  // The lines of the shown calendars on the days from `from` to `to`, by day
  // (a calendar's lines in its order, calendars by name). Each year is
  // expanded once and kept until its calendar changes.
  std::vector<CalendarLine> linesBetween(QDate from, QDate to) const;

 private:
  QString folder_;
  std::vector<Entry> entries_;
  QSet<QString> hidden_;
  // By calendar path and year: its lines in that year.
  mutable QHash<QString, QHash<int, std::shared_ptr<const std::vector<DayEvent>>>> years_;
};

}  // namespace dodurada
