// Which month the window shows: at start, after a bar moves, after a date is
// picked; and the sheet, labels, bars, picker and grid that follow.

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"

using namespace dodurada;
using namespace dodurada::testing;

// Drives the Talmana window from a fixed "today" and checks that a bar move, a picked date or a
// grid action leaves every display of the month in agreement. Data rows give the start date, the
// action and the expected month. Each test builds a new window for its row, acts on the child
// widgets found by object name, then compares the results. The month tests share checkShowsMonth,
// and a note typed before an action shows afterwards whether the sheet was rendered again.
enum class Move { YearBar, MonthBar, Pick, ClickDayThenMonthBar, ClickDayThenYearBar };
// Lets QTest store a Move in a data column and QFETCH read it back through QVariant.
Q_DECLARE_METATYPE(Move)

namespace {

const QString kRule(72, QLatin1Char(' '));
const QString kNote = QStringLiteral("rendez-vous chez le dentiste");
// Indexed from 0, so month 5 is kMonths[4], "Mai".
const QStringList kMonths{"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                          "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};

// A missing label yields a text that no expected value matches, so the comparison fails with a
// readable message instead of dereferencing null.
QString labelText(const Talmana& window, const char* name) {
  const auto* label = window.findChild<QLabel*>(QLatin1String(name));
  return label ? label->text() : QStringLiteral("<no label>");
}

// The typed note is a probe: a rendering wipes it, so finding it later proves that the sheet was
// left alone.
void typeNote(QTextEdit& view) { typeAfterLine(&view, 17, kNote); }
bool holdsNote(const QTextEdit& view) { return holdsText(view, kNote); }

// Everything that shows the displayed month agrees on it.
void checkShowsMonth(const Talmana& window, int year, int month, const QString& header,
                     const QString& firstDay, const QList<int>& red) {
  const QTextEdit& view = *window.richEdit();
  const QStringList lines = sheetLines(view);
  // Three heading lines (0 to 2) and 31 day lines (3 to 33), whatever the month's length: day d is
  // on line d + 2, and a shorter month runs on into the next. The size is checked before the
  // indexing below. A failed check returns from this helper only, and the calling test goes on.
  QCOMPARE(lines.size(), 34);
  QCOMPARE(lines[0], kRule);
  QCOMPARE(lines[1], header);
  QCOMPARE(lines[2], kRule);
  // Only the start is compared, because a holiday name or padding may follow the date. On failure
  // the whole line is printed.
  QVERIFY2(lines[3].startsWith(firstDay), qPrintable(lines[3]));
  QCOMPARE(redLines(view), red);

  QCOMPARE(window.yearPosition(), year);
  QCOMPARE(window.monthPosition(), month);
  QCOMPARE(labelText(window, "Labelan"), QString::number(year));
  QCOMPARE(labelText(window, "lesmois"), QString::number(month));
  QCOMPARE(int{window.sheetYear()}, year);
  // Only the year is checked here, which shows that the feasts follow the displayed year; the
  // start test compares the full dates.
  for (const char* feast : {"Label1", "Label2", "Label3"}) {
    QVERIFY2(labelText(window, feast).endsWith(QLatin1Char('/') + QString::number(year)), feast);
  }
  // Picker and grid both rest on the 1st of the displayed month, not on the day chosen: after
  // picking 15 August 2024 both show 1 August.
  const QDate first(year, month, 1);
  QCOMPARE(window.findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(), first);
  QCOMPARE(window.findChild<QCalendarWidget*>(QStringLiteral("Calendar1"))->selectedDate(), first);
}

}  // namespace

class NavigationTest : public QObject {
  Q_OBJECT

 private slots:
  // Offered years run from 2008 to 2058. A start date outside them takes the nearest offered year
  // and keeps its month.
  void startShowsTodaysMonthInOfferedYears_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("firstDay");
    QTest::addColumn<QList<int>>("red");
    QTest::addColumn<QStringList>("feasts");

    // In label order: Easter, Pentecost (49 days later) and Ascension (39 days after Easter). For
    // 2024, 31 March gives 19 May and 9 May.
    const QStringList feasts2008{"23/03/2008", "11/05/2008", "01/05/2008"};
    const QStringList feasts2058{"14/04/2058", "02/06/2058", "23/05/2058"};
    // The padding after the day name is part of the expected text and varies: the date begins at
    // character 12 after "Mercredi" but at 10 after "Dimanche", though both names have eight
    // letters.
    QTest::newRow("a day of January")
        << QDate(2024, 1, 17) << 2024 << 1 << header("Janvier", 2024)
        << "Lundi       "
           "  01/01/2024:"
        << QList<int>{9, 16, 23, 30} << QStringList{"31/03/2024", "19/05/2024", "09/05/2024"};
    // The lowest year and month: a scroll bar already at the requested value emits no
    // valueChanged, so the first rendering cannot depend on that signal.
    QTest::newRow("bars already in place")
        << QDate(2008, 1, 31) << 2008 << 1 << header("Janvier", 2008)
        << "Mardi       "
           "  01/01/2008:"
        << QList<int>{8, 15, 22, 29} << feasts2008;
    // 1 May is a Wednesday in 2058 but a Saturday in 2060, so the weekday proves that the sheet is
    // computed for the year shown.
    QTest::newRow("2060 shows 2058") << QDate(2060, 5, 10) << 2058 << 5 << header("Mai", 2058)
                                     << "Mercredi  "
                                        "  01/05/2058:Fête travail"
                                     << QList<int>{7, 14, 21, 28} << feasts2058;
    QTest::newRow("2005 shows 2008") << QDate(2005, 3, 3) << 2008 << 3 << header("Mars", 2008)
                                     << "Samedi    "
                                        "  01/03/2008:"
                                     << QList<int>{4, 11, 18, 25, 32} << feasts2008;
    QTest::newRow("29 February 2060 shows February 2058")
        << QDate(2060, 2, 29) << 2058 << 2 << header("Février", 2058)
        << "Vendredi "
           "  01/02/2058:"
        << QList<int>{5, 12, 19, 26, 33} << feasts2058;
  }
  void startShowsTodaysMonthInOfferedYears() {
    QFETCH(QDate, today);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, header);
    QFETCH(QString, firstDay);
    QFETCH(QList<int>, red);
    QFETCH(QStringList, feasts);

    // Declared before the window so that it is in place while the window is built and outlives it.
    DialogScript dialogs;
    const auto window = makeWindow(today);
    checkShowsMonth(*window, year, month, header, firstDay, red);
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE((QStringList{labelText(*window, "Label1"), labelText(*window, "Label2"),
                          labelText(*window, "Label3")}),
             feasts);
    QCOMPARE(labelText(*window, "lafonte"), QStringLiteral("MS Sans Serif 10"));
    QCOMPARE(window->programFolder(), QStringLiteral("/opt/dodurada/"));
    QCOMPARE(window->mainColour(), QColor(Qt::black));
    QCOMPARE(dialogs.shown, QStringList{});
  }

  // A bar move reads only "position" and a pick only "date"; the column not used holds 0 or an
  // invalid date. The click cases use both: first the day, then the bar.
  void movesRenderTheChosenMonth_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<Move>("move");
    QTest::addColumn<int>("position");  // of the bar moved
    QTest::addColumn<QDate>("date");    // picked, or clicked in the grid
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("firstDay");
    QTest::addColumn<QList<int>>("red");
    QTest::addColumn<bool>("rendered");

    const QDate may2024(2024, 5, 15);
    // Serves 2024 and 2030 alike, since 1 May is a Wednesday in both; the header and the date on
    // the first line tell them apart.
    const QList<int> mayRed{7, 14, 21, 28};
    QTest::newRow("month bar 5 to 6") << may2024 << Move::MonthBar << 6 << QDate() << 2024 << 6
                                      << "Samedi    "
                                         "  01/06/2024:"
                                      << QList<int>{4, 11, 18, 25, 32} << true;
    QTest::newRow("year bar to 2030") << may2024 << Move::YearBar << 2030 << QDate() << 2030 << 5
                                      << "Mercredi  "
                                         "  01/05/2030:Fête travail"
                                      << mayRed << true;
    // Setting a bar to its present value emits no signal, so nothing is rendered and the typed
    // note must survive.
    QTest::newRow("bar set where it is") << may2024 << Move::YearBar << 2024 << QDate() << 2024 << 5
                                         << "Mercredi  "
                                            "  01/05/2024:"
                                         << mayRed << false;
    QTest::newRow("picked in another month")
        << may2024 << Move::Pick << 0 << QDate(2024, 8, 15) << 2024 << 8
        << "Jeudi       "
           "  01/08/2024:"
        << QList<int>{6, 13, 20, 27} << true;
    QTest::newRow("picked in another year and month")
        << may2024 << Move::Pick << 0 << QDate(2031, 12, 24) << 2031 << 12
        << "Lundi       "
           "  01/12/2031:"
        << QList<int>{9, 16, 23, 30} << true;
    // The month does not change, so the sheet is kept, yet the picker must still return from 20
    // May to 1 May.
    QTest::newRow("picked in the displayed month")
        << may2024 << Move::Pick << 0 << QDate(2024, 5, 20) << 2024 << 5
        << "Mercredi  "
           "  01/05/2024:"
        << mayRed << false;
    // The picker accepts a date outside the offered years; the window then brings it back to 1
    // March 2008.
    QTest::newRow("picked in 1990 shows 2008")
        << may2024 << Move::Pick << 0 << QDate(1990, 3, 10) << 2008 << 3
        << "Samedi    "
           "  01/03/2008:"
        << QList<int>{4, 11, 18, 25, 32} << true;
    QTest::newRow("picked in 2070 shows 2058")
        << may2024 << Move::Pick << 0 << QDate(2070, 9, 5) << 2058 << 9
        << "Dimanche"
           "  01/09/2058:"
        << QList<int>{3, 10, 17, 24, 31} << true;
    QTest::newRow("picked 29 February 2060 shows February 2058")
        << may2024 << Move::Pick << 0 << QDate(2060, 2, 29) << 2058 << 2
        << "Vendredi "
           "  01/02/2058:"
        << QList<int>{5, 12, 19, 26, 33} << true;
    // April has no 31st, so the day selected in the grid must not be carried into the new month.
    QTest::newRow("day 31 clicked, then month bar to April")
        << may2024 << Move::ClickDayThenMonthBar << 4 << QDate(2024, 5, 31) << 2024 << 4
        << "Lundi       "
           "  01/04/2024:"
        << QList<int>{9, 16, 23, 30} << true;
    QTest::newRow("day 29 of a leap February clicked, then year bar to 2025")
        << QDate(2024, 2, 10) << Move::ClickDayThenYearBar << 2025 << QDate(2024, 2, 29) << 2025
        << 2
        << "Samedi    "
           "  01/02/2025:"
        << QList<int>{4, 11, 18, 25, 32} << true;
  }
  void movesRenderTheChosenMonth() {
    QFETCH(QDate, today);
    QFETCH(Move, move);
    QFETCH(int, position);
    QFETCH(QDate, date);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, firstDay);
    QFETCH(QList<int>, red);
    QFETCH(bool, rendered);

    DialogScript dialogs;
    const auto window = makeWindow(today);
    auto* yearBar = window->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
    auto* monthBar = window->findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
    auto* picker = window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    auto* grid = window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
    // Typed before the move, so that its survival can be compared with "rendered" at the end.
    typeNote(*window->richEdit());

    switch (move) {
      case Move::YearBar:
        yearBar->setValue(position);
        break;
      case Move::MonthBar:
        monthBar->setValue(position);
        break;
      case Move::Pick:
        picker->setDate(date);  // as the user's choice would, with its change signal
        break;
      case Move::ClickDayThenMonthBar:
        grid->setSelectedDate(date);
        // Makes sure the grid really holds the awkward day before the bar moves; otherwise the
        // case would test nothing.
        QCOMPARE(grid->selectedDate(), date);
        monthBar->setValue(position);
        break;
      case Move::ClickDayThenYearBar:
        grid->setSelectedDate(date);
        QCOMPARE(grid->selectedDate(), date);
        yearBar->setValue(position);
        break;
    }

    // Questions are recorded apart from messages, so one about the unsaved note would not fail
    // this line.
    QCOMPARE(dialogs.messages, QStringList{});
    checkShowsMonth(*window, year, month, header(kMonths[month - 1], year), firstDay, red);
    // A rendering starts the sheet afresh; no rendering keeps what was typed.
    QCOMPARE(holdsNote(*window->richEdit()), !rendered);
  }

  // The window shows May 2024 with 1 May selected. A selection that would leave the month is
  // brought back to its nearer end: 3 June becomes 31 May, 29 April becomes 1 May.
  void gridKeepsTheDisplayedMonth_data() {
    QTest::addColumn<QDate>("clicked");  // a cell of the grid, or none
    QTest::addColumn<int>("key");        // pressed in the grid, or 0
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QDate>("gridDate");

    // Stored as int because QTest requires each value to have exactly its column's type; the keys
    // below are converted for the same reason.
    const int none = Qt::NoModifier;
    QTest::newRow("day of the month clicked")
        << QDate(2024, 5, 20) << 0 << none << QDate(2024, 5, 20);
    QTest::newRow("grey day of June clicked")
        << QDate(2024, 6, 3) << 0 << none << QDate(2024, 5, 31);
    QTest::newRow("grey day of April clicked")
        << QDate(2024, 4, 29) << 0 << none << QDate(2024, 5, 1);
    QTest::newRow("page down") << QDate() << int{Qt::Key_PageDown} << none << QDate(2024, 5, 31);
    QTest::newRow("page up") << QDate() << int{Qt::Key_PageUp} << none << QDate(2024, 5, 1);
    QTest::newRow("ctrl+end") << QDate() << int{Qt::Key_End} << int{Qt::ControlModifier}
                              << QDate(2024, 5, 31);
  }
  void gridKeepsTheDisplayedMonth() {
    QFETCH(QDate, clicked);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QDate, gridDate);

    DialogScript dialogs;
    const auto window = makeWindow(QDate(2024, 5, 15));
    auto* grid = window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
    typeNote(*window->richEdit());
    if (clicked.isValid()) grid->setSelectedDate(clicked);
    if (key != 0) {
      // QCalendarWidget handles its keys in an inner table view, so the key is sent there and not
      // to the calendar itself.
      QTest::keyClick(grid->findChild<QTableView*>(), Qt::Key(key),
                      Qt::KeyboardModifiers(modifiers));
    }

    QCOMPARE(grid->selectedDate(), gridDate);
    // Checked apart from the selection, because a QCalendarWidget can turn its page without
    // changing the selected date.
    QCOMPARE(grid->monthShown(), 5);
    QCOMPARE(grid->yearShown(), 2024);
    // Nothing else reacts: no rendering, the picker and the bars stay.
    QVERIFY(holdsNote(*window->richEdit()));
    QCOMPARE(window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"))->date(),
             QDate(2024, 5, 1));
    QCOMPARE(window->monthPosition(), 5);
    QCOMPARE(dialogs.shown, QStringList{});
  }

  // Only the date follows the locale; day and holiday names stay French.
  void sheetWritesDatesInTheUsersPattern_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("firstMay");   // line 3
    QTest::addColumn<QString>("eighthMay");  // line 10
    const QString plain(43, QLatin1Char(' '));
    // The text after the colon is padded to 43 characters: "Fête travail" has 12 and takes 31
    // spaces, "Victoire45" has 10 and takes 33. The shorter US dates make the whole line shorter,
    // not this part wider.
    QTest::newRow("French: holidays named")
        << QLocale(QLocale::French, QLocale::France)
        << "Mercredi    01/05/2024:Fête travail" + QString(31, QLatin1Char(' '))
        << "Mercredi    08/05/2024:Victoire45" + QString(33, QLatin1Char(' '));
    QTest::newRow("C locale: day/month/year")
        << QLocale::c() << "Mercredi    01/05/2024:Fête travail" + QString(31, QLatin1Char(' '))
        << "Mercredi    08/05/2024:Victoire45" + QString(33, QLatin1Char(' '));
    // Holidays are found by their date, whatever form the user's dates take.
    QTest::newRow("US: month first, holidays still named")
        << QLocale(QLocale::English, QLocale::UnitedStates)
        << "Mercredi    5/1/24:Fête travail" + QString(31, QLatin1Char(' '))
        << "Mercredi    5/8/24:Victoire45" + QString(33, QLatin1Char(' '));
  }
  void sheetWritesDatesInTheUsersPattern() {
    QFETCH(QLocale, locale);
    QFETCH(QString, firstMay);
    QFETCH(QString, eighthMay);

    Environment environment = frenchEnvironment(QDate(2024, 5, 15));
    // Must be set before the window is built, since the window renders its first sheet from this
    // environment during construction.
    environment.locale = locale;
    const Talmana window(environment);
    const QStringList lines = sheetLines(*window.richEdit());
    // value() returns an empty string past the end, so a sheet that is too short fails the
    // comparison instead of an index check. The whole line is compared, trailing spaces included.
    QCOMPARE(lines.value(3), firstMay);
    QCOMPARE(lines.value(10), eighthMay);
  }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output is included below, after its
// definition.
DODURADA_UI_TEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
