/*
 * Builds one modal box about notes left unsaved by a stopped copy, and turns the button pressed
 * into a RecoveryAnswer for the caller to act on.
 */
#include "ui/dialogs/RecoveryQuestion.hpp"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"

namespace dodurada {

RecoveryAnswer askAboutRecoveredNotes(QWidget* parent, int month, int year,
                                      const QDateTime& stopped) {
  // Converted once, so the day and the hour shown agree: a stop at 23:30 UTC reads as 01:30 on the
  // next day where the clock is two hours ahead.
  const QDateTime local = stopped.toLocalTime();
  QMessageBox box(QMessageBox::Question, QStringLiteral("Dodurada"),
                  QStringLiteral("Des notes %1 n'avaient pas été enregistrées quand "
                                 "Dodurada s'est arrêté le %2 à %3.")
                      .arg(ofMonth(month, year), local.toString(QStringLiteral("dd/MM/yyyy")),
                           local.toString(QStringLiteral("HH:mm"))),
                  QMessageBox::Yes | QMessageBox::Ignore | QMessageBox::Discard, parent);
  box.setObjectName(QLatin1String(kRecoveryQuestion));
  box.setInformativeText(QStringLiteral("Voulez-vous les récupérer ?"));
  box.button(QMessageBox::Yes)->setText(QStringLiteral("&Récupérer"));
  box.button(QMessageBox::Ignore)->setText(QStringLiteral("&Plus tard"));
  box.button(QMessageBox::Discard)->setText(QStringLiteral("&Supprimer"));
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Ignore);
  switch (runModal(box)) {
    case QMessageBox::Yes:
      return RecoveryAnswer::Recover;
    case QMessageBox::Discard:
      return RecoveryAnswer::Delete;
    // Ignore lands here with anything unexpected, so notes are deleted only on an explicit
    // Discard.
    default:
      return RecoveryAnswer::Later;
  }
}

}  // namespace dodurada
