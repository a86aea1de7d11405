#pragma once
// The user's choices, remembered across starts in
// $XDG_CONFIG_HOME/Dodurada/Dodurada.conf (QSettings' INI format, the keys at
// its top level). A missing, unreadable or invalid value is today's default,
// without a word; the region's and the week's first day's defaults come
// from the user's locale.
//
// The day lines' extras are the entries of the extras' table
// (core/day_extras.hpp): each one's key here, its box in "Préférences…" and
// the sheet's form all come from its entry, off by default.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "core/sheet_form.hpp"

namespace dodurada {

struct Preferences {
  QString region = QStringLiteral("fr");  // a holiday region's code
  // The extras chosen: the fields the extras' table names (the rest of the
  // form is the window's).
  SheetForm dayLines;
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

// The first start's choices in `locale`: the region of its territory
// (France for any other), Monday first where its territory starts weeks on
// Monday, save in France, where the sheet has always started on Sunday.
Preferences firstPreferences(const QLocale& locale);

// The choices kept in `file`; `firstPreferences(locale)`'s where it has none,
// or an invalid one, or there is no such file.
Preferences readPreferences(const QString& file, const QFont& defaultFont, const QLocale& locale);

// The extras' choices of `preferences` in `form`, the rest of it kept.
void chooseDayLines(const Preferences& preferences, SheetForm& form);
// Writes every choice to `file`; false when it could not be written.
bool writePreferences(const QString& file, const Preferences& preferences);

}  // namespace dodurada
