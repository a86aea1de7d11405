// iCalendar files as phones, servers and Outlook write them, read through
// libical: each known pitfall a row, the lines of June 2026 in Paris time.
#include <QElapsedTimer>
#include <QTest>

#include "calendar/IcsCalendar.hpp"

using dodurada::DayEvent;
using dodurada::IcsCalendar;

namespace {

// Builds small calendars as text and checks what IcsCalendar::read and eventsBetween make of them.
// vevent wraps property lines into an event, calendarOf wraps events into a file and turns each LF
// into CRLF, so bodies are written with bare LF. The rows then go three ways: juneLines compares
// the lines of a month as one string, refused wants no calendar and a given reason, and
// hostileRepetitionsEndSoon wants a calendar that is read and expanded in time. coverage checks
// the event count and the years spanned.
QByteArray calendarOf(QByteArray body) {
  QByteArray data =
      "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Essai//FR\n" + body + "END:VCALENDAR\n";
  return data.replace("\n", "\r\n");
}

// Adds the last line end only where it is missing, so callers may write it or not; without it
// END:VEVENT would run on from the last property.
QByteArray vevent(const QByteArray& lines) {
  return "BEGIN:VEVENT\n" + lines + (lines.endsWith('\n') ? "" : "\n") + "END:VEVENT\n";
}

// "05 14:30 Dentiste", one a line, days of June 2026.
QString linesText(const std::vector<DayEvent>& events) {
  // No events give an empty string, which the row for days outside the stretch expects.
  QStringList lines;
  for (const DayEvent& each : events) {
    // The time brings its own trailing space, so an all-day line has a single space after the day:
    // "06-05 Congrès". The three texts go in with one arg call, so a % in a summary is not taken
    // for a placeholder.
    lines << QStringLiteral("%1 %2%3").arg(
        each.day.toString(QStringLiteral("MM-dd")),
        each.time.isValid() ? each.time.toString(QStringLiteral("HH:mm ")) : QString(),
        each.summary);
  }
  return lines.join(u'|');
}

}  // namespace

class IcsCalendarTest : public QObject {
  Q_OBJECT

 private slots:
  // QtTest pairs the slots by name: juneLines_data fills the table, then juneLines runs once for
  // each row. Renaming one without the other breaks the pair.
  void juneLines_data();
  void juneLines();
  void refused_data();
  void refused();
  void hostileRepetitionsEndSoon_data();
  void hostileRepetitionsEndSoon();
  void coverage();
};

void IcsCalendarTest::juneLines_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<QString>("expected");

  // Four Mondays at 10:00 in Paris: 1, 8, 15 and 22 June. The rows below that use it change one of
  // them and expect the other three untouched.
  const QByteArray weekly =
      "UID:hebdo\nSUMMARY:Chorale\nDTSTART;TZID=Europe/Paris:20260601T100000\n"
      "DTEND;TZID=Europe/Paris:20260601T110000\nRRULE:FREQ=WEEKLY;COUNT=4\n";
  // 04:00 in New York is 10:00 in Paris, so this names the occurrence of 8 June and moves it to
  // the 9th. Matching has to compare instants; the written times differ.
  QTest::newRow("override moved, its RECURRENCE-ID in another zone")
      << calendarOf(vevent(weekly) + vevent("UID:hebdo\nSUMMARY:Chorale déplacée\n"
                                            "RECURRENCE-ID;TZID=America/New_York:20260608T040000\n"
                                            "DTSTART;TZID=Europe/Paris:20260609T150000\n"
                                            "DTEND;TZID=Europe/Paris:20260609T160000"))
      << "06-01 10:00 Chorale|06-09 15:00 Chorale déplacée|06-15 10:00 Chorale|06-22 10:00 Chorale";
  // 08:00 UTC is 10:00 in Paris in summer, hence the occurrence of the 15th.
  QTest::newRow("override whose RECURRENCE-ID is in UTC")
      << calendarOf(vevent(weekly) + vevent("UID:hebdo\nSUMMARY:Chorale tôt\n"
                                            "RECURRENCE-ID:20260615T080000Z\n"
                                            "DTSTART;TZID=Europe/Paris:20260615T080000"))
      << "06-01 10:00 Chorale|06-08 10:00 Chorale|06-15 08:00 Chorale tôt|06-22 10:00 Chorale";
  // The override stands before the event it changes, so reading must not depend on their order in
  // the file.
  QTest::newRow("override whose RECURRENCE-ID is floating: the event's zone")
      << calendarOf(vevent("UID:hebdo\nSUMMARY:Chorale tard\nRECURRENCE-ID:20260622T100000\n"
                           "DTSTART;TZID=Europe/Paris:20260622T200000") +
                    vevent(weekly))
      << "06-01 10:00 Chorale|06-08 10:00 Chorale|06-15 10:00 Chorale|06-22 20:00 Chorale tard";
  QTest::newRow("cancelled occurrence")
      << calendarOf(vevent(weekly) + vevent("UID:hebdo\nSUMMARY:Chorale\nSTATUS:CANCELLED\n"
                                            "RECURRENCE-ID;TZID=Europe/Paris:20260608T100000\n"
                                            "DTSTART;TZID=Europe/Paris:20260608T100000"))
      << "06-01 10:00 Chorale|06-15 10:00 Chorale|06-22 10:00 Chorale";
  // 02:00 in New York is 08:00 in Paris, so the second of the three days goes.
  QTest::newRow("EXDATE with a TZID of its own")
      << calendarOf(vevent("UID:d\nSUMMARY:Sport\nDTSTART;TZID=Europe/Paris:20260601T080000\n"
                           "RRULE:FREQ=DAILY;COUNT=3\n"
                           "EXDATE;TZID=America/New_York:20260602T020000"))
      << "06-01 08:00 Sport|06-03 08:00 Sport";
  QTest::newRow("EXDATE floating: the event's zone, several in one line")
      << calendarOf(vevent("UID:d\nSUMMARY:Sport\nDTSTART;TZID=Europe/Paris:20260601T080000\n"
                           "RRULE:FREQ=DAILY;COUNT=4\nEXDATE:20260602T080000,20260604T080000"))
      << "06-01 08:00 Sport|06-03 08:00 Sport";
  // The Mondays up to UNTIL are the 1st, 8th and 15th; the exclusion takes the 8th out, compared
  // as a plain date.
  QTest::newRow("EXDATE of an all-day repetition")
      << calendarOf(vevent("UID:j\nSUMMARY:Poubelles\nDTSTART;VALUE=DATE:20260601\n"
                           "RRULE:FREQ=WEEKLY;UNTIL=20260616\nEXDATE;VALUE=DATE:20260608"))
      << "06-01 Poubelles|06-15 Poubelles";
  // An end of the 8th leaves the 5th, 6th and 7th.
  QTest::newRow("all-day DTEND is exclusive")
      << calendarOf(vevent("UID:a\nSUMMARY:Congrès\nDTSTART;VALUE=DATE:20260605\n"
                           "DTEND;VALUE=DATE:20260608"))
      << "06-05 Congrès|06-06 Congrès|06-07 Congrès";
  QTest::newRow("all-day without DTEND: one day")
      << calendarOf(vevent("UID:a\nSUMMARY:Fête\nDTSTART;VALUE=DATE:20260621")) << "06-21 Fête";
  // Only the first day carries the start time. The 12th still counts, as the event runs until
  // 10:00 that day.
  QTest::newRow("timed event over several days shows on each")
      << calendarOf(vevent("UID:m\nSUMMARY:Voyage\nDTSTART;TZID=Europe/Paris:20260610T220000\n"
                           "DTEND;TZID=Europe/Paris:20260612T100000"))
      << "06-10 22:00 Voyage|06-11 Voyage|06-12 Voyage";
  // The end is exclusive for timed events too: an end at 00:00 on the 14th takes up nothing of
  // that day.
  QTest::newRow("ending at midnight: not the next day")
      << calendarOf(vevent("UID:m\nSUMMARY:Dîner\nDTSTART;TZID=Europe/Paris:20260613T200000\n"
                           "DTEND;TZID=Europe/Paris:20260614T000000"))
      << "06-13 20:00 Dîner";
  QTest::newRow("IANA zone") << calendarOf(vevent("UID:z\nSUMMARY:Appel New York\n"
                                                  "DTSTART;TZID=America/New_York:20260615T090000"))
                             << "06-15 15:00 Appel New York";
  // The name has to be mapped to the Paris zone by the reader, as the file defines no zone; 14:30
  // then stays 14:30.
  QTest::newRow("Outlook's Windows zone name, no VTIMEZONE")
      << calendarOf(vevent("UID:z\nSUMMARY:Dentiste\n"
                           "DTSTART;TZID=Romance Standard Time:20260616T143000\n"
                           "DTEND;TZID=Romance Standard Time:20260616T150000"))
      << "06-16 14:30 Dentiste";
  // Also covers a quoted TZID. 09:00 on the American east coast in June is 13:00 UTC, so 15:00 in
  // Paris.
  QTest::newRow("Windows zone name of another zone")
      << calendarOf(
             vevent("UID:z\nSUMMARY:Visio\nDTSTART;TZID=\"Eastern Standard Time\":20260616T090000"))
      << "06-16 15:00 Visio";
  // Only the tail of the path names the zone: 09:00 in London is 10:00 in Paris.
  QTest::newRow("a producer's prefix before the IANA name")
      << calendarOf(
             vevent("UID:z\nSUMMARY:Garage\n"
                    "DTSTART;TZID=/freeassociation.sourceforge.net/Europe/London:20260617T090000"))
      << "06-17 10:00 Garage";
  QTest::newRow("UTC") << calendarOf(vevent("UID:z\nSUMMARY:Train\nDTSTART:20260617T120000Z"))
                       << "06-17 14:00 Train";
  QTest::newRow("floating: local time")
      << calendarOf(vevent("UID:z\nSUMMARY:Marché\nDTSTART:20260618T120000"))
      << "06-18 12:00 Marché";
  // No table knows this name, so the offset must come from the block itself: 12:00 at +03:00 is
  // 09:00 UTC, shown as 11:00.
  QTest::newRow("the file's own VTIMEZONE under a name of its own")
      << calendarOf(
             "BEGIN:VTIMEZONE\nTZID:Mon fuseau\nBEGIN:STANDARD\nDTSTART:19700101T000000\n"
             "TZOFFSETFROM:+0300\nTZOFFSETTO:+0300\nEND:STANDARD\nEND:VTIMEZONE\n" +
             vevent("UID:z\nSUMMARY:Moscou\nDTSTART;TZID=Mon fuseau:20260619T120000"))
      << "06-19 11:00 Moscou";
  // Eleven years of Mondays come before the month asked for and must be passed over without being
  // shown.
  QTest::newRow("endless repetition started years ago")
      << calendarOf(vevent("UID:r\nSUMMARY:Yoga\nDTSTART;TZID=Europe/Paris:20150105T180000\n"
                           "RRULE:FREQ=WEEKLY;BYDAY=MO"))
      << "06-01 18:00 Yoga|06-08 18:00 Yoga|06-15 18:00 Yoga|06-22 18:00 Yoga|06-29 18:00 Yoga";
  // 10:00 in January is 09:00 UTC. Repeating that instant instead of the wall time would give
  // 11:00 in June.
  QTest::newRow("winter start, summer occurrences keep their wall time")
      << calendarOf(vevent("UID:r\nSUMMARY:Cours\nDTSTART;TZID=Europe/Paris:20260105T100000\n"
                           "RRULE:FREQ=MONTHLY;BYMONTHDAY=5;COUNT=12"))
      << "06-05 10:00 Cours";
  // COUNT=2 gives 2 June and 2 July, the second outside the month; the 20th comes from RDATE
  // alone.
  QTest::newRow("RDATE adds an occurrence")
      << calendarOf(vevent("UID:r\nSUMMARY:Club\nDTSTART;TZID=Europe/Paris:20260602T190000\n"
                           "RRULE:FREQ=MONTHLY;COUNT=2\nRDATE;TZID=Europe/Paris:20260620T190000"))
      << "06-02 19:00 Club|06-20 19:00 Club";
  // One event on each side of the month, 31 May and midnight of 1 July, so a bound off by a day
  // shows up.
  QTest::newRow("days outside the stretch are left out")
      << calendarOf(vevent("UID:o\nSUMMARY:Mai\nDTSTART;VALUE=DATE:20260531") +
                    vevent("UID:p\nSUMMARY:Juillet\nDTSTART:20260701T000000"))
      << "";
  // Written in the file in the reverse of the expected order, so the lines have to be sorted.
  QTest::newRow("a day's all-day lines first, then by time")
      << calendarOf(vevent("UID:1\nSUMMARY:Tard\nDTSTART:20260603T180000") +
                    vevent("UID:2\nSUMMARY:Tôt\nDTSTART:20260603T070000") +
                    vevent("UID:3\nSUMMARY:Journée\nDTSTART;VALUE=DATE:20260603"))
      << "06-03 Journée|06-03 07:00 Tôt|06-03 18:00 Tard";
  // Built without calendarOf, which would turn the line ends into CRLF. Unfolding drops the break
  // and the one space after it, joining "no" and "taire".
  QTest::newRow("folded lines, a summary with escapes, LF line ends")
      << QByteArray(
             "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:f\nSUMMARY:Rendez-vous\\, no\n"
             " taire\nDTSTART:20260604T093000\nEND:VEVENT\nEND:VCALENDAR\n")
      << "06-04 09:30 Rendez-vous, notaire";
}

void IcsCalendarTest::juneLines() {
  QFETCH(QByteArray, body);
  QFETCH(QString, expected);
  const IcsCalendar::Read read = IcsCalendar::read(body);
  QVERIFY2(read.calendar, qPrintable(read.refusal));
  QCOMPARE(linesText(read.calendar->eventsBetween(QDate(2026, 6, 1), QDate(2026, 6, 30))),
           expected);
}

void IcsCalendarTest::refused_data() {
  QTest::addColumn<QByteArray>("data");
  QTest::addColumn<QString>("reason");
  // 50,000 blocks opened and none closed: the depth has to be the reason given, not the missing
  // ends.
  QByteArray nested = "BEGIN:VCALENDAR\r\n";
  for (int i = 0; i < 50'000; ++i) nested += "BEGIN:X\r\n";
  QTest::newRow("deeply nested") << nested << "imbriquent";
  // A valid calendar followed by 16 MiB of filler, so the total passes 16 MiB by the length of the
  // calendar itself.
  QByteArray huge = calendarOf(vevent("UID:h\nSUMMARY:x\nDTSTART:20260601T100000"));
  huge += QByteArray(16 * 1024 * 1024, 'x');
  QTest::newRow("huge") << huge << "dépasse 16 Mo";
  // 100,001 events, one more than the number in the message.
  QByteArray many = "BEGIN:VCALENDAR\r\n";
  for (int i = 0; i < 100'001; ++i) many += "BEGIN:VEVENT\r\nEND:VEVENT\r\n";
  QTest::newRow("too many blocks") << many << "plus de 100000 blocs";
  QTest::newRow("every second")
      << calendarOf(vevent("UID:s\nSUMMARY:Bip\nDTSTART:20260601T100000\nRRULE:FREQ=SECONDLY"))
      << "se répète toutes les secondes";
  // INTERVAL=5 does not help: the frequency alone decides the refusal.
  QTest::newRow("every minute")
      << calendarOf(
             vevent("UID:s\nSUMMARY:Bip\nDTSTART:20260601T100000\nRRULE:FREQ=MINUTELY;INTERVAL=5"))
      << "toutes les minutes";
  QTest::newRow("not a calendar") << QByteArray("BEGIN:VCARD\r\nFN:Léa\r\nEND:VCARD\r\n")
                                  << "pas un calendrier";
  // The length 7 is given because the constructor would otherwise stop at the NUL and the row
  // would lose the byte it tests.
  QTest::newRow("NUL bytes") << calendarOf(QByteArray("X-A:\0b\n", 7)) << "octets nuls";
  QTest::newRow("empty") << QByteArray() << "pas un calendrier";
}

void IcsCalendarTest::refused() {
  QFETCH(QByteArray, data);
  QFETCH(QString, reason);
  QElapsedTimer timer;
  timer.start();
  const IcsCalendar::Read read = IcsCalendar::read(data);
  // A refusal is an empty calendar with a message. The rows hold just a fragment of that message,
  // and the time bound makes sure a refusal comes quickly even for the large inputs.
  QVERIFY(!read.calendar);
  QVERIFY2(read.refusal.contains(reason), qPrintable(read.refusal));
  QVERIFY(timer.elapsed() < 5000);
}

void IcsCalendarTest::hostileRepetitionsEndSoon_data() {
  QTest::addColumn<QByteArray>("data");
  // About 1.1 million hours lie between 1900 and 2026, so stepping through them for 200 events
  // would mean some 220 million steps. Each event has a UID of its own, which keeps them separate.
  QByteArray hourly;
  for (int i = 0; i < 200; ++i) {
    hourly +=
        vevent("UID:h" + QByteArray::number(i) +
               "\nSUMMARY:Heure\nDTSTART:19000101T000000\nRRULE:FREQ=HOURLY;COUNT=2000000000");
  }
  QTest::newRow("hourly, counted to two billion, from 1900") << calendarOf(hourly);
  // 30 February never comes, so a search for the next match has no natural end.
  QTest::newRow("a rule no day matches")
      << calendarOf(vevent("UID:n\nSUMMARY:Jamais\nDTSTART;VALUE=DATE:20200101\n"
                           "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30"));
  QTest::newRow("31st of every month, endless, from 1900")
      << calendarOf(vevent("UID:n\nSUMMARY:Fin\nDTSTART:19000131T000000\n"
                           "RRULE:FREQ=MONTHLY;BYMONTHDAY=31;COUNT=100000000"));
}

void IcsCalendarTest::hostileRepetitionsEndSoon() {
  QFETCH(QByteArray, data);
  QElapsedTimer timer;
  timer.start();
  const IcsCalendar::Read read = IcsCalendar::read(data);
  // These rules must be accepted, unlike those of refused. The expansion's result is dropped:
  // reading and expanding one year share the five seconds, and only the time is judged.
  QVERIFY2(read.calendar, qPrintable(read.refusal));
  read.calendar->eventsBetween(QDate(2026, 1, 1), QDate(2026, 12, 31));
  QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
}

// The override counts as an event of its own, hence 3. The last year comes from UNTIL, 2029, not
// from the start in 2027 or the override in 2028.
void IcsCalendarTest::coverage() {
  const IcsCalendar::Read read = IcsCalendar::read(calendarOf(
      vevent("UID:a\nSUMMARY:A\nDTSTART;VALUE=DATE:20240101") +
      vevent("UID:b\nSUMMARY:B\nDTSTART;VALUE=DATE:20270101\nRRULE:FREQ=YEARLY;UNTIL=20290101") +
      vevent("UID:b\nSUMMARY:B2\nRECURRENCE-ID;VALUE=DATE:20280101\nDTSTART;VALUE=DATE:20280102")));
  QVERIFY(read.calendar);
  QCOMPARE(read.calendar->eventCount(), 3);
  QCOMPARE(read.calendar->firstYear(), 2024);
  QCOMPARE(read.calendar->lastYear(), 2029);
}

QTEST_GUILESS_MAIN(IcsCalendarTest)
#include "tst_ics_calendar.moc"
