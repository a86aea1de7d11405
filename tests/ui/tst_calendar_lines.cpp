// A calendar of the "Calendriers" folder on the sheet: its events under
// their days in grey italics, never notes: not saved, not unsaved changes,
// not editable, read again when the file changes.

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "rtf/ShownOnly.hpp"
#include "store/MonthFile.hpp"
#include "store/SheetNotes.hpp"
#include "ui/widgets/SheetView.hpp"
#include "ui/window/Talmana.hpp"

using dodurada::Talmana;
using dodurada::testing::DialogScript;
using dodurada::testing::frenchEnvironment;

namespace {

// Two events in June 2026: a timed one on the 16th, 14:30 to 15:00 in Paris, named by `dentist`,
// and Kermesse, all day on the 20th. `dentist` goes in unescaped, so keep commas, semicolons and
// line breaks out of it.
QByteArray familyCalendar(const QByteArray& dentist) {
  QByteArray data =
      "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//Téléphone//FR\n"
      "BEGIN:VEVENT\nUID:1\nSUMMARY:" +
      dentist +
      "\nDTSTART;TZID=Europe/Paris:20260616T143000\nDTEND;TZID=Europe/Paris:20260616T150000\n"
      "END:VEVENT\n"
      "BEGIN:VEVENT\nUID:2\nSUMMARY:Kermesse\nDTSTART;VALUE=DATE:20260620\nEND:VEVENT\n"
      "END:VCALENDAR\n";
  // iCalendar lines end in CRLF; one replacement at the end also covers the breaks around
  // `dentist`.
  return data.replace("\n", "\r\n");
}

// The block whose text is `text`; invalid when none.
QTextBlock blockOf(const QTextDocument& document, const QString& text) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // The whole text must match: "14:30 Dentiste" does not find "14:30 Dentiste (avancé)", which
    // the test of a changed calendar relies on.
    if (block.text() == text) return block;
  }
  return {};
}

// The day line of `day` of June 2026.
QTextBlock dayLine(const QTextDocument& document, int day) {
  // Padded to two digits, so day 6 looks for "06/06/" and day 16 for "16/06/".
  const QString date = QStringLiteral("%1/06/").arg(day, 2, 10, QLatin1Char('0'));
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // Calendar lines are skipped, so an event whose title holds such a date is not taken for the
    // day itself.
    if (!dodurada::rtf::isShownOnly(block) && block.text().contains(date)) return block;
  }
  return {};
}

}  // namespace

// Each test opens its own window on the calendar that init() has just written, then compares
// blocks of the live document. A line belongs to a day when the block before it is that day's
// line.
class CalendarLinesTest : public QObject {
  Q_OBJECT

 private:
  // One folder for the whole run; init() empties only the program folder inside it.
  QTemporaryDir root_;
  // Keeps its final "/", because file names are appended to it directly.
  QString program_;

  // Replaces the whole calendar; the file is closed on return, so the data is written out before a
  // window reads it.
  void writeCalendar(const QByteArray& data) {
    QFile file(program_ + QStringLiteral("Calendriers/Famille.ics"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
  }

 private slots:
  void init() {
    program_ = root_.filePath(QStringLiteral("programme/"));
    // Removes the month file an earlier test saved, whose note would otherwise be on the next June
    // sheet.
    QDir(program_).removeRecursively();
    QVERIFY(QDir().mkpath(program_ + QStringLiteral("Calendriers")));
    writeCalendar(familyCalendar("Dentiste"));
  }

  void linesShowUnderTheirDayAndAreNoNotes() {
    // Declared before the window, so it is destroyed after it and still answers a dialog raised
    // while the window goes away.
    DialogScript boxes;
    Talmana window(frenchEnvironment(QDate(2026, 6, 10), program_));
    // Used again after the save and the reread, so the window has to refill this document, not
    // swap in another.
    QTextDocument& sheet = *window.richEdit()->document();
    const QTextBlock dentist = blockOf(sheet, QStringLiteral("14:30 Dentiste"));
    QVERIFY(dentist.isValid());
    QCOMPARE(dentist.previous(), dayLine(sheet, 16));
    QVERIFY(blockOf(sheet, QStringLiteral("Kermesse")).isValid());
    QCOMPARE(blockOf(sheet, QStringLiteral("Kermesse")).previous(), dayLine(sheet, 20));
    const QTextCharFormat look = dentist.begin().fragment().charFormat();
    QVERIFY(look.fontItalic());
    QCOMPARE(look.foreground().color(), QColor(112, 112, 112));
    // Shown, yet nothing of the user's.
    QVERIFY(!window.holdsUnsavedNotes());
    QVERIFY(!window.sheetNotes().holdsNotes());
    // Days count from 0 here: index 19 is the 20th, Kermesse's day, and index 15 below is the
    // 16th.
    QVERIFY(window.sheetNotes().dayHoldsNotes[19] == false);

    // A note typed on the day: saved alone, the lines stay on the sheet.
    QTextCursor cursor(dayLine(sheet, 16));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("prendre la carte vitale"));
    QVERIFY(window.holdsUnsavedNotes());
    QVERIFY(window.saveMonth(6, 2026));
    QVERIFY(!window.holdsUnsavedNotes());
    QFile saved(program_ + QStringLiteral("Dodurada_6_2026.rtf"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray rtf = saved.readAll();
    QVERIFY(rtf.contains("prendre la carte vitale"));
    // The words searched for are plain ASCII, which RTF stores letter for letter, so a byte search
    // finds them.
    QVERIFY(!rtf.contains("Dentiste"));
    QVERIFY(!rtf.contains("Kermesse"));
    QVERIFY(!rtf.contains("14:30"));
    QVERIFY(blockOf(sheet, QStringLiteral("14:30 Dentiste")).isValid());

    // Read back: one note, on its day, and the lines shown again.
    QTextDocument read;
    // Loaded into a bare document, outside the window, so what it holds comes from the file alone.
    QVERIFY(dodurada::loadMonthFile(saved.fileName(), read));
    QCOMPARE(read.toPlainText().count(QStringLiteral("carte vitale")), 1);
    window.lirelemoisClick();
    // Retries while events run, since the lines may come back after the click has returned.
    QTRY_VERIFY(blockOf(sheet, QStringLiteral("14:30 Dentiste")).isValid());
    QCOMPARE(blockOf(sheet, QStringLiteral("14:30 Dentiste")).previous(), dayLine(sheet, 16));
    QVERIFY(!window.holdsUnsavedNotes());
    QVERIFY(window.sheetNotes().dayHoldsNotes[15]);
    QVERIFY(!window.sheetNotes().dayHoldsNotes[19]);
  }

  void linesCannotBeEdited() {
    DialogScript boxes;
    Talmana window(frenchEnvironment(QDate(2026, 6, 10), program_));
    window.show();
    QTextEdit* view = window.richEdit();
    QTextDocument& sheet = *view->document();
    const QString before = sheet.toPlainText();
    view->setFocus();

    // Typed on the line, nothing changes.
    QTextCursor on(blockOf(sheet, QStringLiteral("14:30 Dentiste")));
    on.movePosition(QTextCursor::EndOfBlock);
    view->setTextCursor(on);
    QTest::keyClicks(view, QStringLiteral("x"));
    QTest::keyClick(view, Qt::Key_Return);
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(sheet.toPlainText(), before);

    // Nor joined with the day's line before it, nor the next day's after it.
    QTextCursor after(blockOf(sheet, QStringLiteral("14:30 Dentiste")).next());
    view->setTextCursor(after);
    QTest::keyClick(view, Qt::Key_Backspace);
    QCOMPARE(sheet.toPlainText(), before);
    QTextCursor ahead(dayLine(sheet, 16));
    ahead.movePosition(QTextCursor::EndOfBlock);
    view->setTextCursor(ahead);
    QTest::keyClick(view, Qt::Key_Delete);
    QCOMPARE(sheet.toPlainText(), before);
    QVERIFY(!window.holdsUnsavedNotes());
    // Away from the lines, the view edits again: typed at the end of the
    // day's line, a note of its own below it.
    QTest::keyClicks(view, QStringLiteral("ok"));
    // On failure, prints the text found and the view's interaction flags, which tell whether it
    // was still read-only.
    QVERIFY2(dayLine(sheet, 16).next().text() == QStringLiteral("ok"),
             qPrintable(dayLine(sheet, 16).next().text() + u'|' +
                        QString::number(int(view->textInteractionFlags()))));

    // A click on one says where it comes from.
    const QTextBlock line = blockOf(sheet, QStringLiteral("Kermesse"));
    view->ensureCursorVisible();
    QTextCursor there(line);
    view->setTextCursor(there);
    // Scrolls after the cursor has moved, so that the rectangle read next lies inside the
    // viewport.
    view->ensureCursorVisible();
    // cursorRect() is in viewport coordinates, hence the click on the viewport. The cursor stands
    // before the first letter; 4 pixels to the right lands on the text.
    const QPoint at = view->cursorRect(there).center() + QPoint(4, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The name shown is that of the file, Famille.ics, without its extension.
    QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("« Famille »")),
             qPrintable(window.statusBar()->currentMessage()));
  }

  void schoolHolidaysOfTheChosenZone() {
    DialogScript boxes;
    QFile preferences(root_.filePath(QStringLiteral("Dodurada.conf")));
    QVERIFY(preferences.open(QIODevice::WriteOnly | QIODevice::Truncate));
    preferences.write("[General]\nschoolZone=fr-c\n");
    // Closed before the window is built, so the zone is on disk when the preferences are read.
    preferences.close();
    dodurada::Environment environment = frenchEnvironment(QDate(2026, 4, 10), program_);
    environment.preferencesFile = preferences.fileName();
    Talmana window(environment);
    QTextDocument& sheet = *window.richEdit()->document();
    const QTextBlock first = blockOf(sheet, QStringLiteral("Vacances de printemps (zone C)"));
    QVERIFY(first.isValid());
    // dayLine() knows only June, so the date is looked for in the block before.
    QVERIFY(first.previous().text().contains(QStringLiteral("18/04/")));
    QVERIFY(!window.holdsUnsavedNotes());
    // The same document now holds May, so blocks found in April must not be used past this point.
    QVERIFY(window.showMonth(QDate(2026, 5, 1)));
    const QTextBlock back = blockOf(sheet, QStringLiteral("Reprise des cours"));
    QVERIFY(back.isValid());
    QVERIFY(back.previous().text().contains(QStringLiteral("04/05/")));
    QVERIFY(!window.holdsUnsavedNotes());
  }

  void aChangedCalendarIsReadAgain() {
    DialogScript boxes;
    Talmana window(frenchEnvironment(QDate(2026, 6, 10), program_));
    QTextDocument& sheet = *window.richEdit()->document();
    QVERIFY(blockOf(sheet, QStringLiteral("14:30 Dentiste")).isValid());
    QTest::qWait(1100);  // a new modification time
    writeCalendar(familyCalendar("Dentiste (avancé)"));
    // Nothing asks the window to read again: it has to notice the new file by itself, within 10
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(blockOf(sheet, QStringLiteral("14:30 Dentiste (avancé)")).isValid(),
                             10000);
    QVERIFY(!blockOf(sheet, QStringLiteral("14:30 Dentiste")).isValid());
    QVERIFY(!window.holdsUnsavedNotes());
    // A file gone takes its lines with it.
    QVERIFY(QFile::remove(program_ + QStringLiteral("Calendriers/Famille.ics")));
    // Kermesse was also in the rewritten calendar, so only the removal of the file can take it off
    // the sheet.
    QTRY_VERIFY_WITH_TIMEOUT(!blockOf(sheet, QStringLiteral("Kermesse")).isValid(), 10000);
    QVERIFY(!window.holdsUnsavedNotes());
  }
};

DODURADA_UI_TEST_MAIN(CalendarLinesTest)
#include "tst_calendar_lines.moc"
