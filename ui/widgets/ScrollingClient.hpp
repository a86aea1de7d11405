#pragma once
// The main window's client area in a scroll area. Its controls sit at places
// the window works out from the room the area has (ClientLayout): whenever
// that room changes, the window places them again and says how small the
// client may get; below that, the area scrolls so that every control stays
// reachable. Where the client fits, nothing shows of the area: no frame, no
// scroll bar, the same background.

#include <QScrollArea>
#include <functional>

namespace dodurada {

class ScrollingClient : public QScrollArea {
  Q_OBJECT

 public:
  // Takes `client`, whose children are placed by `place`, given the room
  // the area has without scroll bars.
  ScrollingClient(QWidget* client, std::function<void(QSize)> place, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::function<void(QSize)> place_;
};

}  // namespace dodurada
