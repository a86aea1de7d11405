// Which month is displayed, keeping the bars, the picker and the grid in
// step, and drawing the month's sheet into the view.

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontDialog>
#include <QLabel>
#include <QPalette>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <string>

#include "core/date.hpp"
#include "core/date_text.hpp"
#include "core/day_lines.hpp"
#include "core/month_sheet.hpp"
#include "core/movable_feasts.hpp"
#include "store/MonthFolders.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/FontChange.hpp"
#include "ui/Fonts.hpp"
#include "ui/MonthNames.hpp"
#include "ui/SheetDocument.hpp"
#include "ui/widgets/MonthGrid.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {
namespace {

// The year bar offers 2008 … 2058; a date outside is shown in the nearest of
// those years, so the header, the holidays and the file name agree.
QDate inOfferedYears(QDate date) {
  const int year = std::clamp(date.year(), Talmana::kFirstYear, Talmana::kLastYear);
  const QDate first(year, date.month(), 1);
  return QDate(year, date.month(), std::min(date.day(), first.daysInMonth()));
}

}  // namespace

void Talmana::FormCreate() {
  // Nothing on the first sheet is the user's yet.
  const QScopedValueRollback<bool> starting(replacing_, true);
  repertoire = environment_.programFolder;
  const QDate today = environment_.today.isValid() ? environment_.today : QDate::currentDate();
  setGridDate(inOfferedYears(today));
  ScrollBar1->setValue(gridDate().year());  // runs ScrollBar1Change when it moves
  setLabelText(Labelan, QString::number(ScrollBar1->value()));
  ScrollBar2->setValue(gridDate().month());  // runs ScrollBar2Change when it moves
  setLabelText(lesmois, QString::number(ScrollBar2->value()));
  nomdumois = frenchMonth(gridDate().month());
  lacouleur = preferences_.colour;
  watchCalendars();
  misenformClick();
  setLabelText(lafonte, fontCaption(chosenFont_));
  watchMonthFolders();
  lookForCopies();
}

// The bars and the picker have moved when their handlers run: when the user
// keeps the unsaved notes, they go back to the sheet's month.
void Talmana::ScrollBar1Change() {
  if (!maySheetGo()) {
    showSheetMonthAgain();
    return;
  }
  setGridYear(ScrollBar1->value());
  setLabelText(Labelan, QString::number(ScrollBar1->value()));
  misenformClick();
}

void Talmana::ScrollBar2Change() {
  if (!maySheetGo()) {
    showSheetMonthAgain();
    return;
  }
  setGridMonth(ScrollBar2->value());
  setLabelText(lesmois, QString::number(ScrollBar2->value()));
  nomdumois = frenchMonth(gridDate().month());
  misenformClick();
}

void Talmana::touteladate() {
  // A date of the sheet's own month replaces nothing; another is asked about
  // once, not again by the bar handlers it runs.
  const QDate picked = inOfferedYears(DateTimePicker1->date());
  const bool otherMonth =
      picked.year() != sheetMonth_.year() || picked.month() != sheetMonth_.month();
  if (otherMonth && !maySheetGo()) {
    showSheetMonthAgain();
    return;
  }
  const QScopedValueRollback<bool> confirmed(replacing_, true);
  setGridDate(picked);
  ScrollBar1->setValue(gridDate().year());   // renders when the year changes
  ScrollBar2->setValue(gridDate().month());  // renders when the month changes
  setGridDay(1);
  setPickerDate(gridDate());
}

void Talmana::showMonthWithoutDrawing(QDate date) {
  const QDate shown = inOfferedYears(date);
  sheetMonth_ = QDate(shown.year(), shown.month(), 1);
  fetesClick();
  nomdumois = frenchMonth(shown.month());
  showSheetMonthAgain();
  nameSheet();
  markDaysWithNotes();
}

void Talmana::fetesClick() {
  // In the sheet's date form, as its day lines write dates.
  const std::string pattern = environment_.shortDatePattern();
  const DaySerial easter = easterSunday(sheetYear());
  const auto feast = [&](int afterEaster) {
    return QString::fromStdString(shortDateText(addDays(easter, afterEaster), pattern));
  };
  datepaques = feast(0);
  setLabelText(Label1, datepaques);
  datepentecote = feast(49);
  setLabelText(Label2, datepentecote);
  dateascension = feast(39);
  setLabelText(Label3, dateascension);
}

MonthSheet Talmana::composeSheet(QDate first) const {
  const std::string month = nomdumois.toStdString();
  const std::string headerYear = decimalText(ScrollBar1->value());
  const SheetForm form = sheetForm();
  return composeMonthSheet(SheetRequest{
      encodeDate(static_cast<unsigned>(first.year()), static_cast<unsigned>(first.month()), 1U),
      month, headerYear, form});
}

void Talmana::misenformClick() {
  // Text typed without a colour of its own shows in the main colour.
  QPalette palette = RichEdit1->palette();
  palette.setColor(QPalette::Text, lacouleur);
  RichEdit1->setPalette(palette);

  setGridDay(1);
  const QDate first = gridDate();
  sheetMonth_ = first;
  fetesClick();
  setPickerDate(first);
  {
    // The days' marks are read once, from the whole new sheet, not at each
    // of the changes that draw it.
    const QScopedValueRollback<bool> drawing(drawingSheet_, true);
    // A month with a file shows its notes; any other starts afresh.
    if (!showMonthFile()) {
      writeSheet(*RichEdit1->document(), composeSheet(first), lacouleur);
      // A fresh sheet comes from no file: its save asks before replacing notes.
      origin_ = {};
      // A sheet just drawn holds nothing of the user's.
      RichEdit1->document()->setModified(false);
    }
  }
  markDaysWithNotes();
  showSharedDaysOfSheet();
  showCalendarLines();
  RichEdit1->moveCursor(QTextCursor::Start);
  nameSheet();
  watchSheetFile();
  offerConflictCopiesSoon();
}

bool Talmana::showMonthFile() {
  // The file "Lire le mois courant" reads: the year bar's year, as the header.
  const QString path =
      monthFileToLoad(monthFolders(), monthFileName(sheetMonth_.month(), ScrollBar1->value()));
  const QFileInfo file(path);
  if (!file.exists() && !file.isSymLink()) return false;
  const MonthFileLoad load = loadMonthFile(path, *RichEdit1->document());
  if (load) {
    origin_ = load.origin;
    RichEdit1->document()->setModified(false);
    return true;
  }
  // Said once, after the handler that drew the month has ended: a start or a
  // picked date draws a month more than once.
  const QString refusal = QStringLiteral("%1|%2|%3")
                              .arg(path, QString::number(file.size()),
                                   QString::number(file.lastModified().toMSecsSinceEpoch()));
  if (load.outcome == MonthFileLoad::Outcome::Refused && !refusalsSaid_.contains(refusal)) {
    refusalsSaid_.insert(refusal);
    QMetaObject::invokeMethod(
        this, [this, message = load.message] { reportError(this, message); }, Qt::QueuedConnection);
  }
  return false;
}

void Talmana::showSharedDaysOfSheet(bool stillShown) {
  shared_ = showSharedDays(*RichEdit1->document(), sheetMonth_, monthFolders(), sheetForm(),
                           stillShown ? &shared_ : nullptr);
}

SheetNotes Talmana::sheetNotes() const {
  return readSheetNotes(*RichEdit1->document(), sheetMonth_, sheetForm());
}

void Talmana::markDaysWithNotes() {
  markHolidays();
  noteMarks_.read(*RichEdit1->document(), sheetMonth_, sheetForm());
  showMarks();
  showConflictMarks();
}

void Talmana::sheetChanged(int position, int removed, int added) {
  if (drawingSheet_) return;
  calendarLinesSoon();
  // An edit of either text of a conflict settles it.
  showConflictMarks();
  if (noteMarks_.firstDay() != sheetMonth_) return markDaysWithNotes();
  noteMarks_.changed(*RichEdit1->document(), position, removed, added);
  showMarks();
}

void Talmana::showMarks() {
  QList<QDate> days;
  for (int day = 0; day < kSheetDays; ++day) {
    if (noteMarks_.days()[static_cast<std::size_t>(day)]) days << sheetMonth_.addDays(day);
  }
  static_cast<MonthGrid*>(Calendar1)->setDaysWithNotes(days);
}

void Talmana::markConflictDays() {
  QList<QDate> days;
  for (const ConflictPlace& place : conflictPlaces_) {
    if (place.day >= 0) days << sheetMonth_.addDays(place.day);
  }
  static_cast<MonthGrid*>(Calendar1)->setDaysWithConflicts(days);
}

void Talmana::redrawKeepingNotes(const QFont& fontBefore, const QColor& colourBefore,
                                 QAbstractUndoItem* alongside) {
  QPalette palette = RichEdit1->palette();
  palette.setColor(QPalette::Text, lacouleur);
  RichEdit1->setPalette(palette);
  QTextDocument& sheet = *RichEdit1->document();
  const SheetNotes notes = sheetNotes();
  QTextCursor edit(&sheet);
  edit.beginEditBlock();
  const QFont fontAfter = sheet.defaultFont();
  if (fontAfter != fontBefore)
    sheet.appendUndoItem(
        new FontChange(RichEdit1, fontBefore, fontAfter, [this](const QFont& font) {
          chosenFont_ = font;
          setLabelText(lafonte, fontCaption(font));
        }));
  if (alongside != nullptr) sheet.appendUndoItem(alongside);
  followSheetStyle(sheet, notes, {fontBefore, colourBefore}, {fontAfter, lacouleur});
  redrawSheet(sheet, composeSheet(sheetMonth_), lacouleur, notes);
  showCalendarLines(true);
  edit.endEditBlock();
  // A fresh sheet stays one: nothing of the user's to save.
  if (!notes.holdsNotes() && !origin_.isSet()) sheet.setModified(false);
  RichEdit1->moveCursor(QTextCursor::Start);
}

void Talmana::moissuivantClick() { showMonth(sheetMonth_.addMonths(1)); }

void Talmana::moisprecedentClick() { showMonth(sheetMonth_.addMonths(-1)); }

bool Talmana::showMonth(QDate firstDay) {
  const QDate target(firstDay.year(), firstDay.month(), 1);
  if (sheetMonth_ == target) return true;
  if (target.year() < kFirstYear || target.year() > kLastYear) return false;
  // The picker's own path: unsaved notes are asked about once.
  DateTimePicker1->setDate(target);
  return sheetMonth_ == target;
}

QDate Talmana::gridDate() const { return Calendar1->selectedDate(); }

void Talmana::setGridDate(QDate date) {
  // The grid offers the days of the displayed month only: a grey day of a
  // neighbouring month or a page key cannot change the month behind the
  // bars' back.
  const QDate first(date.year(), date.month(), 1);
  // Set again as it is, the grid would still be drawn anew and tell a screen
  // reader of every day once more.
  if (date == Calendar1->selectedDate() && Calendar1->minimumDate() == first &&
      Calendar1->yearShown() == date.year() && Calendar1->monthShown() == date.month()) {
    return;
  }
  Calendar1->setDateRange(first, first.addDays(first.daysInMonth() - 1));
  Calendar1->setSelectedDate(date);
  Calendar1->setCurrentPage(date.year(), date.month());
}

namespace {
// The same day in another month or year, or the month's last day when that
// month is shorter (31 moved to April gives 30; 29 February to a common year, 28).
QDate sameDayIn(int year, int month, int day) {
  const QDate first(year, month, 1);
  return QDate(year, month, std::min(day, first.daysInMonth()));
}
}  // namespace

void Talmana::setGridYear(int year) {
  const QDate date = gridDate();
  setGridDate(sameDayIn(year, date.month(), date.day()));
}

void Talmana::setGridMonth(int month) {
  const QDate date = gridDate();
  setGridDate(sameDayIn(date.year(), month, date.day()));
}

void Talmana::setGridDay(int day) {
  const QDate date = gridDate();
  setGridDate(sameDayIn(date.year(), date.month(), day));
}

void Talmana::setPickerDate(QDate date) {
  // The picker's change stands for the user's choice; the program's own
  // setting must not run it.
  const QSignalBlocker blocker(DateTimePicker1);
  DateTimePicker1->setDate(date);
}

void Talmana::showSheetMonthAgain() {
  {
    const QSignalBlocker blocker(ScrollBar1);
    ScrollBar1->setValue(sheetMonth_.year());
  }
  {
    const QSignalBlocker blocker(ScrollBar2);
    ScrollBar2->setValue(sheetMonth_.month());
  }
  setLabelText(Labelan, QString::number(sheetMonth_.year()));
  setLabelText(lesmois, QString::number(sheetMonth_.month()));
  // A day the user chose in the grid stays chosen when the grid never left
  // the month.
  const QDate grid = gridDate();
  if (grid.year() != sheetMonth_.year() || grid.month() != sheetMonth_.month()) {
    setGridDate(sheetMonth_);
  }
  setPickerDate(sheetMonth_);
}

}  // namespace dodurada
