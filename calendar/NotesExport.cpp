/*
 * Builds one calendar from dated notes and returns its text. Each usable entry becomes a VEVENT
 * filled property by property, then attached to the calendar, which owns it from then on. The
 * closing takeIcalText call writes the whole tree out and frees it, so the calendar must not be
 * touched afterwards.
 */
#include "calendar/NotesExport.hpp"

#include <libical/ical.h>

#include <QDateTime>

#include "calendar/LibicalParts.hpp"

namespace dodurada {

namespace {

// Starting from libical's null date marks the value as a date without a time, which makes the
// event all-day.
icaltimetype dateOf(QDate day) {
  icaltimetype date = icaltime_null_date();
  date.year = day.year();
  date.month = day.month();
  date.day = day.day();
  return date;
}

}  // namespace

QByteArray writeNotesCalendar(const std::vector<DayNotes>& notes) {
  icalcomponent* calendar = icalcomponent_new_vcalendar();
  icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Dodurada//Notes//FR"));
  const QDateTime now = QDateTime::currentDateTimeUtc();
  // Taken once before the loop, so the events of one export share the same UTC stamp.
  icaltimetype stamp = icaltime_from_timet_with_zone(static_cast<time_t>(now.toSecsSinceEpoch()), 0,
                                                     icaltimezone_get_utc_timezone());
  for (const DayNotes& each : notes) {
    const QString text = each.text.trimmed();
    // An invalid day or a text of whitespace alone gives no event; with no usable entry the
    // calendar is still written, without events.
    if (!each.day.isValid() || text.isEmpty()) continue;
    icalcomponent* event = icalcomponent_new_vevent();
    // The identifier depends on the day alone: 3 June 2024 gives "notes-20240603@dodurada" at each
    // export, whatever the text.
    const QByteArray uid =
        "notes-" + each.day.toString(QStringLiteral("yyyyMMdd")).toLatin1() + "@dodurada";
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(stamp));
    icalcomponent_add_property(event, icalproperty_new_dtstart(dateOf(each.day)));
    // DTEND is exclusive, hence the next day: a note of 31 December 2024 ends on 1 January 2025.
    icalcomponent_add_property(event, icalproperty_new_dtend(dateOf(each.day.addDays(1))));
    QString summary = text.section(u'\n', 0, 0).simplified();
    constexpr qsizetype kSummary = 80;
    // A first line of 100 units keeps 79 and gains the ellipsis, 80 in total; the description
    // below keeps the full text.
    if (summary.size() > kSummary) summary = summary.left(kSummary - 1) + u'…';
    icalcomponent_add_property(event, icalproperty_new_summary(summary.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_description(text.toUtf8().constData()));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_component(calendar, event);
  }
  return takeIcalText(calendar);
}

}  // namespace dodurada
