// The notes exported as all-day events, read back by libical and by another
// reader, python3-icalendar.
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "calendar/IcsCalendar.hpp"
#include "calendar/NotesExport.hpp"

using dodurada::DayNotes;

namespace {

// Exports these notes with writeNotesCalendar and reads the result back twice, through IcsCalendar
// for the day and the short summary, and through a Python script for the length and the full
// description. Both tests pick notes by index and expect them by rising date, so the first three
// must keep their places. The blank one must leave no event in either reading.
const std::vector<DayNotes> kNotes{
    {QDate(2026, 6, 1), QStringLiteral("Dentiste à 14h30, apporter la carte; payer 25 €")},
    {QDate(2026, 6, 16), QStringLiteral("Anniversaire de Léa\nacheter le gâteau\n\\ sac à dos")},
    {QDate(2026, 6, 30), QString(300, u'é')},
    {QDate(2026, 6, 20), QStringLiteral("   ")},  // nothing to export
};

}  // namespace

class NotesExportTest : public QObject {
  Q_OBJECT

 private slots:
  void readBackByLibical() {
    const auto read = dodurada::IcsCalendar::read(dodurada::writeNotesCalendar(kNotes));
    QVERIFY2(read.calendar, qPrintable(read.refusal));
    // A day wider than June on each side, so an event spilling over its day would make a fourth
    // line.
    const auto lines = read.calendar->eventsBetween(QDate(2026, 5, 31), QDate(2026, 7, 1));
    QCOMPARE(lines.size(), std::size_t{3});
    QCOMPARE(lines[0].day, QDate(2026, 6, 1));
    QCOMPARE(lines[0].summary, kNotes[0].text);
    QVERIFY(!lines[0].time.isValid());
    QCOMPARE(lines[1].day, QDate(2026, 6, 16));
    // The summary is the first line of the note only; the rest is checked through the description
    // below.
    QCOMPARE(lines[1].summary, QStringLiteral("Anniversaire de Léa"));
    QCOMPARE(lines[2].day, QDate(2026, 6, 30));
    // 300 characters are cut to 80.
    QCOMPARE(lines[2].summary.size(), 80);
  }

  void readBackByPythonIcalendar() {
    // Debian's own, which Debian's python3-icalendar serves.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty()) python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) QSKIP("python3 is not installed");
    QProcess reader;
    // Prints start, length in days and description for each event. Line breaks in a note become
    // "/", so one event stays one line of output.
    reader.start(python, {QStringLiteral("-c"), QStringLiteral(R"(
import sys
try:
    import icalendar
except ImportError:
    print("SKIP"); sys.exit(0)
calendar = icalendar.Calendar.from_ical(sys.stdin.buffer.read())
for event in calendar.walk("VEVENT"):
    start, end = event.decoded("DTSTART"), event.decoded("DTEND")
    print("%s|%s|%s" % (start.isoformat(), (end - start).days, event.decoded("DESCRIPTION").decode("utf-8").replace("\n", "/")))
)")});
    reader.write(dodurada::writeNotesCalendar(kNotes));
    // The script reads its input to the end and would wait until the timeout if the channel stayed
    // open.
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished(60000));
    const QString out = QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
    // Has to come before the comparison: without the module the script prints SKIP and still exits
    // with 0.
    if (out == u"SKIP") QSKIP("python3-icalendar is not installed");
    QCOMPARE(reader.exitCode(), 0);
    // A length of 1 means DTEND is the day after. The long note is 600 bytes in UTF-8 and must
    // come back whole.
    QCOMPARE(out.split(u'\n'),
             (QStringList{
                 QStringLiteral("2026-06-01|1|") + kNotes[0].text,
                 QStringLiteral("2026-06-16|1|Anniversaire de Léa/acheter le gâteau/\\ sac à dos"),
                 QStringLiteral("2026-06-30|1|") + kNotes[2].text}));
  }
};

QTEST_GUILESS_MAIN(NotesExportTest)
#include "tst_notes_export.moc"
