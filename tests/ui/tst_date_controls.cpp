// The date picker typed into like an ordinary date field, its drop-down, and
// the month grid's look.

#include <QCalendarWidget>
#include <QDateEdit>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/widgets/DatePicker.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// The expected texts are built with this locale, so day and month names have to come out in French
// whatever the test machine's own settings.
const QLocale kFrench(QLocale::French, QLocale::France);

// Looked up by object name, so renaming the control in the window makes this null. The window
// keeps ownership of the result.
QDateEdit* pickerOf(const Talmana& window) {
  return window.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
}

QCalendarWidget* gridOf(const Talmana& window) {
  return window.findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
}

// The text expected for a date, built from the picker's own pattern: with "dddd d MMMM yyyy", 1
// May 2024 gives "mercredi 1 mai 2024".
QString shownText(const QDateEdit& picker, QDate date) {
  return kFrench.toString(date, picker.displayFormat());
}

// Plays keys into the focused picker: digits and separators as typed, and
// <Name> for a key or for leaving the field with the mouse (<Leave>).
void play(Talmana& window, const QString& keys) {
  // A new <Name> in a test row needs its entry here, except <Leave>, which is handled apart
  // because it is no key.
  static const QHash<QString, Qt::Key> kKeys{
      {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab},
      {"Esc", Qt::Key_Escape},   {"Left", Qt::Key_Left},
      {"Right", Qt::Key_Right},  {"Home", Qt::Key_Home},
      {"End", Qt::Key_End},      {"Backspace", Qt::Key_Backspace},
      {"Up", Qt::Key_Up}};
  for (qsizetype i = 0; i < keys.size(); ++i) {
    if (keys[i] != u'<') {
      // The focused widget is asked for again at each key, since an earlier <Tab> or <Leave> may
      // have moved the focus. Only Latin-1 characters can be played.
      QTest::keyClick(QApplication::focusWidget(), keys[i].toLatin1());
      continue;
    }
    // Each < needs its closing >. In "<End>19", i is 0 and end is 4, so the name is "End"; i then
    // moves to the > and the loop's ++i goes on to the 1.
    const qsizetype end = keys.indexOf(u'>', i);
    const QString name = keys.mid(i + 1, end - i - 1);
    i = end;
    if (name == QLatin1String("Leave")) {
      // No click is sent: giving the sheet the focus is enough to make the picker lose it.
      window.richEdit()->setFocus(Qt::MouseFocusReason);
    } else {
      // A failed check here returns from play() only. The test is marked as failed, but the
      // calling function runs on.
      QVERIFY2(kKeys.contains(name), qPrintable(name));
      QTest::keyClick(QApplication::focusWidget(), kKeys.value(name));
    }
  }
}

// Keys go to the focused widget, and there is one only while the window is active, hence the wait.
// A QVERIFY cannot return from a function with a result, so failure is told by a null pointer that
// the callers check.
std::unique_ptr<Talmana> shownWindow(QDate today) {
  auto window = makeWindow(today);
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
  return window;
}

}  // namespace

// Qt Test runs each slot once for every row that the slot of the same name ending in _data adds.
// Each run builds its own window, so no date or note carries over from one row to the next.
class DateControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void typedDatesCountOnceComplete_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("runs");     // of the picker's change handler
    QTest::addColumn<QDate>("shown");  // the picker afterwards
    QTest::addColumn<int>("yearBar");
    QTest::addColumn<int>("monthBar");
    QTest::addColumn<bool>("rendered");  // the sheet was drawn anew

    // The window starts on 15 May 2024: the picker shows 1 May 2024 with the
    // focus on its day.
    QTest::newRow("year 1990, Enter")
        << "<End>1990<Enter>" << 1 << QDate(2008, 5, 1) << 2008 << 5 << true;
    // A year out of range is brought to the nearest end: 2070 becomes 2058 here, as 1990 became
    // 2008 above. The correction belongs to the same change, so the count stays at 1.
    QTest::newRow("year 2070, Tab")
        << "<End>2070<Tab>" << 1 << QDate(2058, 5, 1) << 2058 << 5 << true;
    // The picker always comes back to the first of the month. Typing 15 counts as one change, the
    // return to the 1st must not count as a second, and the sheet is not redrawn because the month
    // is the same.
    QTest::newRow("day of the shown month")
        << "15<Enter>" << 1 << QDate(2024, 5, 1) << 2024 << 5 << false;
    // Three parts are typed but only one change is counted, when the focus leaves.
    QTest::newRow("day, month and year, then leaving")
        << "20<Right>8<Right>2031<Leave>" << 1 << QDate(2031, 8, 1) << 2031 << 8 << true;
    QTest::newRow("month by its number")
        << "<Right>12<Enter>" << 1 << QDate(2024, 12, 1) << 2024 << 12 << true;
    QTest::newRow("separators move on")
        << "15/3/2030<Enter>" << 1 << QDate(2030, 3, 1) << 2030 << 3 << true;
    // Two Backspaces cut 2024 down to 20, and the 31 typed after it makes 2031.
    QTest::newRow("digits erased and typed again")
        << "<End><Backspace><Backspace>31<Enter>" << 1 << QDate(2031, 5, 1) << 2031 << 5 << true;
    QTest::newRow("back to the month with Left")
        << "<End><Left>3<Enter>" << 1 << QDate(2024, 3, 1) << 2024 << 3 << true;
    // 2023 is not a leap year. A date that does not exist is dropped as a whole: no change is
    // counted, and the picker shows 1 May 2024 again.
    QTest::newRow("29/02/2023 does not exist")
        << "29<Right>02<Right>2023<Enter>" << 0 << QDate(2024, 5, 1) << 2024 << 5 << false;
    QTest::newRow("day 31 of April")
        << "31<Right>4<Tab>" << 0 << QDate(2024, 5, 1) << 2024 << 5 << false;
    // Two digits are not completed into a year: 19 is neither 1919 nor 2019, and the entry is
    // dropped.
    QTest::newRow("incomplete year")
        << "<End>19<Enter>" << 0 << QDate(2024, 5, 1) << 2024 << 5 << false;
    QTest::newRow("day 0") << "0<Leave>" << 0 << QDate(2024, 5, 1) << 2024 << 5 << false;
    // Escape drops the typed 2030, so the Enter after it finds nothing new to count.
    QTest::newRow("Escape gives the shown date back")
        << "<End>2030<Esc><Enter>" << 0 << QDate(2024, 5, 1) << 2024 << 5 << false;
    QTest::newRow("the shown date typed again")
        << "1<Enter>" << 0 << QDate(2024, 5, 1) << 2024 << 5 << false;
    // Enter has already counted the date; losing the focus afterwards must not count it again.
    QTest::newRow("Enter, then leaving")
        << "<End>2030<Enter><Tab>" << 1 << QDate(2030, 5, 1) << 2030 << 5 << true;
    // An arrow step gives a complete date at once, so it counts with no Enter or change of focus.
    QTest::newRow("arrow up on the month")
        << "<Right><Up>" << 1 << QDate(2024, 6, 1) << 2024 << 6 << true;
  }
  void typedDatesCountOnceComplete() {
    QFETCH(QString, keys);
    QFETCH(int, runs);
    QFETCH(QDate, shown);
    QFETCH(int, yearBar);
    QFETCH(int, monthBar);
    QFETCH(bool, rendered);

    DialogScript dialogs;
    const auto window = shownWindow(QDate(2024, 5, 15));
    QVERIFY(window != nullptr);
    QDateEdit* picker = pickerOf(*window);
    // A note put into the sheet by hand serves as a marker: drawing the sheet anew replaces the
    // text and the note disappears, while an untouched sheet keeps it.
    QTextCursor cursor(window->richEdit()->document()->findBlockByNumber(17));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(QStringLiteral("note"));
    picker->setFocus(Qt::TabFocusReason);
    QVERIFY(picker->hasFocus());
    // Made after the focus is set, so that only changes caused by the keys are counted.
    const QSignalSpy changes(picker, &QDateEdit::dateChanged);

    play(*window, keys);

    QCOMPARE(changes.count(), runs);
    QCOMPARE(picker->date(), shown);
    // The date alone is not enough: after a refused entry the line could still hold what was
    // typed, so its text must also match the shown date.
    QCOMPARE(picker->findChild<QLineEdit*>()->text(), shownText(*picker, shown));
    QCOMPARE(window->yearPosition(), yearBar);
    QCOMPARE(window->monthPosition(), monthBar);
    QCOMPARE(gridOf(*window)->selectedDate(), shown);
    QCOMPARE(window->richEdit()->toPlainText().contains(QStringLiteral("note")), !rendered);
    // No dialog may open, neither for a refused date nor when the redraw takes the note away.
    QCOMPARE(dialogs.shown, QStringList{});
  }

  void typingShowsTheEntryInPlace_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::newRow("day selected on entry") << ""
                                           << "mercredi 1 mai 2024"
                                           << "1";
    QTest::newRow("first digits of a year") << "<End>20"
                                            << "mercredi 1 mai 20"
                                            << "20";
    // 2070 stays as typed at this stage; it is only brought into range when the entry is finished,
    // as the rows of the test above expect.
    QTest::newRow("a whole year: the weekday follows") << "<End>2070"
                                                       << "jeudi 1 mai 2070"
                                                       << "2070";
    QTest::newRow("a month number shows its name") << "<Right>1"
                                                   << "lundi 1 janvier 2024"
                                                   << "janvier";
    QTest::newRow("second digit of the month") << "<Right>12"
                                               << "dimanche 1 décembre 2024"
                                               << "décembre";
    QTest::newRow("day typed") << "2"
                               << "jeudi 2 mai 2024"
                               << "2";
    // 31 February has no weekday, so "mercredi" stays from 1 May 2024, the last date that existed.
    QTest::newRow("an impossible day keeps the weekday") << "31<Right>2"
                                                         << "mercredi 31 février 2024"
                                                         << "février";
  }
  void typingShowsTheEntryInPlace() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);

    const auto window = shownWindow(QDate(2024, 5, 15));
    QVERIFY(window != nullptr);
    QDateEdit* picker = pickerOf(*window);
    QCOMPARE(picker->displayFormat(), QStringLiteral("dddd d MMMM yyyy"));
    picker->setFocus(Qt::TabFocusReason);
    const QSignalSpy changes(picker, &QDateEdit::dateChanged);
    play(*window, keys);
    const QLineEdit* line = picker->findChild<QLineEdit*>();
    QCOMPARE(line->text(), text);
    QCOMPARE(line->selectedText(), selected);
    QCOMPARE(changes.count(), 0);  // nothing counts before the date is complete
  }

  void partsFollowTheUsersPattern() {
    // In the United States pattern the month comes first, then the day.
    Environment environment = frenchEnvironment(QDate(2024, 5, 15));
    environment.locale = QLocale(QLocale::English, QLocale::UnitedStates);
    // Built here rather than by shownWindow(), which takes a date but no locale.
    Talmana window(environment);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QDateEdit* picker = pickerOf(window);
    QCOMPARE(picker->displayFormat(), QStringLiteral("dddd, MMMM d, yyyy"));
    picker->setFocus(Qt::TabFocusReason);
    const QLineEdit* line = picker->findChild<QLineEdit*>();
    // Focus by Tab selects the first part that can be typed, which is the month in this pattern;
    // the weekday before it is passed over.
    QCOMPARE(line->selectedText(), QStringLiteral("May"));
    const QSignalSpy changes(picker, &QDateEdit::dateChanged);
    play(window, QStringLiteral("12/25/2030"));
    QCOMPARE(line->text(), QStringLiteral("Wednesday, December 25, 2030"));
    play(window, QStringLiteral("<Enter>"));
    QCOMPARE(changes.count(), 1);
    // The 25 was shown while typing, but once Enter counts the date the picker returns to the
    // first of December.
    QCOMPARE(picker->date(), QDate(2030, 12, 1));
  }

  void aClickSelectsThePartUnderIt_data() {
    QTest::addColumn<bool>("atTheEnd");  // else on the weekday, at the start
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("shown");
    QTest::newRow("on the weekday: the day") << false << "1"
                                             << "9" << QDate(2024, 5, 1);
    QTest::newRow("past the text: the year") << true << "2024"
                                             << "2030" << QDate(2030, 5, 1);
  }
  void aClickSelectsThePartUnderIt() {
    QFETCH(bool, atTheEnd);
    QFETCH(QString, selected);
    QFETCH(QString, typed);
    QFETCH(QDate, shown);

    const auto window = shownWindow(QDate(2024, 5, 15));
    QVERIFY(window != nullptr);
    QDateEdit* picker = pickerOf(*window);
    auto* line = picker->findChild<QLineEdit*>();
    // Three pixels inside either edge of the line: on the left that falls on the weekday, on the
    // right in the empty space after the year.
    const QPoint where(atTheEnd ? line->width() - 3 : 3, line->height() / 2);
    QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, where);
    QVERIFY(picker->hasFocus());
    QCOMPARE(line->selectedText(), selected);
    play(*window, typed + QStringLiteral("<Enter>"));
    QCOMPARE(picker->date(), shown);
  }

  void dropDownStartsOnSundayLikeTheGrid() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    const QCalendarWidget* grid = gridOf(*window);
    // The cast relies on the window creating this control as a DatePicker. dropDown() gives the
    // calendar without a click, so the window need not be shown.
    const QCalendarWidget* dropDown = static_cast<DatePicker*>(pickerOf(*window))->dropDown();
    QVERIFY(dropDown != nullptr);
    QCOMPARE(grid->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(dropDown->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(dropDown->horizontalHeaderFormat(), grid->horizontalHeaderFormat());
    QCOMPARE(dropDown->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
      const auto weekday = Qt::DayOfWeek(day);
      QCOMPARE(dropDown->weekdayTextFormat(weekday).foreground(),
               grid->weekdayTextFormat(weekday).foreground());
    }
    // The weekend stands out, in both.
    QVERIFY(grid->weekdayTextFormat(Qt::Sunday).foreground() !=
            grid->weekdayTextFormat(Qt::Wednesday).foreground());
  }

  // The drop-down is made when first opened: opened by the user, it has the
  // grid's look (the French locale alone would start its weeks on Monday).
  void dropDownOpenedByTheUserLooksLikeTheGrid() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QDateEdit* picker = pickerOf(*window);
    // Four pixels from the right edge is on the arrow button, not on the text, so the click opens
    // the calendar instead of selecting a part.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier,
                      QPoint(picker->width() - 4, picker->height() / 2));
    const QCalendarWidget* dropDown = picker->calendarWidget();
    QTRY_VERIFY(dropDown->isVisible());
    QCOMPARE(dropDown->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(dropDown->weekdayTextFormat(Qt::Sunday).foreground(),
             gridOf(*window)->weekdayTextFormat(Qt::Sunday).foreground());
    // The calendar sits inside a popup window of its own, which is closed before the main window
    // is destroyed.
    dropDown->window()->close();
  }

  void gridShowsOnlyTheMonthsDays_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("firstRowDay");  // in the grid's first column, first row
    QTest::newRow("starts on a Saturday") << QDate(2024, 6, 10) << 0;
    QTest::newRow("starts on a Sunday") << QDate(2024, 9, 10) << 1;
    QTest::newRow("February of four whole weeks") << QDate(2015, 2, 3) << 1;
    QTest::newRow("starts on a Wednesday") << QDate(2024, 5, 15) << 0;
  }
  void gridShowsOnlyTheMonthsDays() {
    QFETCH(QDate, today);
    QFETCH(int, firstRowDay);

    const auto window = shownWindow(today);
    QVERIFY(window != nullptr);
    QCalendarWidget* grid = gridOf(*window);
    auto* view = grid->findChild<QTableView*>();
    QVERIFY(view != nullptr);
    const QDate first(today.year(), today.month(), 1);

    // The first row on show holds the first of the month.
    int firstRow = 1;
    while (view->isRowHidden(firstRow)) ++firstRow;
    // When the 1st is a Sunday, row 1 holds only days of the month before and must be hidden,
    // which puts the 1st in row 2. Row 0 holds the weekday names.
    QCOMPARE(firstRow, firstRowDay == 1 ? 2 : 1);
    // Qt numbers Monday 1 to Sunday 7, so the remainder puts Sunday in column 0 and leaves the
    // others: Wednesday 1 May 2024 is in column 3.
    const int firstColumn = first.dayOfWeek() % 7;  // Sunday first
    QCOMPARE(view->model()->index(firstRow, firstColumn).data().toInt(), 1);
    if (firstRowDay == 1) QCOMPARE(firstColumn, 0);

    // Every cell of another month is blank: the grid's background only.
    const QImage picture = view->viewport()->grab().toImage();
    const QColor background = grid->palette().color(QPalette::Active, QPalette::Base);
    int blank = 0;
    int days = 0;
    for (int row = 1; row < view->model()->rowCount(); ++row) {
      if (view->isRowHidden(row)) continue;
      for (int column = 0; column < 7; ++column) {
        const int day = view->model()->index(row, column).data().toInt();
        // The model gives day numbers without their month, so the month is told from the position.
        // In June 2024 the first row reads 26 to 31, then 1: numbers above 7 are May's. From the
        // fourth visible row on, the month's own days are 16 or more, so numbers below 15 are
        // July's.
        const bool before = row == firstRow && day > 7;
        const bool after = row > firstRow + 2 && day < 15;
        // The rectangle is in the viewport's coordinates, which is why the picture was taken of
        // the viewport and not of the whole view.
        const QRect cell = view->visualRect(view->model()->index(row, column));
        bool plain = true;
        for (int y = cell.top(); y <= cell.bottom() && plain; ++y) {
          for (int x = cell.left(); x <= cell.right(); ++x) {
            if (picture.pixelColor(x, y) != background) {
              plain = false;
              break;
            }
          }
        }
        if (before || after) {
          QVERIFY2(plain, qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(column)));
          ++blank;
        } else {
          QVERIFY2(!plain, qPrintable(QStringLiteral("day %1 not drawn").arg(day)));
          ++days;
        }
      }
    }
    // Guards the sorting above: a day taken for another month's, or lost in a hidden row, would
    // make the count fall short.
    QCOMPARE(days, first.daysInMonth());
    // Without a blank cell the check on other months' days would have tested nothing. February
    // 2015 fills four rows exactly, so its blanks come from the week below.
    QVERIFY(blank > 0);
  }
};

DODURADA_UI_TEST_MAIN(DateControlsTest)
#include "tst_date_controls.moc"
