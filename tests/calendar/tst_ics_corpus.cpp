// Calendars nobody here wrote (the test calendars Debian's python3-icalendar
// ships): each read without a fault, and the lines of June 2026 in Paris time
// the same as an independent expansion by python3-recurring-ical-events.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "calendar/IcsCalendar.hpp"

namespace {

// Runs a whole folder of calendars through IcsCalendar and compares June 2026 with what a Python
// script prints for the same files. The folder comes from ICS_CORPUS or, when that is empty, from
// the Debian package's path; with no .ics file there the test is skipped. The script runs once,
// before the loop, and its output is sorted by path into lists that each file is then checked
// against. When the script exits with an error, the files are still read and expanded, without the
// comparison.
QString corpusFolder() {
  const QString chosen = qEnvironmentVariable("ICS_CORPUS");
  return chosen.isEmpty() ? QStringLiteral("/usr/lib/python3/dist-packages/icalendar/tests")
                          : chosen;
}

// The result is compared as text with the script's output, so format and spacing must match it
// exactly, down to the missing time of an all-day event.
QStringList linesText(const std::vector<dodurada::DayEvent>& events) {
  QStringList lines;
  for (const dodurada::DayEvent& each : events) {
    lines << each.day.toString(QStringLiteral("MM-dd ")) +
                 (each.time.isValid() ? each.time.toString(QStringLiteral("HH:mm ")) : QString()) +
                 each.summary;
  }
  return lines;
}

}  // namespace

class IcsCorpusTest : public QObject {
  Q_OBJECT

 private slots:
  void readAsAnotherReaderExpands() {
    const QDir folder(corpusFolder());
    const QStringList names = folder.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name);
    if (names.isEmpty()) QSKIP("no corpus of calendars (python3-icalendar) on this machine");
    QStringList paths;
    for (const QString& name : names) paths << folder.filePath(name);

    // The other reader's expansion, when it is installed.
    QHash<QString, QStringList> expected;
    QSet<QString> refusedThere;
    QString python =
        QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    QProcess other;
    other.start(python, QStringList{QStringLiteral(EXPAND_MONTH)} + paths);
    QVERIFY(other.waitForFinished(120000));
    const bool compared = other.exitCode() == 0;
    if (compared) {
      QString current;
      // "== " opens the block of a file and gives its path, "!! " marks that file as refused by
      // the other reader, and other non-empty lines are its events.
      for (const QString& line : QString::fromUtf8(other.readAllStandardOutput()).split(u'\n')) {
        if (line.startsWith(QStringLiteral("== "))) {
          current = line.mid(3);
          // The bare subscript inserts an empty list, so a file with nothing in June has an entry
          // too.
          expected[current];
        } else if (line.startsWith(QStringLiteral("!! "))) {
          refusedThere << current;
        } else if (!line.isEmpty()) {
          expected[current] << line;
        }
      }
    } else {
      qWarning("python3-recurring-ical-events is not usable: %s",
               other.readAllStandardError().constData());
    }

    int read = 0;
    int events = 0;
    int lines = 0;
    int agreeing = 0;
    for (const QString& path : paths) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::ReadOnly));
      const dodurada::IcsCalendar::Read calendar = dodurada::IcsCalendar::read(file.readAll());
      // A refusal is logged and does not fail the test; the check on read at the end catches the
      // case where every file was refused.
      if (!calendar.calendar) {
        qInfo("%s: refused, %s", qPrintable(path), qPrintable(calendar.refusal));
        continue;
      }
      ++read;
      events += calendar.calendar->eventCount();
      // Every year the program offers, for the faults a long expansion meets.
      for (int year = 2008; year <= 2058; ++year) {
        calendar.calendar->eventsBetween(QDate(year, 1, 1), QDate(year, 12, 31));
      }
      const QStringList june =
          linesText(calendar.calendar->eventsBetween(QDate(2026, 6, 1), QDate(2026, 6, 30)));
      lines += static_cast<int>(june.size());
      // Placed after the counters, so files that are not compared still count as read. Those the
      // other reader refused have no list to compare with.
      if (!compared || refusedThere.contains(path)) continue;
      // Order counts here, not only content: the lists are compared line by line.
      QCOMPARE(june, expected.value(path));
      ++agreeing;
    }
    qInfo(
        "corpus: %lld files, %d read, %d events, %d lines in June 2026, %d compared with "
        "python3-recurring-ical-events",
        static_cast<long long>(paths.size()), read, events, lines, agreeing);
    QVERIFY(read > 0);
  }
};

QTEST_GUILESS_MAIN(IcsCorpusTest)
#include "tst_ics_corpus.moc"
