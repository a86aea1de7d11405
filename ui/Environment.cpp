/*
 * Takes the date, locale and program folder from the system in one go, and derives the short-date
 * pattern from whichever locale the value holds.
 */
#include "ui/Environment.hpp"

#include <QCoreApplication>

#include "core/date_text.hpp"

namespace dodurada {

Environment Environment::fromSystem() {
  // applicationDirPath() needs the application object to exist already.
  return Environment{QDate::currentDate(), QLocale::system(),
                     QCoreApplication::applicationDirPath() + QLatin1Char('/')};
}

std::string Environment::shortDatePattern() const {
  if (locale.language() == QLocale::C || locale.name() == QLatin1String("C")) {
    return std::string(kDefaultShortDatePattern);
  }
  return locale.dateFormat(QLocale::ShortFormat).toStdString();
}

}  // namespace dodurada
