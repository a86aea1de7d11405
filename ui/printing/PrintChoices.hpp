#pragma once
// What the user chose to print besides the printer: which months, whether
// each month is fitted to its page, and the sheet or the wall grid. The
// choices are remembered from one print to the next in the program's
// settings file, under [print].

#include <QDate>
#include <QList>
#include <QString>

class QSettings;

namespace dodurada {

enum class PrintLayout {
  Sheet,  // "Feuille": the sheet as on screen
  Grid,   // "Grille": the month as a wall calendar, weeks in rows
};

struct PrintChoices {
  // Only the month the sheet shows, or every month from `from` to `to`
  // (first days of months, `from` not after `to`).
  bool thisMonth = true;
  QDate from;
  QDate to;
  // Scaled to fill one page inside the margins, or at the chosen size over
  // as many pages as it takes.
  bool fitToPage = true;
  PrintLayout layout = PrintLayout::Sheet;

  friend bool operator==(const PrintChoices&, const PrintChoices&) = default;
};

// The margin on every side of a page printed with these choices.
inline constexpr double kPrintMarginMillimetres = 10.0;
// A range never spans more months than this: five years of wall calendars.
inline constexpr int kMostPrintedMonths = 60;

// The months the choices print, first days, in order; `shown` is the first
// day of the month the sheet shows.
QList<QDate> printedMonths(const PrintChoices& choices, QDate shown);

// The job title: "Dodurada", or "Dodurada – juin 2026" for one month.
QString printJobTitle(const QList<QDate>& months);

// The settings file all of the program's choices live in:
// $XDG_CONFIG_HOME/Dodurada/Dodurada.conf.
QSettings programSettings();
// The remembered choices; the defaults where nothing (or nothing readable)
// was kept. `shown` fills a range never chosen.
PrintChoices rememberedPrintChoices(QDate shown);
void rememberPrintChoices(const PrintChoices& choices);

}  // namespace dodurada
