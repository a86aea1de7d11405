#pragma once
// The school holidays of a zone, from the data shipped with the program
// (calendar/data/school-holidays.csv: its source, licence and coverage are
// in its header): the first day of each holiday and the day classes resume
// as calendar lines, and which days are holidays.

#include <QDate>
#include <QString>
#include <vector>

#include "calendar/CalendarFolder.hpp"

namespace dodurada {

// The calendar name the lines carry.
inline const QString kSchoolHolidaysName = QStringLiteral("Vacances scolaires");

struct SchoolZone {
  QString code;   // "fr-c", the preference's value
  QString name;   // "Zone C", as the preferences offer it
  QString label;  // "zone C", as the sheet names it
};
// The zones whose holidays are shipped.
const std::vector<SchoolZone>& schoolZones();
const SchoolZone* schoolZone(const QString& code);

struct SchoolHoliday {
  QString zone;
  QString name;  // "Vacances de printemps"
  QDate first;
  QDate last;
  QDate resume;  // invalid: beyond the shipped data
};
const std::vector<SchoolHoliday>& schoolHolidays();

// The last day the shipped data covers for `zone` (invalid: none).
QDate schoolDataEnd(const QString& zone);
bool isSchoolHoliday(const QString& zone, QDate day);

// "Vacances de printemps (zone C)" on each holiday's first day, "Reprise des
// cours" on the day classes resume, from `from` to `to`.
std::vector<CalendarLine> schoolHolidayLines(const QString& zone, QDate from, QDate to);

}  // namespace dodurada
