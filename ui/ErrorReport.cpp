/*
 * Shows the error box through runModal, so the call returns when the runner does and a replaced
 * runner can answer it.
 */
#include "ui/ErrorReport.hpp"

#include <QApplication>
#include <QMessageBox>

#include "ui/ModalRunner.hpp"

namespace dodurada {

void reportError(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message, QMessageBox::Ok,
                  parent);
  box.setObjectName(QStringLiteral("errorReport"));
  runModal(box);
}

}  // namespace dodurada
