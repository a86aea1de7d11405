#pragma once
// What the program takes from the machine it runs on: today's date, the
// user's regional settings, the folder of the program file and the user's
// own data folder. The window receives it ready-made so tests can choose
// them all.

#include <QDate>
#include <QLocale>
#include <QString>
#include <string>

namespace dodurada {

struct Environment {
  QDate today;
  QLocale locale;
  QString programFolder;  // ends in "/"
  // Where month files go when the program's folder cannot be written; ends
  // in "/". Empty: month files stay beside the program.
  QString dataFolder = {};

  static Environment fromSystem();

  // The user's short-date pattern, as the almanac's date texts expect it.
  // The C/POSIX locale has no real pattern of its own: day/month/year is used.
  std::string shortDatePattern() const;
};

}  // namespace dodurada
