#pragma once
// What the user chose to print besides the printer: which months, whether
// each month is fitted to its page, and the sheet or the wall grid. The
// choices are remembered from one print to the next in the program's
// settings file, under [print].

#include <QDate>
#include <QList>
#include <QPageSize>
#include <QPair>
#include <QString>
#include <optional>

class QLocale;
class QPrinter;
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
  // The grid's boxes ruled below their notes: "Lignes pour écrire".
  bool writingLines = false;
  // The paper chosen for a PDF, and for a printer that has no default one;
  // none chosen: the paper of the user's region.
  std::optional<QPageSize::PageSizeId> paper;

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

// The papers a PDF may be exported on, with their French names.
QList<QPair<QPageSize::PageSizeId, QString>> choosablePapers();
// The paper of a region: US Letter where people print on it (the United
// States, Canada, Mexico and their neighbours, the Philippines), A4 elsewhere.
QPageSize::PageSizeId regionPaper(const QLocale& locale);
// The paper a PDF of these choices takes: the chosen one, else the region's.
QPageSize paperOf(const PrintChoices& choices, const QLocale& locale);
// Leaves a printer's own default paper; a printer without one (a queue with
// no driver, or the print dialog's PDF file) gets paperOf(choices, locale).
void givePaper(QPrinter& printer, const PrintChoices& choices, const QLocale& locale);

// The settings file all of the program's choices live in:
// $XDG_CONFIG_HOME/Dodurada/Dodurada.conf.
QSettings programSettings();
// The remembered choices; the defaults where nothing (or nothing readable)
// was kept. `shown` fills a range never chosen. A paper is remembered only
// once chosen: choices without one leave the remembered paper as it was.
PrintChoices rememberedPrintChoices(QDate shown);
void rememberPrintChoices(const PrintChoices& choices);

}  // namespace dodurada
