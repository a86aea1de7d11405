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
  // The environment names the plain C/POSIX locale for dates (LC_ALL,
  // LC_TIME or LANG), whatever language the texts are in.
  bool plainDates = false;
  // Where the user's choices are kept; empty: nowhere (they are the defaults).
  QString preferencesFile = {};
  // Where the window's captions, as fitted, are kept between starts
  // (CaptionFits); empty: nowhere (they are fitted at every start).
  QString captionFitsFile = {};

  static Environment fromSystem();

  // The user's short-date pattern, as the almanac's date texts expect it.
  // The C/POSIX locale has no real pattern of its own: day/month/year is used.
  // The program asks for French texts (LANGUAGE), which makes the system
  // locale speak French: the environment's own date locale decides instead.
  std::string shortDatePattern() const;
};

}  // namespace dodurada
