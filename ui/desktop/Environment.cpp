#include "ui/desktop/Environment.hpp"

#include <QCoreApplication>
#include <QStandardPaths>

#include "core/date_text.hpp"

namespace dodurada {

Environment Environment::fromSystem() {
  // On Linux $XDG_DATA_HOME/Dodurada, by default ~/.local/share/Dodurada.
  QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (!data.isEmpty()) data += QLatin1Char('/');
  return Environment{QDate::currentDate(), QLocale::system(),
                     QCoreApplication::applicationDirPath() + QLatin1Char('/'), data};
}

std::string Environment::shortDatePattern() const {
  if (locale.language() == QLocale::C || locale.name() == QLatin1String("C")) {
    return std::string(kDefaultShortDatePattern);
  }
  return locale.dateFormat(QLocale::ShortFormat).toStdString();
}

}  // namespace dodurada
