#pragma once
// What a screen reader finds in the month grid: a table whose header row
// names the weekdays and whose cells are the displayed month's days. The
// cells of the neighbouring months, drawn blank, are blank to the reader too:
// no name, not selectable, never read as a day.

#include <QAccessibleWidget>
#include <QHash>

class QTableView;

namespace dodurada {

class MonthGridCell;

class MonthGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  // `view` is the grid's table of days.
  explicit MonthGridAccessible(QTableView* view);
  ~MonthGridAccessible() override;

  void* interface_cast(QAccessible::InterfaceType type) override;
  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int x, int y) const override;

  QAccessibleInterface* cellAt(int row, int column) const override;
  QAccessibleInterface* caption() const override;
  QAccessibleInterface* summary() const override;
  QString columnDescription(int column) const override;
  QString rowDescription(int row) const override;
  int columnCount() const override;
  int rowCount() const override;
  int selectedCellCount() const override;
  int selectedColumnCount() const override;
  int selectedRowCount() const override;
  QList<QAccessibleInterface*> selectedCells() const override;
  QList<int> selectedColumns() const override;
  QList<int> selectedRows() const override;
  bool isColumnSelected(int column) const override;
  bool isRowSelected(int row) const override;
  bool selectRow(int row) override;
  bool selectColumn(int column) override;
  bool unselectRow(int row) override;
  bool unselectColumn(int column) override;
  void modelChange(QAccessibleTableModelChangeEvent* event) override;

  QTableView* view() const;
  // The model rows of the weeks shown (a hidden leading week is left out).
  QList<int> weekRows() const;

 private:
  // Row -1 stands for the header row of weekday names.
  QAccessibleInterface* cell(int row, int column) const;

  mutable QHash<int, MonthGridCell*> cells_;
};

}  // namespace dodurada
