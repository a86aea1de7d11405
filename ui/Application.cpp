#include "ui/Application.hpp"

#include "ui/ErrorReport.hpp"
#include "ui/Fonts.hpp"

namespace dodurada {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Dodurada"));
  installFontSubstitutes();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  guarded(nullptr, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace dodurada
