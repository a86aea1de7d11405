#pragma once
// The main window's client area in a scroll area. Its controls sit at fixed
// places: on a screen smaller than the window's design they keep them, and
// the area scrolls so that every control stays reachable. Where the design
// fits, nothing shows of it: no frame, no scroll bar, the same background.

#include <QScrollArea>

namespace dodurada {

class ScrollingClient : public QScrollArea {
  Q_OBJECT

 public:
  // Takes `client`, whose children are placed by hand.
  explicit ScrollingClient(QWidget* client, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  bool measured_ = false;
};

}  // namespace dodurada
