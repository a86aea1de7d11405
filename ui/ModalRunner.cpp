#include "ui/ModalRunner.hpp"

#include <QDialog>
#include <QMessageBox>
#include <utility>

#include "ui/desktop/TitleRoom.hpp"

namespace dodurada {
namespace {
ModalRunner& currentRunner() {
  static ModalRunner runner = [](QDialog& dialog) { return dialog.exec(); };
  return runner;
}
int& openCount() {
  static int count = 0;
  return count;
}
}  // namespace

int runModal(QDialog& dialog) {
  // Every message box of the program passes here, so every one shows its
  // title whole under a window manager.
  if (auto* box = qobject_cast<QMessageBox*>(&dialog)) makeRoomForTitle(*box);
  ++openCount();
  struct Closed {
    ~Closed() { --openCount(); }
  } closed;
  return currentRunner()(dialog);
}

int openModals() { return openCount(); }

ModalRunner setModalRunner(ModalRunner runner) {
  return std::exchange(currentRunner(), std::move(runner));
}

}  // namespace dodurada
