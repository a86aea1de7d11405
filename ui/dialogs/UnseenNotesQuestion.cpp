/*
 * Warns, before a save, that the month file holds notes the sheet lacks, and turns the button
 * pressed into join, replace or keep. The file itself is not touched here: the caller carries out
 * the answer.
 */
#include "ui/dialogs/UnseenNotesQuestion.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"

namespace dodurada {

UnseenNotesAnswer askAboutUnseenNotes(QWidget* parent, int month, int year,
                                      const QDateTime& changed) {
  // The standard buttons serve as identifiers for the switch below: Apply is Réunir, Yes is
  // Remplacer, Cancel is Annuler. Their own labels are replaced further down, which needs them to
  // be in the box already.
  QMessageBox box(QMessageBox::Warning, QStringLiteral("Dodurada"),
                  QStringLiteral("Le fichier %1 contient des notes que cette feuille "
                                 "n'affiche pas.")
                      .arg(ofMonth(month, year)),
                  QMessageBox::Apply | QMessageBox::Yes | QMessageBox::Cancel, parent);
  box.setObjectName(QLatin1String(kUnseenNotesQuestion));
  // Which side the other notes come from, when the file says it.
  const QString when = changed.isValid()
                           ? QStringLiteral("Il a été modifié sur le disque le %1 à %2. ")
                                 .arg(changed.toString(QStringLiteral("dd/MM/yyyy")),
                                      changed.toString(QStringLiteral("HH:mm")))
                           : QString();
  // `when` ends with a space so that it joins the next sentence. With an invalid date it is empty
  // and the text simply starts at "Elles ont été enregistrées".
  box.setInformativeText(
      when +
      QStringLiteral(
          "Elles ont été enregistrées plus tôt, par une autre copie de Dodurada ou par un autre "
          "programme. Pour les voir, choisissez Annuler puis « Lire le mois courant ». Si vous "
          "remplacez le fichier, l'ancien est gardé dans « Anciennes versions ». Réunir "
          "enregistre les notes des deux : celles du fichier, puis celles de cette feuille."));
  box.button(QMessageBox::Apply)->setText(QStringLiteral("Ré&unir"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Remplacer"));
  box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Annuler"));
  // Joining loses nothing of either side: Enter. Keeping the file as it is
  // stays the answer of Escape and the close button.
  box.setDefaultButton(QMessageBox::Apply);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (runModal(box)) {
    case QMessageBox::Apply:
      return UnseenNotesAnswer::Join;
    case QMessageBox::Yes:
      return UnseenNotesAnswer::Replace;
    // Cancel and any unexpected result keep the file, so replacing it takes an explicit Yes.
    default:
      return UnseenNotesAnswer::Keep;
  }
}

}  // namespace dodurada
