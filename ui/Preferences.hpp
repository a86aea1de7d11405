#pragma once
// The user's choices, remembered across starts in
// $XDG_CONFIG_HOME/Dodurada/Dodurada.conf (QSettings' INI format, the keys at
// its top level). A missing, unreadable or invalid value is today's default,
// without a word.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace dodurada {

struct Preferences {
  QString region = QStringLiteral("fr");  // a holiday region's code
  bool weekNumbers = false;
  bool moonPhases = false;
  Qt::DayOfWeek firstDayOfWeek = Qt::Sunday;  // Sunday or Monday
  QColor colour = Qt::black;
  QFont font;  // the sheet's; the program's default until one is chosen
  bool fontSet = false;
  // The window's size and place, as saveGeometry gives it: the program's
  // start and end keep it (main.cpp); it is only carried through here.
  QByteArray geometry;
  // The calendars of the "Calendriers" folder that do not show, by name.
  QStringList hiddenCalendars;
  // The school holidays shown: a zone's code ("fr-c"), empty for none.
  QString schoolZone;

  friend bool operator==(const Preferences&, const Preferences&) = default;
};

// The choices kept in `file`; the defaults where it has none, or an invalid one.
Preferences readPreferences(const QString& file, const QFont& defaultFont);
// Writes every choice to `file`; false when it could not be written.
bool writePreferences(const QString& file, const Preferences& preferences);

}  // namespace dodurada
