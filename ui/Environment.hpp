#pragma once
// What the program takes from the machine it runs on: today's date, the
// user's regional settings and the folder of the program file. The window
// receives it ready-made so tests can choose all three.

#include <QDate>
#include <QLocale>
#include <QString>
#include <string>

namespace dodurada {

struct Environment {
  QDate today;
  QLocale locale;
  QString programFolder;  // ends in "/"

  static Environment fromSystem();

  // The user's short-date pattern, as the almanac's date texts expect it.
  // The C/POSIX locale has no real pattern of its own: day/month/year is used.
  std::string shortDatePattern() const;
};

}  // namespace dodurada
