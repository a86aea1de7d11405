#pragma once
// The window's date picker: Tab leaves it at once, like every other control
// of the window, instead of walking through its day, month and year first.

#include <QDateEdit>

namespace dodurada {

class DatePicker : public QDateEdit {
 public:
  using QDateEdit::QDateEdit;

 protected:
  bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};

}  // namespace dodurada
