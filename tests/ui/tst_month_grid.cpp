// Today in the month grid: a frame of its own, seen whether or not the day
// is selected, and "aujourd'hui" in the day's description for a screen
// reader; neither on any other day, nor in a month that does not hold today.

#include <QAccessible>
#include <QCalendarWidget>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/widgets/MonthGrid.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

struct DayCell {
  QString description;
  QRect place;  // in the table view's viewport
  bool selected = false;
};

// The shown month's days as a screen reader finds them, by day number.
QHash<int, DayCell> daysOf(QTableView& days) {
  QHash<int, DayCell> found;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&days);
  QAccessibleTableInterface* cells = table != nullptr ? table->tableInterface() : nullptr;
  if (cells == nullptr) return found;
  for (int row = 0; row < cells->rowCount(); ++row) {
    for (int column = 0; column < cells->columnCount(); ++column) {
      QAccessibleInterface* cell = cells->cellAt(row, column);
      const QString name = cell != nullptr ? cell->text(QAccessible::Name) : QString();
      if (name.isEmpty()) continue;
      const QRect global = cell->rect();
      found.insert(name.toInt(),
                   {cell->text(QAccessible::Description),
                    QRect(days.viewport()->mapFromGlobal(global.topLeft()), global.size()),
                    cell->state().selected != 0});
    }
  }
  return found;
}

// Whether the cell's edges are drawn in today's frame colour.
bool framed(const QImage& picture, const QRect& cell) {
  const QPoint middle = cell.center();
  for (const QPoint edge : {QPoint(cell.left(), middle.y()), QPoint(cell.right(), middle.y()),
                            QPoint(middle.x(), cell.top()), QPoint(middle.x(), cell.bottom())}) {
    if (picture.pixelColor(edge) != MonthGrid::kTodayFrame) return false;
  }
  return true;
}

}  // namespace

class MonthGridTest : public QObject {
  Q_OBJECT

 private slots:
  void todayIsMarked_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("shownMonth");  // the month bar's position
    QTest::addColumn<int>("selectedDay");
    QTest::addColumn<int>("markedDay");  // 0: no day is today
    QTest::newRow("today in the month, not selected") << QDate(2024, 5, 15) << 5 << 1 << 15;
    QTest::newRow("today in the month, selected") << QDate(2024, 5, 15) << 5 << 15 << 15;
    QTest::newRow("today the 1st, selected by the rendering") << QDate(2024, 6, 1) << 6 << 1 << 1;
    QTest::newRow("today the last day of the month") << QDate(2024, 2, 29) << 2 << 1 << 29;
    QTest::newRow("today in the month before") << QDate(2024, 5, 15) << 6 << 1 << 0;
    QTest::newRow("today in the month after, same day") << QDate(2024, 5, 15) << 4 << 15 << 0;
  }
  void todayIsMarked() {
    QFETCH(QDate, today);
    QFETCH(int, shownMonth);
    QFETCH(int, selectedDay);
    QFETCH(int, markedDay);

    const auto window = makeWindow(today);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(shownMonth);
    auto* grid = window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
    QCOMPARE(grid->monthShown(), shownMonth);
    grid->setSelectedDate(QDate(today.year(), shownMonth, selectedDay));
    auto* days = grid->findChild<QTableView*>();
    QVERIFY(days != nullptr);
    QCoreApplication::processEvents();

    const QHash<int, DayCell> cells = daysOf(*days);
    QCOMPARE(cells.size(), QDate(today.year(), shownMonth, 1).daysInMonth());
    const QImage picture = days->viewport()->grab().toImage();
    const QLocale french(QLocale::French, QLocale::France);
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell) {
      const int day = cell.key();
      const QString spoken =
          french.toString(QDate(today.year(), shownMonth, day), QLocale::LongFormat);
      const bool isToday = day == markedDay;
      // A holiday's name may follow the date.
      QVERIFY2(cell->description.startsWith(spoken), qPrintable(cell->description));
      QCOMPARE(cell->description.contains(QStringLiteral(", aujourd'hui")), isToday);
      QVERIFY2(framed(picture, cell->place) == isToday, qPrintable(QString::number(day)));
      QCOMPARE(cell->selected, day == selectedDay);
    }
    if (markedDay != 0 && markedDay == selectedDay) {
      // The selection still fills the marked cell inside its frame.
      const QRect place = cells.value(markedDay).place;
      const QColor inside = picture.pixelColor(place.center() + QPoint(0, place.height() / 3));
      QVERIFY(inside == days->palette().color(QPalette::Active, QPalette::Highlight) ||
              inside == days->palette().color(QPalette::Inactive, QPalette::Highlight));
    }
  }

  // The grid draws its days itself, faster than the calendar does: each day
  // must look exactly as the calendar's own drawing of it.
  void daysLookAsTheCalendarDrawsThem_data() {
    QTest::addColumn<QDate>("selected");
    QTest::addColumn<bool>("active");  // the window is the active one
    QTest::newRow("a Wednesday selected") << QDate(2024, 5, 1) << true;
    QTest::newRow("a Sunday selected") << QDate(2024, 5, 12) << true;
    QTest::newRow("a Saturday selected") << QDate(2024, 5, 25) << true;
    QTest::newRow("the window in the background") << QDate(2024, 5, 15) << false;
  }
  void daysLookAsTheCalendarDrawsThem() {
    QFETCH(QDate, selected);
    QFETCH(bool, active);
    QWidget window;
    window.resize(700, 220);
    MonthGrid grid(&window);
    QCalendarWidget plain(&window);
    for (QCalendarWidget* calendar : {static_cast<QCalendarWidget*>(&grid), &plain}) {
      calendar->resize(338, 183);
      calendar->setLocale(QLocale(QLocale::French, QLocale::France));
      calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
      calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
      calendar->setNavigationBarVisible(false);
      calendar->setFirstDayOfWeek(Qt::Sunday);
      calendar->setSelectedDate(selected);
    }
    plain.move(350, 0);
    grid.startWeeksOn(Qt::Sunday);
    grid.setToday(QDate(2000, 1, 1));
    // The focus elsewhere: a calendar with the focus marks its current day.
    QLineEdit elsewhere(&window);
    elsewhere.move(0, 190);
    QWidget other;
    window.show();
    if (active) {
      window.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&window));
      elsewhere.setFocus();
    } else {
      other.show();
      other.activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    auto* days = grid.findChild<QTableView*>();
    auto* plainDays = plain.findChild<QTableView*>();
    const QImage drawn = days->viewport()->grab().toImage();
    const QImage expected = plainDays->viewport()->grab().toImage();
    const QHash<int, DayCell> cells = daysOf(*days);
    QCOMPARE(cells.size(), 31);
    for (auto cell = cells.cbegin(); cell != cells.cend(); ++cell) {
      QCOMPARE(drawn.copy(cell->place), expected.copy(cell->place));
    }
  }

  // The grid keeps its days' numbers laid out between drawings: drawn once,
  // then in another font or a narrower cell, it must look as a grid drawn
  // only in the new one.
  void keptNumbersFollowFontAndWidth_data() {
    QTest::addColumn<int>("pointsMore");
    QTest::addColumn<int>("width");
    QTest::newRow("unchanged") << 0 << 338;
    QTest::newRow("a larger font") << 3 << 338;
    QTest::newRow("narrower cells") << 0 << 280;
    QTest::newRow("both") << 3 << 300;
  }
  void keptNumbersFollowFontAndWidth() {
    QFETCH(int, pointsMore);
    QFETCH(int, width);
    QWidget window;
    window.resize(700, 220);
    MonthGrid drawnBefore(&window);
    MonthGrid fresh(&window);
    for (MonthGrid* grid : {&drawnBefore, &fresh}) {
      grid->resize(338, 183);
      grid->setNavigationBarVisible(false);
      grid->setSelectedDate(QDate(2024, 5, 1));
      grid->setToday(QDate(2000, 1, 1));
    }
    fresh.move(350, 0);
    fresh.hide();
    // The focus elsewhere: a calendar with the focus marks its current day.
    QLineEdit elsewhere(&window);
    elsewhere.move(0, 190);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    elsewhere.setFocus();
    auto* before = drawnBefore.findChild<QTableView*>();
    before->viewport()->grab();
    for (MonthGrid* grid : {&drawnBefore, &fresh}) {
      QFont font = grid->font();
      font.setPointSize(font.pointSize() + pointsMore);
      grid->setFont(font);
      grid->resize(width, 183);
    }
    fresh.show();
    QCOMPARE(before->viewport()->grab().toImage(),
             fresh.findChild<QTableView*>()->viewport()->grab().toImage());
  }
};

DODURADA_UI_TEST_MAIN(MonthGridTest)
#include "tst_month_grid.moc"
