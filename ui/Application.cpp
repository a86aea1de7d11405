#include "ui/Application.hpp"

#include <QLibraryInfo>

#include "ui/ErrorReport.hpp"
#include "ui/Fonts.hpp"

namespace dodurada {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Dodurada"));
  // Every text of the program is French, whatever the system's language: so
  // are the standard dialogs, their buttons and the system's error reasons.
  // Dates keep following the user's regional settings, which this leaves
  // alone. Without the translations installed, Qt's English texts remain.
  if (qtTexts_.load(QStringLiteral("qtbase_fr"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
  installFontSubstitutes();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  guarded(nullptr, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace dodurada
