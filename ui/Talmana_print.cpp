// Printing the sheet: the view's whole content, as shown, on the current
// printer, or into a PDF file the user places.

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <stdexcept>

#include "ui/ModalRunner.hpp"
#include "ui/Talmana.hpp"
#include "ui/printing/PdfExport.hpp"
#include "ui/printing/SheetPrinter.hpp"

namespace dodurada {
namespace {

// With no printer the sheet can still leave as a PDF, to be printed
// elsewhere: the error box offers it. True when the user takes it.
bool pdfInstead(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), message,
                  QMessageBox::Save | QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("noPrinter"));
  box.button(QMessageBox::Save)->setText(QStringLiteral("E&xporter en PDF…"));
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  return runModal(box) == QMessageBox::Save;
}

// The user's documents folder, or the home folder where there is none.
QString documentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

}  // namespace

// Lines without a colour of their own show in the view's default colour,
// which the view keeps in its palette.
void Talmana::pourimprimerClick() {
  try {
    printOnDefaultPrinter(*RichEdit1->document(), RichEdit1->palette().color(QPalette::Text));
  } catch (const NoPrinterError& error) {
    if (pdfInstead(this, QString::fromUtf8(error.what()))) exporterpdfClick();
  }
}

void Talmana::exporterpdfClick() {
  const QString name =
      QStringLiteral("Dodurada_%1_%2.pdf").arg(monthPosition()).arg(yearPosition());
  QFileDialog dialog(this, QStringLiteral("Exporter en PDF"));
  dialog.setObjectName(QStringLiteral("pdfExportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("Documents PDF (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.setDirectory(documentsFolder());
  dialog.selectFile(QDir(documentsFolder()).filePath(name));
  if (runModal(dialog) != QDialog::Accepted) return;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return;
  const QString warning = exportPdf(*RichEdit1->document(), chosen.front(), environment_.locale,
                                    RichEdit1->palette().color(QPalette::Text));
  // Exported, but perhaps not yet for good: the user hears it.
  if (!warning.isEmpty()) throw std::runtime_error(warning.toStdString());
}

}  // namespace dodurada
