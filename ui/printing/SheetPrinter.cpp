#include "ui/printing/SheetPrinter.hpp"

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <stdexcept>
#include <string>

#include "ui/printing/PrintQueueStatus.hpp"
#include "ui/printing/SheetLayout.hpp"

namespace dodurada {
namespace {

[[noreturn]] void fail(const QString& reason) {
  throw std::runtime_error(
      QStringLiteral("L'impression a échoué : %1").arg(reason).toUtf8().toStdString());
}

QPrinterInfo currentPrinter() {
  QPrinterInfo printer = QPrinterInfo::defaultPrinter();
  if (!printer.isNull()) return printer;
  // A queue system may have printers but no default: like the desktop's own
  // choice when the default disappears, take the first one.
  const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
  if (printers.isEmpty()) throw NoPrinterError("Aucune imprimante n'est installée.");
  return printers.front();
}

}  // namespace

PrintPainter::~PrintPainter() {
  if (!painter_.isActive()) return;
  printer_.abort();
  painter_.end();
}

void PrintPainter::begin() {
  if (!printer_.pageRect(QPrinter::DevicePixel).isValid()) {
    fail(QStringLiteral("la page de l'imprimante est vide."));
  }
  if (!painter_.begin(&printer_)) fail(QStringLiteral("l'imprimante n'accepte pas le travail."));
  // A preview paints the printer's pages as pictures and sends no job: the
  // print system's last answer is then about something else (a printer
  // without a PPD answers "not found" when asked for one).
  sendsJob_ = printer_.outputFormat() == QPrinter::NativeFormat &&
              painter_.paintEngine()->type() != QPaintEngine::Picture;
}

void PrintPainter::nextPage() {
  if (pages_ > 0 && !printer_.newPage()) {
    fail(QStringLiteral("impossible de commencer la page %1.").arg(pages_ + 1));
  }
  ++pages_;
}

void PrintPainter::end() {
  // Ending the painter is what hands the job to the queue.
  if (!painter_.end() || printer_.printerState() == QPrinter::Error) {
    fail(QStringLiteral("l'imprimante a signalé une erreur."));
  }
  if (sendsJob_) {
    if (const std::optional<QString> refusal = lastJobRefusal()) fail(*refusal);
  }
}

void printDocument(const QTextDocument& document, QPrinter& printer,
                   const QColor& defaultTextColour) {
  // The painter's origin is the corner of the page rectangle: the paper minus
  // the page layout's margins, or the whole paper on a full-page printer.
  SheetOnPaper sheet(document);
  PrintPainter painter(printer);
  painter.begin();
  sheet.drawFlowing(painter.painter(), printer, defaultTextColour, [&] { painter.nextPage(); });
  painter.end();
}

QString printOnDefaultPrinter(const QTextDocument& document, const QColor& defaultTextColour) {
  QPrinter printer(currentPrinter(), QPrinter::HighResolution);
  if (!printer.isValid()) fail(QStringLiteral("l'imprimante est inutilisable."));
  printer.setDocName(QString::fromLatin1(kPrintJobTitle));
  printer.setColorMode(QPrinter::Color);
  // Painting starts at the corner of the area the printer can reach, and the
  // program adds no margin inside it: the page layout's margins are the
  // printer's own minimum ones.
  printer.setFullPage(false);
  QPageLayout pageLayout = printer.pageLayout();
  pageLayout.setMargins(pageLayout.minimumMargins());
  printer.setPageLayout(pageLayout);
  printDocument(document, printer, defaultTextColour);
  return printer.printerName();
}

}  // namespace dodurada
