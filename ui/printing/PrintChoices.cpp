/*
 * Turns the print choices into what a job needs (its months, title and paper) and keeps them in
 * the settings file between prints. Two tables tie layouts and papers to their stored names and
 * serve both reading and writing, so the two directions agree. Reading replaces what is missing or
 * unreadable with defaults; the cap on the number of months is applied only when the range is
 * expanded.
 */
#include "ui/printing/PrintChoices.hpp"

#include <QLocale>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>
#include <array>
#include <string_view>

#include "core/french_names.hpp"

#include "ui/printing/SheetPrinter.hpp"

namespace dodurada {
namespace {

// The group, the keys and the names in the tables below are what users' files already hold:
// renaming one makes the choice stored under it read as never made.
constexpr char kGroup[] = "print";
constexpr char kMonthFormat[] = "yyyy-MM";

struct LayoutName {
  PrintLayout layout;
  const char* name;
};
// A layout without a row here would not be stored, and the name written before it would stay in
// the file.
constexpr std::array<LayoutName, 2> kLayoutNames{{
    {PrintLayout::Sheet, "feuille"},
    {PrintLayout::Grid, "grille"},
}};

// The papers a PDF may take, and their names in the settings file.
// The papers a PDF may take: their names in the settings file and the
// user's.
struct PaperName {
  QPageSize::PageSizeId paper;
  const char* name;
  // Read as UTF-8 because of its accents, unlike the plain ASCII name, which is compared as
  // Latin-1.
  const char* label;
};
// The size must match the rows: a blank row would have a null name, which equals the empty text of
// a paper never stored. The rows' order is also the order choosablePapers gives.
constexpr std::array<PaperName, 5> kPaperNames{{
    {QPageSize::A4, "A4", "A4"},
    {QPageSize::Letter, "Letter", "Lettre US"},
    {QPageSize::Legal, "Legal", "Légal US"},
    {QPageSize::A5, "A5", "A5"},
    {QPageSize::A3, "A3", "A3"},
}};

// A missing key arrives as empty text, which does not parse and so gives an invalid date for the
// caller to test.
QDate monthFrom(const QVariant& value) {
  const QDate date = QDate::fromString(value.toString(), QString::fromLatin1(kMonthFormat));
  return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

}  // namespace

QList<QDate> printedMonths(const PrintChoices& choices, QDate shown) {
  const QDate first(shown.year(), shown.month(), 1);
  if (choices.thisMonth || !choices.from.isValid() || !choices.to.isValid()) return {first};
  QList<QDate> months;
  // Both ends are included: January to March 2026 gives three months. A range from January 2020 to
  // December 2026 stops at the 60th, December 2024. An end before the start leaves the list empty,
  // and the shown month is printed instead.
  for (QDate month(choices.from.year(), choices.from.month(), 1);
       month <= choices.to && months.size() < kMostPrintedMonths; month = month.addMonths(1)) {
    months << month;
  }
  return months.isEmpty() ? QList<QDate>{first} : months;
}

QString printJobTitle(const QList<QDate>& months) {
  const QString program = QString::fromLatin1(kPrintJobTitle);
  // An empty list also gets the bare program name, so months[0] below exists.
  if (months.size() != 1) return program;
  const std::string_view month = frenchMonthName(static_cast<unsigned>(months[0].month()));
  return QStringLiteral("%1 – %2 %3")
      .arg(program, QString::fromUtf8(month.data(), static_cast<qsizetype>(month.size())).toLower())
      .arg(months[0].year());
}

QList<QPair<QPageSize::PageSizeId, QString>> choosablePapers() {
  QList<QPair<QPageSize::PageSizeId, QString>> papers;
  for (const PaperName& known : kPaperNames) {
    papers.append({known.paper, QString::fromUtf8(known.label)});
  }
  return papers;
}

QPageSize::PageSizeId regionPaper(const QLocale& locale) {
  // Either test is enough. The list is needed because a territory such as Mexico measures in
  // metric yet prints on Letter, so the units alone would give it A4.
  static constexpr std::array kLetterTerritories{QLocale::UnitedStates, QLocale::Canada,
                                                 QLocale::Mexico,       QLocale::PuertoRico,
                                                 QLocale::Chile,        QLocale::Colombia,
                                                 QLocale::Venezuela,    QLocale::CostaRica,
                                                 QLocale::Guatemala,    QLocale::Panama,
                                                 QLocale::ElSalvador,   QLocale::Nicaragua,
                                                 QLocale::Honduras,     QLocale::DominicanRepublic,
                                                 QLocale::Philippines};
  const QLocale::Territory territory = locale.territory();
  const bool letter = locale.measurementSystem() == QLocale::ImperialUSSystem ||
                      std::find(kLetterTerritories.begin(), kLetterTerritories.end(), territory) !=
                          kLetterTerritories.end();
  return letter ? QPageSize::Letter : QPageSize::A4;
}

QPageSize paperOf(const PrintChoices& choices, const QLocale& locale) {
  return QPageSize(choices.paper.value_or(regionPaper(locale)));
}

void givePaper(QPrinter& printer, const PrintChoices& choices, const QLocale& locale) {
  // The format is tested first, so PDF output takes the chosen paper without a look at the
  // printer's defaults.
  if (printer.outputFormat() == QPrinter::NativeFormat &&
      QPrinterInfo(printer).defaultPageSize().isValid()) {
    return;
  }
  printer.setPageSize(paperOf(choices, locale));
}

// QSettings cannot be copied: it is returned as an unnamed temporary, built directly in the
// caller's variable. A named local returned here would not compile.
QSettings programSettings() {
  return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Dodurada/Dodurada.conf"),
                   QSettings::IniFormat);
}

PrintChoices rememberedPrintChoices(QDate shown) {
  QSettings settings = programSettings();
  settings.beginGroup(QLatin1String(kGroup));
  PrintChoices choices;
  // Anything but "plage" means the shown month only, including a missing or misspelt value.
  choices.thisMonth =
      settings.value(QStringLiteral("mois"), QStringLiteral("ce-mois-ci")).toString() !=
      QLatin1String("plage");
  choices.from = monthFrom(settings.value(QStringLiteral("de")));
  choices.to = monthFrom(settings.value(QStringLiteral("a")));
  // A stored range from 2026-03 to 2026-01 is dropped whole. With June 2026 shown, the range
  // becomes January to December 2026, but only June is printed until the user picks the range, as
  // thisMonth is forced on.
  if (!choices.from.isValid() || !choices.to.isValid() || choices.to < choices.from) {
    // A range never chosen, or spoilt by hand: the year of the shown month.
    choices.thisMonth = true;
    choices.from = QDate(shown.year(), 1, 1);
    choices.to = QDate(shown.year(), 12, 1);
  }
  choices.fitToPage = settings.value(QStringLiteral("ajuster"), true).toBool();
  choices.writingLines = settings.value(QStringLiteral("lignes"), false).toBool();
  const QString layout = settings.value(QStringLiteral("disposition")).toString();
  // An unknown or missing name matches no row, so the default layout stays; the paper below
  // likewise stays unset.
  for (const LayoutName& known : kLayoutNames) {
    if (layout == QLatin1String(known.name)) choices.layout = known.layout;
  }
  const QString paper = settings.value(QStringLiteral("papier")).toString();
  for (const PaperName& known : kPaperNames) {
    if (paper == QLatin1String(known.name)) choices.paper = known.paper;
  }
  return choices;
}

// Nothing is flushed explicitly: the QSettings destructor writes the changes when this function
// returns.
void rememberPrintChoices(const PrintChoices& choices) {
  QSettings settings = programSettings();
  settings.beginGroup(QLatin1String(kGroup));
  settings.setValue(QStringLiteral("mois"),
                    choices.thisMonth ? QStringLiteral("ce-mois-ci") : QStringLiteral("plage"));
  // Only year and month are kept, so 17 March 2026 comes back as 1 March. An invalid date is
  // stored as empty text, which is read back as invalid.
  settings.setValue(QStringLiteral("de"), choices.from.toString(QString::fromLatin1(kMonthFormat)));
  settings.setValue(QStringLiteral("a"), choices.to.toString(QString::fromLatin1(kMonthFormat)));
  settings.setValue(QStringLiteral("ajuster"), choices.fitToPage);
  settings.setValue(QStringLiteral("lignes"), choices.writingLines);
  for (const LayoutName& known : kLayoutNames) {
    if (known.layout == choices.layout) {
      settings.setValue(QStringLiteral("disposition"), QLatin1String(known.name));
    }
  }
  for (const PaperName& known : kPaperNames) {
    // An empty optional equals no row's paper, so without a choice this loop writes nothing.
    if (known.paper == choices.paper) {
      settings.setValue(QStringLiteral("papier"), QLatin1String(known.name));
    }
  }
}

}  // namespace dodurada
