/*
 * Builds a three-button question about a month's unsaved notes, runs it through runModal and turns
 * the button into an answer for the caller to act on; nothing is saved or discarded here.
 */
#include "ui/UnsavedNotesQuestion.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"

namespace dodurada {

UnsavedNotesAnswer askAboutUnsavedNotes(QWidget* parent, int month, int year) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Dodurada"),
                  QStringLiteral("Les notes %1 n'ont pas été enregistrées.")
                      .arg(ofMonth(month, year)),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.setObjectName(QLatin1String(kUnsavedNotesQuestion));
  box.setInformativeText(QStringLiteral("Voulez-vous les enregistrer ?"));
  // Only the captions change: the buttons keep their standard identities, which the switch below
  // relies on.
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
    // Any result but the two above counts as Cancel, so Discard is returned only when runModal
    // reports that very button.
    default:
      return UnsavedNotesAnswer::Cancel;
  }
}

}  // namespace dodurada
