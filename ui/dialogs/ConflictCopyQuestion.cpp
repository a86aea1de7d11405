/*
 * Asks in a message box what to do with a conflict copy and turns the button pressed into an
 * answer; acting on the copy is left to the caller.
 */
#include "ui/dialogs/ConflictCopyQuestion.hpp"

#include <QMessageBox>
#include <QPushButton>

#include "ui/ModalRunner.hpp"
#include "ui/MonthNames.hpp"

namespace dodurada {

ConflictCopyAnswer askAboutConflictCopy(QWidget* parent, int month, int year,
                                        const QString& copyName) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Dodurada"),
                  QStringLiteral("Une copie en conflit %1 a été trouvée : « %2 ».")
                      .arg(ofMonth(month, year), copyName),
                  QMessageBox::Apply | QMessageBox::Ignore, parent);
  box.setObjectName(QLatin1String(kConflictCopyQuestion));
  box.setInformativeText(QStringLiteral(
      "Elle contient des notes que le fichier du mois n'a pas. Réunir les ajoute à la feuille ; "
      "la copie sera gardée dans « Anciennes versions ». Ignorer cette copie la range dans "
      "« Anciennes versions » sans la réunir : « Versions précédentes… » la rend."));
  box.button(QMessageBox::Apply)->setText(QStringLiteral("Ré&unir"));
  // Mind the names: the standard Ignore button is "Plus tard" and gives Later, while the button
  // added below gives ConflictCopyAnswer::Ignore.
  box.button(QMessageBox::Ignore)->setText(QStringLiteral("Plus &tard"));
  QPushButton* ignore =
      box.addButton(QStringLiteral("I&gnorer cette copie"), QMessageBox::DestructiveRole);
  ignore->setObjectName(QStringLiteral("ignoreCopy"));
  box.setDefaultButton(QMessageBox::Apply);
  box.setEscapeButton(QMessageBox::Ignore);
  const int answer = runModal(box);
  if (answer == QMessageBox::Apply) return ConflictCopyAnswer::Join;
  // An added button has no standard value to compare with, so it is known by its pointer. Whatever
  // is neither it nor Apply, Escape included, counts as Later.
  return box.clickedButton() == ignore ? ConflictCopyAnswer::Ignore : ConflictCopyAnswer::Later;
}

}  // namespace dodurada
