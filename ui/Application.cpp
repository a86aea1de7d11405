#include "ui/Application.hpp"

#include <QLibraryInfo>
#include <array>
#include <clocale>
#include <cstring>

#include "ui/ErrorReport.hpp"
#include "ui/Fonts.hpp"

namespace dodurada {

namespace {

bool isPlainC(const char* locale) {
  return locale == nullptr || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0;
}

// The categories LC_ALL stands for, but LC_MESSAGES.
constexpr std::array kOtherCategories{
    "LC_CTYPE", "LC_NUMERIC", "LC_TIME",      "LC_COLLATE",     "LC_MONETARY",       "LC_PAPER",
    "LC_NAME",  "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION",
};

// The messages in C.UTF-8, said by the environment: QApplication sets the
// locale again from it, and must find the same. LC_ALL would override
// LC_MESSAGES, so its value goes to each of the other categories instead.
void messagesInCUtf8() {
  const QByteArray all = qgetenv("LC_ALL");
  if (!all.isEmpty()) {
    for (const char* category : kOtherCategories) qputenv(category, all);
    qunsetenv("LC_ALL");
  }
  qputenv("LC_MESSAGES", "C.UTF-8");
}

}  // namespace

void Application::prepareProcess() {
  // The locale the environment names, as QApplication sets it; done here
  // first, its own call then changes nothing.
  std::setlocale(LC_ALL, "");
  // The reasons the C library gives for a failed file operation, which Qt
  // passes on when it has no text of its own ("N'est pas un dossier"), come
  // from the C library's catalogues: these follow LANGUAGE, except under the
  // plain C locale, which C.UTF-8 then stands in for.
  if (isPlainC(std::setlocale(LC_MESSAGES, nullptr))) {
    messagesInCUtf8();
    std::setlocale(LC_ALL, "");
    // A locale the environment names but the system lacks fails the whole
    // call, QApplication's too, which then leaves this one.
    if (isPlainC(std::setlocale(LC_MESSAGES, nullptr))) std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  qputenv("LANGUAGE", "fr");
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
  setApplicationName(QStringLiteral("Dodurada"));
  // The desktop entry's name: Wayland compositors find the icon through it.
  setDesktopFileName(QStringLiteral("dodurada"));
  // Every text of the program is French, whatever the system's language: so
  // are the standard dialogs, their buttons and the system's error reasons.
  // Dates keep following the user's regional settings, which this leaves
  // alone. Without the translations installed, Qt's English texts remain.
  if (qtTexts_.load(QStringLiteral("qtbase_fr"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    installTranslator(&qtTexts_);
  }
  // Asked first: it answers only for the texts it knows.
  installTranslator(&missingQtTexts_);
  installFontSubstitutes();
}

QString Application::MissingQtTexts::translate(const char* context, const char* sourceText,
                                               const char* /*disambiguation*/, int /*n*/) const {
  struct Text {
    const char* context;
    const char* english;
    const char* french;
  };
  // Checked against qtbase_fr of Qt 6.4: these stay English there.
  static constexpr std::array<Text, 10> kTexts{{
      {"QPrintPropertiesDialog", "Printer Properties", "Propriétés de l'imprimante"},
      {"QPrintPropertiesDialog", "Advanced Option Conflicts", "Conflits entre options avancées"},
      {"QPrintPropertiesDialog",
       "There are conflicts in some advanced options. Do you want to fix them?",
       "Certaines options avancées sont en conflit. Voulez-vous les corriger ?"},
      {"QPrintPropertiesWidget", "Advanced", "Avancé"},
      {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
       "Certaines options sont en conflit. Veuillez les corriger."},
      {"QPageSize", "Legal", "Légal US"},
      {"QPrintSettingsOutput", "Double Sided Printing", "Impression recto verso"},
      {"QPrintSettingsOutput", "Off", "Non"},
      {"QPrintSettingsOutput", "Long side binding", "Reliure bord long"},
      {"QPrintSettingsOutput", "Short side binding", "Reliure bord court"},
  }};
  if (context == nullptr || sourceText == nullptr) return {};
  for (const Text& text : kTexts) {
    if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.english) == 0) {
      return QString::fromUtf8(text.french);
    }
  }
  return {};
}

bool Application::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  guarded(nullptr, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}

}  // namespace dodurada
