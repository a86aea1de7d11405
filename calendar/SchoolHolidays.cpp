/*
 * Parses the embedded CSV into a table of holidays on first use, then answers every question by
 * scanning that table. The zones offered are a separate fixed list, and a zone's code is the key
 * that links it to the table's rows. Both lists are function-local statics that are never changed
 * once built, so references and pointers into them stay valid while the program runs.
 */
#include "calendar/SchoolHolidays.hpp"

#include <QStringList>
#include <algorithm>

namespace dodurada {

// The CSV of calendar/data/school-holidays.csv, embedded at build time.
extern const char kSchoolHolidayData[];

const std::vector<SchoolZone>& schoolZones() {
  static const std::vector<SchoolZone> zones{
      {QStringLiteral("fr-a"), QStringLiteral("France, zone A"), QStringLiteral("zone A")},
      {QStringLiteral("fr-b"), QStringLiteral("France, zone B"), QStringLiteral("zone B")},
      {QStringLiteral("fr-c"), QStringLiteral("France, zone C"), QStringLiteral("zone C")},
  };
  return zones;
}

// The match is exact, case included; an unknown code gives null, which schoolHolidayLines turns
// into an empty result.
const SchoolZone* schoolZone(const QString& code) {
  for (const SchoolZone& zone : schoolZones()) {
    if (zone.code == code) return &zone;
  }
  return nullptr;
}

const std::vector<SchoolHoliday>& schoolHolidays() {
  static const std::vector<SchoolHoliday> holidays = [] {
    std::vector<SchoolHoliday> read;
    for (const QString& line : QString::fromUtf8(kSchoolHolidayData).split(u'\n')) {
      if (line.isEmpty() || line.startsWith(u'#')) continue;
      const QStringList cells = line.split(u',');
      // A row needs exactly five cells: zone, name, first day, last day, day classes resume. A
      // comma inside a name would make six, and the row would be dropped.
      if (cells.size() != 5) continue;
      // A cell that is not an ISO date becomes an invalid QDate and the row is still kept, which
      // is how a holiday can have no known resume day.
      read.push_back({cells[0], cells[1], QDate::fromString(cells[2], Qt::ISODate),
                      QDate::fromString(cells[3], Qt::ISODate),
                      QDate::fromString(cells[4], Qt::ISODate)});
    }
    return read;
  }();
  return holidays;
}

QDate schoolDataEnd(const QString& zone) {
  QDate end;
  for (const SchoolHoliday& holiday : schoolHolidays()) {
    if (holiday.zone != zone) continue;
    // Takes the greatest last day, so the rows need not be in date order; a zone without rows
    // leaves the result invalid.
    if (!end.isValid() || holiday.last > end) end = holiday.last;
  }
  return end;
}

bool isSchoolHoliday(const QString& zone, QDate day) {
  return std::any_of(schoolHolidays().begin(), schoolHolidays().end(),
                     [&](const SchoolHoliday& holiday) {
                       // Both ends count as holiday, so a holiday of a single day has first equal
                       // to last.
                       return holiday.zone == zone && day >= holiday.first && day <= holiday.last;
                     });
}

std::vector<CalendarLine> schoolHolidayLines(const QString& zone, QDate from, QDate to) {
  std::vector<CalendarLine> lines;
  const SchoolZone* known = schoolZone(zone);
  if (known == nullptr) return lines;
  for (const SchoolHoliday& holiday : schoolHolidays()) {
    if (holiday.zone != zone) continue;
    // The start and the resume day are tested separately. For a holiday from 22 February with
    // classes resuming on 10 March, a request for March gives only the "Reprise des cours" line.
    if (holiday.first >= from && holiday.first <= to) {
      lines.push_back(
          {{holiday.first, QTime(), holiday.name + QStringLiteral(" (") + known->label + u')'},
           kSchoolHolidaysName});
    }
    if (holiday.resume.isValid() && holiday.resume >= from && holiday.resume <= to) {
      lines.push_back(
          {{holiday.resume, QTime(), QStringLiteral("Reprise des cours")}, kSchoolHolidaysName});
    }
  }
  // Rows give their lines in pairs, so days can be out of order until here; the stable sort keeps
  // table order among lines of the same day.
  std::stable_sort(lines.begin(), lines.end(), [](const CalendarLine& a, const CalendarLine& b) {
    return a.event.day < b.event.day;
  });
  return lines;
}

}  // namespace dodurada
