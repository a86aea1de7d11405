/*
 * Gathers the date, locale and paths the program starts with into one Environment, and picks the
 * short-date pattern from it. The check of the environment variables runs once, in fromSystem();
 * shortDatePattern() later relies on its stored result.
 */
#include "ui/desktop/Environment.hpp"

#include <QCoreApplication>
#include <QStandardPaths>

#include "core/date_text.hpp"

namespace dodurada {

namespace {

// The locale the environment names for dates, as the C library reads it.
bool datesInPlainLocale() {
  // The first variable that is not empty decides, so LC_ALL=C wins over LANG=fr_FR.UTF-8. C.UTF-8
  // counts as plain through its "C." prefix.
  QString name;
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    name = qEnvironmentVariable(variable);
    if (!name.isEmpty()) break;
  }
  return name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX") ||
         name.startsWith(QLatin1String("C."));
}

}  // namespace

Environment Environment::fromSystem() {
  // On Linux $XDG_DATA_HOME/Dodurada, by default ~/.local/share/Dodurada.
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  // An empty path must stay empty, since that means there is no such folder; a slash added to it
  // would name the root.
  if (!data.isEmpty()) data += QLatin1Char('/');
  // $XDG_CACHE_HOME/Dodurada, by default ~/.cache/Dodurada.
  QString fits = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
  if (!fits.isEmpty()) fits += QStringLiteral("/caption-fits");
  return Environment{QDate::currentDate(), QLocale::system(),
                     QCoreApplication::applicationDirPath() + QLatin1Char('/'), data,
                     datesInPlainLocale(),
                     // $XDG_CONFIG_HOME/Dodurada/Dodurada.conf, by default under ~/.config.
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/Dodurada/Dodurada.conf"),
                     fits};
}

std::string Environment::shortDatePattern() const {
  if (plainDates || locale.language() == QLocale::C || locale.name() == QLatin1String("C")) {
    return std::string(kDefaultShortDatePattern);
  }
  return locale.dateFormat(QLocale::ShortFormat).toStdString();
}

}  // namespace dodurada
