// The shipped school holidays against the open data as published: the daily
// table read again here, day by day and zone by zone, and the lines the
// sheet shows.
#include <QFile>
#include <QTest>

#include "calendar/SchoolHolidays.hpp"

// Holds the shipped holiday data against the published daily table, then checks the lines made
// from it. The first test walks the table row by row and asks isSchoolHoliday about each zone up
// to that zone's schoolDataEnd. The second asks schoolHolidayLines for the 30 days after a start
// date and compares them as one text.
class SchoolHolidaysTest : public QObject {
  Q_OBJECT

 private slots:
  void everyDayAsPublished() {
    QFile table(QStringLiteral(SCHOOL_HOLIDAYS_TABLE));
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    // The cells are read by position further down, so the column order is pinned here first.
    const QStringList header = QString::fromUtf8(table.readLine()).trimmed().split(u',');
    QCOMPARE(header.mid(0, 4),
             (QStringList{"date", "vacances_zone_a", "vacances_zone_b", "vacances_zone_c"}));
    int days = 0;
    int holidays = 0;
    while (!table.atEnd()) {
      const QString line = QString::fromUtf8(table.readLine()).trimmed();
      if (line.isEmpty()) continue;
      const QStringList cells = line.split(u',');
      const QDate day = QDate::fromString(cells[0], Qt::ISODate);
      QVERIFY(day.isValid());
      // In the order of the columns: zone 0 is read from cell 1, zone 2 from cell 3.
      const QString zones[] = {QStringLiteral("fr-a"), QStringLiteral("fr-b"),
                               QStringLiteral("fr-c")};
      for (int zone = 0; zone < 3; ++zone) {
        // The table may run on beyond the shipped data; those days have no answer to compare.
        if (day > dodurada::schoolDataEnd(zones[zone])) continue;
        const bool published = cells[1 + zone] == u"True";
        QVERIFY2(dodurada::isSchoolHoliday(zones[zone], day) == published,
                 qPrintable(zones[zone] + u' ' + cells[0]));
        holidays += published ? 1 : 0;
        ++days;
      }
    }
    // Counts are per zone and day, three for a full row. The two minimums keep the test from
    // passing on a nearly empty table or on data that ends too early.
    QVERIFY(days > 3 * 2500);
    QVERIFY(holidays > 1000);
    for (const char* zone : {"fr-a", "fr-b", "fr-c"}) {
      // Shipping longer data means changing this date.
      QCOMPARE(dodurada::schoolDataEnd(QString::fromLatin1(zone)), QDate(2026, 8, 30));
    }
  }

  void linesOfTheSheet_data() {
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zone C, spring 2026")
        << "fr-c" << QDate(2026, 4, 1) << "04-18 Vacances de printemps (zone C)";
    // The spring holidays began before 1 May, so only their return shows; the bridge then has both
    // its start and its return.
    QTest::newRow("zone C, back in May 2022, the Ascension bridge")
        << "fr-c" << QDate(2022, 5, 1)
        << "05-09 Reprise des cours|05-26 Pont de l’Ascension (zone C)|05-30 Reprise des cours";
    QTest::newRow("zone A, winter 2026")
        << "fr-a" << QDate(2026, 2, 1) << "02-07 Vacances d’hiver (zone A)|02-23 Reprise des cours";
    QTest::newRow("summer 2026: the return is beyond the data")
        << "fr-c" << QDate(2026, 7, 1) << "07-04 Vacances d’été (zone C)";
    QTest::newRow("no zone") << "" << QDate(2026, 4, 1) << "";
    QTest::newRow("a zone without shipped data") << "be-fwb" << QDate(2026, 4, 1) << "";
  }

  void linesOfTheSheet() {
    QFETCH(QString, zone);
    QFETCH(QDate, from);
    QFETCH(QString, expected);
    QStringList lines;
    for (const dodurada::CalendarLine& line :
         dodurada::schoolHolidayLines(zone, from, from.addDays(30))) {
      // Every line must carry this calendar name, whatever the zone; the text compared below holds
      // only day and summary.
      QCOMPARE(line.calendar, QStringLiteral("Vacances scolaires"));
      lines << line.event.day.toString(QStringLiteral("MM-dd ")) + line.event.summary;
    }
    QCOMPARE(lines.join(u'|'), expected);
  }
};

QTEST_GUILESS_MAIN(SchoolHolidaysTest)
#include "tst_school_holidays.moc"
