/*
 * Sets a printer's margins and orientation, then paints each month through one begin/end pair, in
 * the layout chosen for the whole run. A grid or fitted sheet asks for its single page before
 * drawing, while a flowing sheet asks for its pages through a callback.
 */
#include "ui/printing/MonthPages.hpp"

#include <QMarginsF>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>

#include "ui/printing/CalendarGrid.hpp"
#include "ui/printing/SheetLayout.hpp"
#include "ui/printing/SheetPrinter.hpp"

namespace dodurada {

void preparePrinter(QPrinter& printer, const PrintChoices& choices) {
  printer.setFullPage(false);
  if (choices.layout == PrintLayout::Grid) printer.setPageOrientation(QPageLayout::Landscape);
  QPageLayout page = printer.pageLayout();
  // Millimetres must be set before the minimum margins are read, as they are compared with a
  // constant in millimetres: a minimum of 4.2 gives 10, one of 12.7 stays 12.7.
  page.setUnits(QPageLayout::Millimeter);
  const QMarginsF least = page.minimumMargins();
  const auto atLeast = [](qreal margin) { return std::max(margin, kPrintMarginMillimetres); };
  page.setMargins(QMarginsF(atLeast(least.left()), atLeast(least.top()), atLeast(least.right()),
                            atLeast(least.bottom())));
  printer.setPageLayout(page);
}

void paintMonths(QPrinter& printer, const QList<PrintedMonth>& months,
                 const PrintChoices& choices) {
  PrintPainter painter(printer);
  painter.begin();
  for (const PrintedMonth& month : months) {
    switch (choices.layout) {
      case PrintLayout::Grid:
        painter.nextPage();
        // Only the size of the page rectangle is used: with full page off, the painter's origin is
        // already the corner inside the margins.
        drawCalendarGrid(painter.painter(),
                         QRectF(QPointF(0, 0), printer.pageRect(QPrinter::DevicePixel).size()),
                         month, choices.writingLines);
        break;
      case PrintLayout::Sheet: {
        SheetOnPaper sheet(*month.sheet);
        if (choices.fitToPage) {
          painter.nextPage();
          sheet.drawFitted(painter.painter(), printer, month.textColour);
        } else {
          sheet.drawFlowing(painter.painter(), printer, month.textColour,
                            [&] { painter.nextPage(); });
        }
        break;
      }
    }
  }
  painter.end();
}

}  // namespace dodurada
