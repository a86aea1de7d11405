// Birthdays: the list kept as an .ics file, shown with the age on the right
// day, 29 February on the 28th in other years, a year not known, and the
// lists other programs export (.ics, vCard).
#include <QTest>

#include "calendar/Birthdays.hpp"
#include "calendar/IcsCalendar.hpp"

using dodurada::Birthday;
using dodurada::IcsCalendar;

namespace {

// Checks birthdays in both directions: writeBirthdays turns this list into .ics text,
// IcsCalendar::read parses it and linesOn picks one day's summaries, while readIcsBirthdays must
// rebuild the same list. A last test hands .ics and vCard text in other programs' forms to the two
// readers. A row holds name, day, month and year, with 0 for a year not known; the expected ages
// are counted from these years, so changing a row changes them.
const std::vector<Birthday> kList{
    {QStringLiteral("Léa"), 12, 6, 2014},
    {QStringLiteral("Inès"), 29, 2, 2016},
    {QStringLiteral("Paul"), 3, 7, 0},
    {QStringLiteral("Mamie"), 1, 1, 1941},
};

QStringList linesOn(const IcsCalendar& calendar, QDate day) {
  QStringList out;
  for (const dodurada::DayEvent& each : calendar.eventsBetween(day, day)) out << each.summary;
  return out;
}

}  // namespace

class BirthdaysTest : public QObject {
  Q_OBJECT

 private slots:
  void shownOnTheirDay_data() {
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the age on the day")
        << QDate(2026, 6, 12) << QStringList{"Anniversaire de Léa (12 ans)"};
    QTest::newRow("nothing the day before") << QDate(2026, 6, 11) << QStringList{};
    // 2026 - 2016 = 10, and as 2026 has no 29 February the line moves back a day. The row also
    // pins the elision: d’ before the vowel of Inès, de before Léa.
    QTest::newRow("29 February, a common year: the 28th")
        << QDate(2026, 2, 28) << QStringList{"Anniversaire d’Inès (10 ans)"};
    QTest::newRow("not on 1 March") << QDate(2026, 3, 1) << QStringList{};
    QTest::newRow("29 February, a leap year")
        << QDate(2028, 2, 29) << QStringList{"Anniversaire d’Inès (12 ans)"};
    QTest::newRow("not on the 28th of a leap year") << QDate(2028, 2, 28) << QStringList{};
    QTest::newRow("a year not known: no age")
        << QDate(2026, 7, 3) << QStringList{"Anniversaire de Paul"};
    QTest::newRow("one year old") << QDate(2015, 6, 12)
                                  << QStringList{"Anniversaire de Léa (1 an)"};
    // An age of 0 is left out of the line, though the year is known.
    QTest::newRow("the birth day itself: no age")
        << QDate(2014, 6, 12) << QStringList{"Anniversaire de Léa"};
    QTest::newRow("before the birth: nothing") << QDate(2013, 6, 12) << QStringList{};
    QTest::newRow("85 years") << QDate(2026, 1, 1) << QStringList{"Anniversaire de Mamie (85 ans)"};
  }

  void shownOnTheirDay() {
    QFETCH(QDate, day);
    QFETCH(QStringList, expected);
    const IcsCalendar::Read read = IcsCalendar::read(dodurada::writeBirthdays(kList));
    QVERIFY2(read.calendar, qPrintable(read.refusal));
    QCOMPARE(linesOn(*read.calendar, day), expected);
  }

  // Compares whole vectors, so the order of the rows, the accents and Paul's 0 must survive both
  // writing and reading.
  void listComesBack() {
    QCOMPARE(dodurada::readIcsBirthdays(dodurada::writeBirthdays(kList)), kList);
  }

  void otherProgramsLists() {
    // Réunion has a time and no yearly rule, and must be dropped. Jules and Anna are cut out of a
    // French and an English phrase, and the omitted-year mark makes Anna's 1604 come back as 0.
    const QByteArray ics =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:Anniversaire de "
        "Jules\r\n"
        "DTSTART;VALUE=DATE:19800315\r\nRRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:y\r\nSUMMARY:Réunion\r\nDTSTART:20260315T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:z\r\nSUMMARY:Anna's birthday\r\n"
        "DTSTART;VALUE=DATE;X-APPLE-OMIT-YEAR=1604:16040402\r\nRRULE:FREQ=YEARLY\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const std::vector<Birthday> fromIcs = dodurada::readIcsBirthdays(ics);
    const std::vector<Birthday> expectedIcs{{QStringLiteral("Jules"), 15, 3, 1980},
                                            {QStringLiteral("Anna"), 2, 4, 0}};
    QCOMPARE(fromIcs, expectedIcs);

    // --0708 is a day without a year, and the card with no BDAY gives no entry. Luc has no FN, so
    // his name is built from N with its parts turned round: Durand;Luc becomes Luc Durand. His
    // BDAY also carries a group prefix and a date without dashes.
    const QByteArray vcf =
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Martin;Zoé;;;\r\nFN:Zoé "
        "Martin\r\nBDAY:1990-11-05\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Hugo\r\nBDAY:--0708\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Sans date\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Durand;Luc\r\nitem1.BDAY;VALUE=date:19751231\r\nEND:"
        "VCARD\r\n";
    const std::vector<Birthday> expectedVcf{{QStringLiteral("Zoé Martin"), 5, 11, 1990},
                                            {QStringLiteral("Hugo"), 8, 7, 0},
                                            {QStringLiteral("Luc Durand"), 31, 12, 1975}};
    QCOMPARE(dodurada::readVCardBirthdays(vcf), expectedVcf);
  }
};

QTEST_GUILESS_MAIN(BirthdaysTest)
#include "tst_birthdays.moc"
