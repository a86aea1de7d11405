#include "ui/dialogs/PreferencesDialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "calendar/SchoolHolidays.hpp"
#include "core/holidays.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/Preferences.hpp"

namespace dodurada {

bool askPreferences(QWidget* parent, Preferences& preferences) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("Preferences"));
  dialog.setWindowTitle(QStringLiteral("Préférences"));

  auto* region = new QComboBox(&dialog);
  region->setObjectName(QStringLiteral("Region"));
  for (const HolidayRegion& each : holidayRegions()) {
    region->addItem(QString::fromUtf8(each.name.data(), static_cast<qsizetype>(each.name.size())),
                    QString::fromUtf8(each.code.data(), static_cast<qsizetype>(each.code.size())));
  }
  region->setCurrentIndex(std::max(0, region->findData(preferences.region)));

  auto* weekNumbers = new QCheckBox(QStringLiteral("Numéros de semaine"), &dialog);
  weekNumbers->setObjectName(QStringLiteral("WeekNumbers"));
  weekNumbers->setChecked(preferences.weekNumbers);
  auto* moonPhases = new QCheckBox(QStringLiteral("Phases de la Lune"), &dialog);
  moonPhases->setObjectName(QStringLiteral("MoonPhases"));
  moonPhases->setChecked(preferences.moonPhases);

  auto* firstDay = new QComboBox(&dialog);
  firstDay->setObjectName(QStringLiteral("FirstDayOfWeek"));
  firstDay->addItem(QStringLiteral("dimanche"), static_cast<int>(Qt::Sunday));
  firstDay->addItem(QStringLiteral("lundi"), static_cast<int>(Qt::Monday));
  firstDay->setCurrentIndex(preferences.firstDayOfWeek == Qt::Monday ? 1 : 0);

  auto* schoolZone = new QComboBox(&dialog);
  schoolZone->setObjectName(QStringLiteral("SchoolZone"));
  schoolZone->addItem(QStringLiteral("aucunes"), QString());
  for (const SchoolZone& zone : schoolZones()) schoolZone->addItem(zone.name, zone.code);
  schoolZone->setCurrentIndex(std::max(0, schoolZone->findData(preferences.schoolZone)));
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
  form->addRow(weekNumbers);
  form->addRow(moonPhases);
  form->addRow(QStringLiteral("La semaine &commence le :"), firstDay);
  form->addRow(QStringLiteral("&Vacances scolaires :"), schoolZone);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addLayout(form);
  layout->addWidget(buttons);

  if (runModal(dialog) != QDialog::Accepted) return false;
  preferences.region = region->currentData().toString();
  preferences.schoolZone = schoolZone->currentData().toString();
  preferences.weekNumbers = weekNumbers->isChecked();
  preferences.moonPhases = moonPhases->isChecked();
  preferences.firstDayOfWeek = static_cast<Qt::DayOfWeek>(firstDay->currentData().toInt());
  return true;
}

}  // namespace dodurada
