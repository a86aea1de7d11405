#pragma once
// An iCalendar (.ics) file read through libical: its events, and what they
// show on each day of a stretch of time, in the machine's local time.
//
// What the files of phones, calendar servers and Outlook hold is read as a
// calendar program reads it: a recurring event's overrides (RECURRENCE-ID,
// with its own time zone or the event's) replace their occurrence; excluded
// dates (EXDATE) are matched as instants, with their own time zone or the
// event's; an all-day event ends the day before its DTEND; an event spanning
// days shows on each; a TZID is an IANA zone, an Outlook (Windows) zone name
// or the file's own VTIMEZONE; a time in UTC is converted and a floating time
// is local. A file that is too large, too deeply nested, or repeats an event
// every minute or second is refused with the reason in French; expanding
// repetitions stops at a fixed budget, so no file can hold the program.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>
#include <QtGlobal>
#include <memory>
#include <vector>

namespace dodurada {

// One line a calendar shows on one day.
struct DayEvent {
  QDate day;
  // The local start time; invalid for an all-day event, and on the days
  // after the first of an event spanning days.
  QTime time;
  QString summary;

  friend bool operator==(const DayEvent&, const DayEvent&) = default;
};

// The limits of a calendar file: as a month file's, the time one read takes
// stays well below a second.
inline constexpr qint64 kMaxCalendarBytes = qint64{16} * 1024 * 1024;
inline constexpr int kMaxCalendarComponents = 100'000;
inline constexpr int kMaxCalendarDepth = 8;
// Occurrences one event may give in one expansion, and those of a whole
// calendar: beyond, the repetition is cut.
inline constexpr int kMaxStepsPerEvent = 10'000;
inline constexpr int kMaxStepsPerExpansion = 200'000;

class IcsCalendar {
 public:
  struct Read;
  // Reads the file's data; refused with the reason in French.
  static Read read(const QByteArray& data);

  ~IcsCalendar();
  IcsCalendar(const IcsCalendar&) = delete;
  IcsCalendar& operator=(const IcsCalendar&) = delete;

  // The lines of the days from `from` to `to` (both included), by day, then
  // all-day lines first, then by time, then by summary.
  std::vector<DayEvent> eventsBetween(QDate from, QDate to) const;

  // The events the file holds (an override of one occurrence not counted).
  int eventCount() const;
  // The years its events start in: the first, and the last (0: an event
  // repeats without end).
  int firstYear() const;
  int lastYear() const;

 private:
  struct Data;
  explicit IcsCalendar(std::unique_ptr<Data> data);
  std::unique_ptr<Data> data_;
};

struct IcsCalendar::Read {
  std::shared_ptr<const IcsCalendar> calendar;  // null when refused
  QString refusal;                              // why, in French
};

}  // namespace dodurada
