#include "ui/Application.hpp"

#include <QLibraryInfo>
#include <clocale>
#include <cstring>

#include "ui/ErrorReport.hpp"
#include "ui/Fonts.hpp"
#include "ui/TerminateRequest.hpp"

namespace dodurada {

namespace {

// The reasons the C library gives for a failed file operation, which Qt
// passes on when it has no text of its own ("N'est pas un dossier"), come
// from the C library's catalogues: these follow LANGUAGE, except under the
// plain C locale, which C.UTF-8 then stands in for.
void frenchSystemReasons() {
  const char* messages = std::setlocale(LC_MESSAGES, nullptr);
  if (messages == nullptr || std::strcmp(messages, "C") == 0 ||
      std::strcmp(messages, "POSIX") == 0) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  qputenv("LANGUAGE", "fr");
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Dodurada"));
  // The desktop entry's name: Wayland compositors find the icon through it.
  setDesktopFileName(QStringLiteral("dodurada"));
  closeWindowsOnTerminate(this);
  // Every text of the program is French, whatever the system's language: so
  // are the standard dialogs, their buttons and the system's error reasons.
  // Dates keep following the user's regional settings, which this leaves
  // alone. Without the translations installed, Qt's English texts remain.
  if (qtTexts_.load(QStringLiteral("qtbase_fr"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
  frenchSystemReasons();
  installFontSubstitutes();
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  guarded(nullptr, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace dodurada
