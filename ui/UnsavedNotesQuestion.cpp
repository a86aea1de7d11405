#include "ui/UnsavedNotesQuestion.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <string_view>

#include "core/french_names.hpp"
#include "ui/ModalRunner.hpp"

namespace dodurada {

UnsavedNotesAnswer askAboutUnsavedNotes(QWidget* parent, int month, int year) {
  const std::string_view name = frenchMonthName(static_cast<unsigned>(month));
  const QString monthName =
      QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())).toLower();
  QMessageBox box(
      QMessageBox::Question, QStringLiteral("Dodurada"),
      QStringLiteral("Les notes de %1 %2 n'ont pas été enregistrées.").arg(monthName).arg(year),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setObjectName(QLatin1String(kUnsavedNotesQuestion));
  box.setInformativeText(QStringLiteral("Voulez-vous les enregistrer ?"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("&Enregistrer"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("&Ne pas enregistrer"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annuler"));
  box.setDefaultButton(QMessageBox::Save);
  // Escape and the box's close button both answer Annuler.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (runModal(box)) {
    case QMessageBox::Save:
      return UnsavedNotesAnswer::Save;
    case QMessageBox::Discard:
      return UnsavedNotesAnswer::Discard;
    default:
      return UnsavedNotesAnswer::Cancel;
  }
}

}  // namespace dodurada
