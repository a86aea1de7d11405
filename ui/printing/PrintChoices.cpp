#include "ui/printing/PrintChoices.hpp"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <array>
#include <string_view>

#include "core/french_names.hpp"

#include "ui/printing/SheetPrinter.hpp"

namespace dodurada {
namespace {

constexpr char kGroup[] = "print";
constexpr char kMonthFormat[] = "yyyy-MM";

struct LayoutName {
  PrintLayout layout;
  const char* name;
};
constexpr std::array<LayoutName, 2> kLayoutNames{{
    {PrintLayout::Sheet, "feuille"},
    {PrintLayout::Grid, "grille"},
}};

QDate monthFrom(const QVariant& value) {
  const QDate date = QDate::fromString(value.toString(), QString::fromLatin1(kMonthFormat));
  return date.isValid() ? QDate(date.year(), date.month(), 1) : QDate();
}

}  // namespace

QList<QDate> printedMonths(const PrintChoices& choices, QDate shown) {
  const QDate first(shown.year(), shown.month(), 1);
  if (choices.thisMonth || !choices.from.isValid() || !choices.to.isValid()) return {first};
  QList<QDate> months;
  for (QDate month(choices.from.year(), choices.from.month(), 1);
       month <= choices.to && months.size() < kMostPrintedMonths; month = month.addMonths(1)) {
    months << month;
  }
  return months.isEmpty() ? QList<QDate>{first} : months;
}

QString printJobTitle(const QList<QDate>& months) {
  const QString program = QString::fromLatin1(kPrintJobTitle);
  if (months.size() != 1) return program;
  const std::string_view month = frenchMonthName(static_cast<unsigned>(months[0].month()));
  return QStringLiteral("%1 – %2 %3")
      .arg(program, QString::fromUtf8(month.data(), static_cast<qsizetype>(month.size())).toLower())
      .arg(months[0].year());
}

QSettings programSettings() {
  return QSettings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/Dodurada/Dodurada.conf"),
                   QSettings::IniFormat);
}

PrintChoices rememberedPrintChoices(QDate shown) {
  QSettings settings = programSettings();
  settings.beginGroup(QLatin1String(kGroup));
  PrintChoices choices;
  choices.thisMonth =
      settings.value(QStringLiteral("mois"), QStringLiteral("ce-mois-ci")).toString() !=
      QLatin1String("plage");
  choices.from = monthFrom(settings.value(QStringLiteral("de")));
  choices.to = monthFrom(settings.value(QStringLiteral("a")));
  if (!choices.from.isValid() || !choices.to.isValid() || choices.to < choices.from) {
    // A range never chosen, or spoilt by hand: the year of the shown month.
    choices.thisMonth = true;
    choices.from = QDate(shown.year(), 1, 1);
    choices.to = QDate(shown.year(), 12, 1);
  }
  choices.fitToPage = settings.value(QStringLiteral("ajuster"), true).toBool();
  const QString layout = settings.value(QStringLiteral("disposition")).toString();
  for (const LayoutName& known : kLayoutNames) {
    if (layout == QLatin1String(known.name)) choices.layout = known.layout;
  }
  return choices;
}

void rememberPrintChoices(const PrintChoices& choices) {
  QSettings settings = programSettings();
  settings.beginGroup(QLatin1String(kGroup));
  settings.setValue(QStringLiteral("mois"),
                    choices.thisMonth ? QStringLiteral("ce-mois-ci") : QStringLiteral("plage"));
  settings.setValue(QStringLiteral("de"), choices.from.toString(QString::fromLatin1(kMonthFormat)));
  settings.setValue(QStringLiteral("a"), choices.to.toString(QString::fromLatin1(kMonthFormat)));
  settings.setValue(QStringLiteral("ajuster"), choices.fitToPage);
  for (const LayoutName& known : kLayoutNames) {
    if (known.layout == choices.layout) {
      settings.setValue(QStringLiteral("disposition"), QLatin1String(known.name));
    }
  }
}

}  // namespace dodurada
