#include "ui/printing/SheetPrinter.hpp"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QTextOption>
#include <memory>
#include <stdexcept>
#include <string>

#include "ui/printing/PrintQueueStatus.hpp"

namespace dodurada {
namespace {

// The view's fonts are sized in pixels at 96 dots per inch; laying the copy
// out at that resolution and scaling it onto the printer keeps the view's
// line breaks and gives each font its size on paper (15 px -> 11.25 pt).
constexpr int kLayoutDpi = 96;
// Well above the layout's 1/64 pixel grid, well below any line's height.
constexpr qreal kEdgeTolerance = 0.1;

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

// A paint device that stands for the 96-dpi surface the copy is laid out on.
QImage layoutSurface() {
  QImage surface(1, 1, QImage::Format_RGB32);
  const int dotsPerMetre = qRound(kLayoutDpi / 0.0254);
  surface.setDotsPerMeterX(dotsPerMetre);
  surface.setDotsPerMeterY(dotsPerMetre);
  return surface;
}

}  // namespace

void printDocument(const QTextDocument& document, QPrinter& printer,
                   const QColor& defaultTextColour) {
  // The painter's origin is the corner of the page rectangle: the paper minus
  // the page layout's margins, or the whole paper on a full-page printer.
  const QRectF pageRect = printer.pageRect(QPrinter::DevicePixel);
  if (!pageRect.isValid()) fail(QStringLiteral("la page de l'imprimante est vide."));

  // A copy, so the view keeps its own layout; the copy gets the page's width
  // and height and no margin of its own (QTextDocument::print would add 2 cm).
  const std::unique_ptr<QTextDocument> copy(document.clone());
  copy->setDefaultFont(document.defaultFont());
  // On paper the trailing spaces of the sheet's lines take their room, so
  // each day's underlined rule is printed.
  QTextOption option = document.defaultTextOption();
  option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
  copy->setDefaultTextOption(option);
  copy->setDocumentMargin(0);
  QImage surface = layoutSurface();
  QAbstractTextDocumentLayout* layout = copy->documentLayout();
  layout->setPaintDevice(&surface);

  const qreal scaleX = printer.logicalDpiX() / qreal{kLayoutDpi};
  const qreal scaleY = printer.logicalDpiY() / qreal{kLayoutDpi};
  const QSizeF page(pageRect.width() / scaleX, pageRect.height() / scaleY);
  copy->setPageSize(page);
  const int pageCount = copy->pageCount();

  QPainter painter;
  if (!painter.begin(&printer)) {
    fail(QStringLiteral("l'imprimante n'accepte pas le travail."));
  }
  painter.scale(scaleX, scaleY);

  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, defaultTextColour);
  for (int index = 0; index < pageCount; ++index) {
    if (index > 0 && !printer.newPage()) {
      painter.end();
      fail(QStringLiteral("impossible de commencer la page %1.").arg(index + 1));
    }
    const QRectF view(QPointF(0, index * page.height()), page);
    painter.save();
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    // The layout draws every line that touches the clip, edges included; a
    // line that starts exactly at the page's bottom belongs to the next page
    // only, or the page would also hold it as hidden, clipped-off text.
    context.clip = view.adjusted(0, kEdgeTolerance, 0, -kEdgeTolerance);
    layout->draw(&painter, context);
    painter.restore();
  }
  // Ending the painter is what hands the job to the queue.
  if (!painter.end() || printer.printerState() == QPrinter::Error) {
    fail(QStringLiteral("l'imprimante a signalé une erreur."));
  }
  if (printer.outputFormat() == QPrinter::NativeFormat) {
    if (const std::optional<QString> refusal = lastJobRefusal()) fail(*refusal);
  }
}

void printOnDefaultPrinter(const QTextDocument& document, const QColor& defaultTextColour) {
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
}

}  // namespace dodurada
