/*
 * Builds two modal dialogs, one for all the preferences and one for the Swiss region alone, and
 * writes into the caller's Preferences only once the user has confirmed. The combo boxes carry the
 * stored code or number as item data beside the French text, so what is read back depends neither
 * on the wording nor on the order of the rows. The region list and the buttons come from helpers
 * that both dialogs use.
 */
#include "ui/dialogs/PreferencesDialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <string_view>
#include <utility>
#include <vector>

#include "calendar/SchoolHolidays.hpp"
#include "core/day_extras.hpp"
#include "core/holidays.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/Preferences.hpp"

namespace dodurada {

namespace {

// The length is passed along because a string_view need not end in a zero byte.
QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The regions whose code starts with `codes` (all of them for none), `chosen` current.
QComboBox* regionBox(QDialog& dialog, const QString& chosen, std::string_view codes) {
  auto* region = new QComboBox(&dialog);
  region->setObjectName(QStringLiteral("Region"));
  for (const HolidayRegion& each : holidayRegions()) {
    // Every code starts with an empty prefix, so {} lets all regions through, while "ch" keeps the
    // codes that begin with it.
    if (each.code.starts_with(codes)) region->addItem(fromUtf8(each.name), fromUtf8(each.code));
  }
  // findData() gives -1 for a code not in the list; the first region is then shown instead of an
  // empty box.
  region->setCurrentIndex(std::max(0, region->findData(chosen)));
  return region;
}

// The buttons only end the dialog with its result; reading the widgets is left to the caller,
// after runModal().
QDialogButtonBox* okCancel(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

bool askPreferences(QWidget* parent, Preferences& preferences) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("Preferences"));
  dialog.setWindowTitle(QStringLiteral("Préférences"));

  QComboBox* region = regionBox(dialog, preferences.region, {});

  // A box an extra, from the extras' table: "weekNumbers" is "WeekNumbers".
  std::vector<std::pair<const DayExtra*, QCheckBox*>> extras;
  // One loop serves all extras: `chosen` points to the member of dayLines that the box shows, and
  // the same pointer writes it back at the end. An entry added to the table gets its box without a
  // change here.
  for (const DayExtra& extra : dayExtras()) {
    auto* box = new QCheckBox(fromUtf8(extra.label), &dialog);
    QString name = fromUtf8(extra.key);
    // Needs a key that is not empty, as it changes the first character in place.
    name[0] = name[0].toUpper();
    box->setObjectName(name);
    box->setChecked(preferences.dayLines.*extra.chosen);
    // The pair keeps the address of the table's entry, so dayExtras() must give entries that
    // outlive this loop.
    extras.emplace_back(&extra, box);
  }

  auto* firstDay = new QComboBox(&dialog);
  firstDay->setObjectName(QStringLiteral("FirstDayOfWeek"));
  firstDay->addItem(QStringLiteral("dimanche"), static_cast<int>(Qt::Sunday));
  firstDay->addItem(QStringLiteral("lundi"), static_cast<int>(Qt::Monday));
  // Row 1 is "lundi". Any stored day but Monday shows as "dimanche", and OK then stores Sunday.
  firstDay->setCurrentIndex(preferences.firstDayOfWeek == Qt::Monday ? 1 : 0);

  auto* schoolZone = new QComboBox(&dialog);
  schoolZone->setObjectName(QStringLiteral("SchoolZone"));
  schoolZone->addItem(QStringLiteral("aucunes"), QString());
  for (const SchoolZone& zone : schoolZones()) schoolZone->addItem(zone.name, zone.code);
  // A zone code not in the list falls back to row 0, "aucunes".
  schoolZone->setCurrentIndex(std::max(0, schoolZone->findData(preferences.schoolZone)));
  // The tooltip gives one date for the whole list, that of zone "fr-a", whichever zone is
  // selected.
  const QDate schoolEnd = schoolDataEnd(QStringLiteral("fr-a"));
  schoolZone->setToolTip(
      QStringLiteral(
          "Le premier jour des vacances et la reprise des cours sur la feuille, les jours "
          "de vacances grisés dans la grille. Dates connues jusqu’au %1 ; au-delà, "
          "ajoutez le calendrier .ics de votre zone publié par le ministère avec "
          "« Calendriers… ».")
          .arg(QLocale(QLocale::French).toString(schoolEnd, QStringLiteral("d MMMM yyyy"))));

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Jours &fériés :"), region);
  for (const auto& [extra, box] : extras) form->addRow(box);
  form->addRow(QStringLiteral("La semaine &commence le :"), firstDay);
  form->addRow(QStringLiteral("&Vacances scolaires :"), schoolZone);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(okCancel(dialog));

  // Leaves before the first write, so after Annuler `preferences` is as it was.
  if (runModal(dialog) != QDialog::Accepted) return false;
  preferences.region = region->currentData().toString();
  for (const auto& [extra, box] : extras) preferences.dayLines.*extra->chosen = box->isChecked();
  preferences.schoolZone = schoolZone->currentData().toString();
  // Undoes the cast to int made when the rows were added.
  preferences.firstDayOfWeek = static_cast<Qt::DayOfWeek>(firstDay->currentData().toInt());
  return true;
}

void askSwissRegion(QWidget* parent, Preferences& preferences) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SwissRegion"));
  dialog.setWindowTitle(QStringLiteral("Jours fériés"));
  auto* question =
      new QLabel(QStringLiteral("Les jours fériés de quel canton la feuille doit-elle nommer ? "
                                "Vous pourrez en changer dans « Préférences… »."),
                 &dialog);
  question->setWordWrap(true);
  // If the current region is not among the "ch" codes, the first of them is preselected, and a
  // plain OK stores it.
  QComboBox* region = regionBox(dialog, preferences.region, "ch");
  question->setBuddy(region);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(question);
  layout->addWidget(region);
  layout->addWidget(okCancel(dialog));
  // The region is the only member changed here.
  if (runModal(dialog) == QDialog::Accepted) preferences.region = region->currentData().toString();
}

}  // namespace dodurada
