/*
 * Presents the calendar's table view to screen readers as weekday headings followed by weeks.
 * MonthGridAccessible makes a MonthGridCell the first time a place is asked for, registers it with
 * Qt and hands out the same one afterwards. A cell keeps only its table, row and column, and goes
 * through weekRows() to find its model row, so its answers follow the month shown. Rows count the
 * shown weeks from 0, with -1 for the headings.
 */
#include "ui/widgets/MonthGridAccessible.hpp"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include "ui/widgets/MonthGrid.hpp"

namespace dodurada {

namespace {
// The grid's model keeps the weekday names in its first row.
constexpr int kHeaderModelRow = 0;
}  // namespace

// One cell of the grid, found by its place among the shown rows; it reads
// the model at each question, so a month change needs no new cells.
class MonthGridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  MonthGridCell(const MonthGridAccessible* table, int row, int column)
      : table_(table), row_(row), column_(column) {}

  // A cell outlives the month it was made in: when fewer weeks are shown, a cell of the last row
  // finds no index and reports itself invalid.
  bool isValid() const override { return table_->isValid() && index().isValid(); }
  QObject* object() const override { return nullptr; }
  QAccessibleInterface* parent() const override { return const_cast<MonthGridAccessible*>(table_); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name && kind != QAccessible::Description) return {};
    if (isHeader()) {
      return kind == QAccessible::Name ? index().data(Qt::DisplayRole).toString() : QString();
    }
    const int day = dayNumber();
    // The number alone does not tell its month. Past this check it belongs to the month shown, so
    // the date built below is the cell's own.
    if (!isDayOfShownMonth()) return {};
    if (kind == QAccessible::Name) return QString::number(day);
    const auto* grid = qobject_cast<const QCalendarWidget*>(table_->view()->parentWidget());
    if (grid == nullptr) return {};
    const QDate date(grid->yearShown(), grid->monthShown(), day);
    const QString spoken = grid->locale().toString(date, QLocale::LongFormat);
    // MonthGrid has no Q_OBJECT macro, so qobject_cast could not tell it from a plain
    // QCalendarWidget, which gets the date without the marks.
    const auto* marked = dynamic_cast<const MonthGrid*>(grid);
    if (marked == nullptr) return spoken;
    QString described = spoken;
    if (marked->today() == date) described += QStringLiteral(", aujourd'hui");
    if (const QString holiday = marked->holidayOn(date); !holiday.isEmpty()) {
      described += QStringLiteral(", ") + holiday;
    }
    if (marked->holdsNotes(date)) described += QStringLiteral(", avec des notes");
    if (marked->holdsConflicts(date)) described += QStringLiteral(", avec des notes en conflit");
    return described;
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    const QTableView* view = table_->view();
    const QRect place = view->visualRect(index());
    return QRect(view->viewport()->mapToGlobal(place.topLeft()), place.size());
  }

  QAccessible::Role role() const override {
    return isHeader() ? QAccessible::ColumnHeader : QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    const QTableView* view = table_->view();
    if (isHeader() || !isDayOfShownMonth()) {
      state.readOnly = true;
      return state;
    }
    state.selectable = true;
    state.focusable = true;
    state.selected = isSelected();
    state.focused = view->hasFocus() && view->currentIndex() == index();
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Headings get no cell interface, so tableCellInterface() is null on them.
    if (type == QAccessible::TableCellInterface && !isHeader()) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
  }

  bool isSelected() const override {
    const QItemSelectionModel* selection = table_->view()->selectionModel();
    return isDayOfShownMonth() && selection != nullptr && selection->isSelected(index());
  }
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    // The first children are the headings, so the child at this column's number is its heading.
    return {table_->child(column_)};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return const_cast<MonthGridAccessible*>(table_); }

 private:
  bool isHeader() const { return row_ < 0; }

  QModelIndex index() const {
    const QAbstractItemModel* model = table_->view()->model();
    if (isHeader()) return model->index(kHeaderModelRow, column_);
    const QList<int> rows = table_->weekRows();
    if (row_ >= rows.size()) return {};
    return model->index(rows[row_], column_);
  }

  int dayNumber() const { return index().data(Qt::DisplayRole).toInt(); }

  // The grid shows six weeks: the month's first week may start with the end
  // of the month before, its last weeks hold the start of the next one.
  bool isDayOfShownMonth() const {
    const int day = dayNumber();
    // A weekday name or an invalid index converts to 0, so headings and rows no longer shown stop
    // here.
    if (day <= 0) return false;
    const QList<int> rows = table_->weekRows();
    const int lastWeeks = 2;
    const int modelRow = rows.value(row_, -1);
    const int firstWeekRow = kHeaderModelRow + 1;
    const int lastModelRow = table_->view()->model()->rowCount() - 1;
    // Model rows 1 and 2 hold at most day 14 of the shown month, so a number above 20 there is
    // left from the month before.
    if (modelRow <= firstWeekRow + 1 && day > 20) return false;
    // With seven model rows these are rows 5 and 6. A 28-day February starting in the second
    // column puts 28, then 1 to 6, in row 5 and 7 to 13 in row 6: only 28 is kept.
    if (modelRow > lastModelRow - lastWeeks && day < 15) return false;
    return true;
  }

  const MonthGridAccessible* table_;
  int row_;
  int column_;
};

MonthGridAccessible::MonthGridAccessible(QTableView* view)
    : QAccessibleWidget(view, QAccessible::Table) {}

MonthGridAccessible::~MonthGridAccessible() {
  // Cells have no QObject whose end would remove them from Qt's registry, and each keeps a bare
  // pointer to this table, so they are deleted with it.
  for (MonthGridCell* cell : std::as_const(cells_)) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
  }
}

QTableView* MonthGridAccessible::view() const { return static_cast<QTableView*>(widget()); }

// Maps shown weeks to model rows. When MonthGrid hides row 1, the list is 2, 3, 4, 5, 6 and week 0
// is model row 2. It is built at each call because the hidden row changes with the month.
QList<int> MonthGridAccessible::weekRows() const {
  QList<int> rows;
  const QTableView* table = view();
  for (int row = kHeaderModelRow + 1; row < table->model()->rowCount(); ++row) {
    if (!table->isRowHidden(row)) rows.append(row);
  }
  return rows;
}

QAccessibleInterface* MonthGridAccessible::cell(int row, int column) const {
  if (column < 0 || column >= columnCount() || row < -1 || row >= rowCount()) return nullptr;
  // The key is also the child number. With seven columns, week 0 and column 2 give 9, and child(9)
  // comes back to 9 / 7 - 1 = 0 and 9 % 7 = 2. indexOfChild() relies on this, so both formulas
  // must change together.
  const int key = (row + 1) * columnCount() + column;
  MonthGridCell*& made = cells_[key];
  if (made == nullptr) {
    made = new MonthGridCell(this, row, column);
    QAccessible::registerAccessibleInterface(made);
  }
  return made;
}

void* MonthGridAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

// Children: the weekday names, then the weeks, row by row.
int MonthGridAccessible::childCount() const { return (rowCount() + 1) * columnCount(); }

QAccessibleInterface* MonthGridAccessible::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return cell(index / columnCount() - 1, index % columnCount());
}

int MonthGridAccessible::indexOfChild(const QAccessibleInterface* child) const {
  for (auto made = cells_.cbegin(); made != cells_.cend(); ++made) {
    if (made.value() == child) return made.key();
  }
  return -1;
}

QAccessibleInterface* MonthGridAccessible::childAt(int x, int y) const {
  const QPoint inView = view()->viewport()->mapFromGlobal(QPoint(x, y));
  const QModelIndex index = view()->indexAt(inView);
  if (!index.isValid()) return nullptr;
  if (index.row() == kHeaderModelRow) return cell(-1, index.column());
  // The view answers with a model row, which has to become a shown week: with row 1 hidden, model
  // row 3 is week 1.
  return cell(static_cast<int>(weekRows().indexOf(index.row())), index.column());
}

QAccessibleInterface* MonthGridAccessible::cellAt(int row, int column) const {
  return row < 0 ? nullptr : cell(row, column);
}
QAccessibleInterface* MonthGridAccessible::caption() const { return nullptr; }
QAccessibleInterface* MonthGridAccessible::summary() const { return nullptr; }
QString MonthGridAccessible::columnDescription(int column) const {
  return cell(-1, column) != nullptr ? cell(-1, column)->text(QAccessible::Name) : QString();
}
QString MonthGridAccessible::rowDescription(int) const { return {}; }
int MonthGridAccessible::columnCount() const { return view()->model()->columnCount(); }
// Changes with the month: six weeks, or five when one is hidden, which makes 49 or 42 children
// over seven columns.
int MonthGridAccessible::rowCount() const { return static_cast<int>(weekRows().size()); }

QList<QAccessibleInterface*> MonthGridAccessible::selectedCells() const {
  QList<QAccessibleInterface*> selected;
  for (int row = 0; row < rowCount(); ++row) {
    for (int column = 0; column < columnCount(); ++column) {
      QAccessibleInterface* day = cell(row, column);
      // Rows from 0 hold no headings, so the cell interface is there; isSelected() leaves out the
      // days of neighbouring months.
      if (day->tableCellInterface()->isSelected()) selected.append(day);
    }
  }
  return selected;
}
int MonthGridAccessible::selectedCellCount() const {
  return static_cast<int>(selectedCells().size());
}
// The grid selects single days, never whole rows or columns.
int MonthGridAccessible::selectedColumnCount() const { return 0; }
int MonthGridAccessible::selectedRowCount() const { return 0; }
QList<int> MonthGridAccessible::selectedColumns() const { return {}; }
QList<int> MonthGridAccessible::selectedRows() const { return {}; }
bool MonthGridAccessible::isColumnSelected(int) const { return false; }
bool MonthGridAccessible::isRowSelected(int) const { return false; }
bool MonthGridAccessible::selectRow(int) { return false; }
bool MonthGridAccessible::selectColumn(int) { return false; }
bool MonthGridAccessible::unselectRow(int) { return false; }
bool MonthGridAccessible::unselectColumn(int) { return false; }
// The cells keep their places and nothing read from the model, so a model change leaves nothing to
// update.
void MonthGridAccessible::modelChange(QAccessibleTableModelChangeEvent*) {}

}  // namespace dodurada
