#pragma once
// Enter (or Return) presses the focused button, as Space does. Qt's buttons
// take Enter only inside a dialog; the main window's take it through this.

#include <QObject>

class QAbstractButton;

namespace dodurada {

class EnterPressesButton : public QObject {
 public:
  explicit EnterPressesButton(QObject* parent = nullptr);

  void watch(QAbstractButton& button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace dodurada
