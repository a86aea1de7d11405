#include "ui/ModalRunner.hpp"

#include <QDialog>
#include <utility>

namespace dodurada {
namespace {
ModalRunner& currentRunner() {
  static ModalRunner runner = [](QDialog& dialog) { return dialog.exec(); };
  return runner;
}
}  // namespace

int runModal(QDialog& dialog) { return currentRunner()(dialog); }

ModalRunner setModalRunner(ModalRunner runner) {
  return std::exchange(currentRunner(), std::move(runner));
}

}  // namespace dodurada
