#include "ui/printing/SheetLayout.hpp"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <stdexcept>

#include "core/month_sheet.hpp"

namespace dodurada {
namespace {

// The view's fonts are sized in pixels at 96 dots per inch; laying the copy
// out at that resolution and scaling it onto the printer keeps the view's
// line breaks and gives each font its size on paper (15 px -> 11.25 pt).
constexpr int kLayoutDpi = 96;
// Well above the layout's 1/64 pixel grid, well below any line's height.
constexpr qreal kEdgeTolerance = 0.1;
// Halvings of the search for the width that lets a sheet grow most: the
// last one moves the width by about a character at most.
constexpr int kWidthSearchSteps = 8;

// A paint device that stands for the 96-dpi surface the copy is laid out on.
QImage layoutSurface() {
  QImage surface(1, 1, QImage::Format_RGB32);
  const int dotsPerMetre = qRound(kLayoutDpi / 0.0254);
  surface.setDotsPerMeterX(dotsPerMetre);
  surface.setDotsPerMeterY(dotsPerMetre);
  return surface;
}

QPointF printerScale(const QPrinter& printer) {
  return {printer.logicalDpiX() / qreal{kLayoutDpi}, printer.logicalDpiY() / qreal{kLayoutDpi}};
}

QRectF pageRectangle(const QPrinter& printer) {
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  if (!page.isValid()) {
    throw std::runtime_error("L'impression a échoué : la page de l'imprimante est vide.");
  }
  return page;
}

}  // namespace

SheetOnPaper::SheetOnPaper(const QTextDocument& document)
    : surface_(layoutSurface()), copy_(document.clone()) {
  // A copy, so the view keeps its own layout; the copy gets no margin of its
  // own (QTextDocument::print would add 2 cm).
  copy_->setDefaultFont(document.defaultFont());
  // On paper the trailing spaces of the sheet's lines take their room, so
  // each day's underlined rule is printed.
  QTextOption option = document.defaultTextOption();
  option.setFlags(option.flags() | QTextOption::IncludeTrailingSpaces);
  copy_->setDefaultTextOption(option);
  copy_->setDocumentMargin(0);
  copy_->documentLayout()->setPaintDevice(&surface_);
}

SheetOnPaper::~SheetOnPaper() = default;

void SheetOnPaper::drawFlowing(QPainter& painter, const QPrinter& printer,
                               const QColor& defaultTextColour,
                               const std::function<void()>& nextPage) {
  const QRectF pageRect = pageRectangle(printer);
  const QPointF scale = printerScale(printer);
  const QSizeF page(pageRect.width() / scale.x(), pageRect.height() / scale.y());
  copy_->setPageSize(page);
  const int pageCount = copy_->pageCount();

  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, defaultTextColour);
  for (int index = 0; index < pageCount; ++index) {
    nextPage();
    const QRectF view(QPointF(0, index * page.height()), page);
    painter.save();
    painter.scale(scale.x(), scale.y());
    painter.translate(0, -view.top());
    painter.setClipRect(view);
    // The layout draws every line that touches the clip, edges included; a
    // line that starts exactly at the page's bottom belongs to the next page
    // only, or the page would also hold it as hidden, clipped-off text.
    context.clip = view.adjusted(0, kEdgeTolerance, 0, -kEdgeTolerance);
    copy_->documentLayout()->draw(&painter, context);
    painter.restore();
  }
}

QRectF SheetOnPaper::drawFitted(QPainter& painter, const QPrinter& printer,
                                const QColor& defaultTextColour) {
  const QRectF pageRect = pageRectangle(printer);
  const QPointF dpiScale = printerScale(printer);
  const QSizeF page(pageRect.width() / dpiScale.x(), pageRect.height() / dpiScale.y());

  // The narrowest width: the sheet's own rule line. The widest: every line
  // on one line of its own. In between, the scale the width allows falls as
  // the width grows while the one the height allows rises: the best width is
  // where they meet.
  const qreal ruleWidth = QFontMetricsF(copy_->defaultFont(), &surface_)
                              .horizontalAdvance(QString(int{kRuleLength}, QLatin1Char(' ')));
  copy_->setTextWidth(-1);
  qreal narrow = std::max<qreal>(1, ruleWidth);
  qreal wide = std::max(narrow, copy_->idealWidth());
  const auto scaleAt = [&](qreal width) {
    copy_->setTextWidth(width);
    const QSizeF size = copy_->documentLayout()->documentSize();
    return std::min(page.width() / std::max<qreal>(1, size.width()),
                    page.height() / std::max<qreal>(1, size.height()));
  };
  for (int step = 0; step < kWidthSearchSteps && wide - narrow > 1; ++step) {
    const qreal middle = (narrow + wide) / 2;
    copy_->setTextWidth(middle);
    const QSizeF size = copy_->documentLayout()->documentSize();
    // Wider than the height allows: the width is the page's limit, so a
    // narrower one lets the sheet grow.
    if (page.width() / size.width() < page.height() / size.height()) {
      wide = middle;
    } else {
      narrow = middle;
    }
  }
  const qreal width = scaleAt(wide) >= scaleAt(narrow) ? wide : narrow;
  const qreal scale = scaleAt(width);
  const QSizeF size = copy_->documentLayout()->documentSize();

  const qreal left = (page.width() - size.width() * scale) / 2;
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, defaultTextColour);
  painter.save();
  painter.scale(dpiScale.x(), dpiScale.y());
  painter.translate(left, 0);
  painter.scale(scale, scale);
  copy_->documentLayout()->draw(&painter, context);
  painter.restore();
  return {left * dpiScale.x(), 0, size.width() * scale * dpiScale.x(),
          size.height() * scale * dpiScale.y()};
}

}  // namespace dodurada
