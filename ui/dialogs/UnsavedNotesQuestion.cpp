/*
 * Asks in one modal box what to do with a sheet's unsaved notes and maps the button pressed to an
 * answer. Nothing is saved or dropped here; that is left to the caller.
 */
#include "ui/dialogs/UnsavedNotesQuestion.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"

namespace dodurada {

UnsavedNotesAnswer askAboutUnsavedNotes(QWidget* parent, int month, int year, bool offerJoin) {
  QMessageBox box(
      QMessageBox::Question, QStringLiteral("Dodurada"),
      QStringLiteral("Les notes %1 n'ont pas été enregistrées.").arg(ofMonth(month, year)),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setObjectName(QLatin1String(kUnsavedNotesQuestion));
  box.setInformativeText(QStringLiteral("Voulez-vous les enregistrer ?"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("&Enregistrer"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("&Ne pas enregistrer"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annuler"));
  box.setDefaultButton(QMessageBox::Save);
  if (offerJoin) {
    // The file's notes and these together: nothing of either is lost.
    box.addButton(QMessageBox::Apply);
    // Labelled inside the condition because button() returns null for a standard button the box
    // does not have.
    box.button(QMessageBox::Apply)->setText(QStringLiteral("Ré&unir"));
  }
  // Escape and the box's close button both answer Annuler.
  box.setEscapeButton(QMessageBox::Cancel);
  switch (runModal(box)) {
    case QMessageBox::Save:
      return UnsavedNotesAnswer::Save;
    case QMessageBox::Discard:
      return UnsavedNotesAnswer::Discard;
    case QMessageBox::Apply:
      // Apply is in the box only when `offerJoin` added it. If it came back without that, the
      // answer falls to Cancel, never to a join the caller did not offer.
      return offerJoin ? UnsavedNotesAnswer::Join : UnsavedNotesAnswer::Cancel;
    default:
      return UnsavedNotesAnswer::Cancel;
  }
}

}  // namespace dodurada
