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
      "la copie sera gardée dans « Anciennes versions »."));
  box.button(QMessageBox::Apply)->setText(QStringLiteral("Ré&unir"));
  box.button(QMessageBox::Ignore)->setText(QStringLiteral("Plus &tard"));
  box.setDefaultButton(QMessageBox::Apply);
  box.setEscapeButton(QMessageBox::Ignore);
  return runModal(box) == QMessageBox::Apply ? ConflictCopyAnswer::Join : ConflictCopyAnswer::Later;
}

}  // namespace dodurada
