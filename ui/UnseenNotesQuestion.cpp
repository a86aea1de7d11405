/*
 * Warns that a month file holds notes the sheet lacks and reduces the reply to a yes or no; the
 * file itself is not touched here, so replacing it is left to the caller.
 */
#include "ui/UnseenNotesQuestion.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"

namespace dodurada {

bool mayReplaceUnseenNotes(QWidget* parent, int month, int year) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Dodurada"),
                  QStringLiteral("Le fichier %1 contient des notes que cette feuille "
                                 "n'affiche pas.")
                      .arg(ofMonth(month, year)),
                  QMessageBox::Yes | QMessageBox::Cancel, parent);
  box.setObjectName(QLatin1String(kUnseenNotesQuestion));
  box.setInformativeText(QStringLiteral(
      "Elles ont été enregistrées plus tôt, par une autre copie de Dodurada ou par un autre "
      "programme. Pour les voir, choisissez Annuler puis « Lire le mois courant ». Si vous "
      "remplacez le fichier, l'ancien est gardé dans « Anciennes versions »."));
  // The button reads Remplacer but is still Yes to the code, and the test at the end depends on
  // that.
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Remplacer"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annuler"));
  // Keeping the file is the safe answer: Enter, Escape and the close button.
  box.setDefaultButton(QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
  // Only Yes permits the replacement: Escape, for example, comes back as Cancel, which differs
  // from Yes and gives false.
  return runModal(box) == QMessageBox::Yes;
}

}  // namespace dodurada
