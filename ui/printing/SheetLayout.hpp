#pragma once
// A sheet's document laid out for paper: a copy laid out at the view's 96
// dots per inch, so lines break as in the view, then drawn on the printer's
// pages at each font's size, or scaled to fill one page.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <functional>
#include <memory>

class QPainter;
class QPrinter;
class QTextDocument;

namespace dodurada {

class SheetOnPaper {
 public:
  explicit SheetOnPaper(const QTextDocument& document);
  ~SheetOnPaper();
  SheetOnPaper(const SheetOnPaper&) = delete;
  SheetOnPaper& operator=(const SheetOnPaper&) = delete;

  // Over the printer's page rectangle at the fonts' own sizes, page after
  // page; `nextPage` is called before every page, the first included.
  void drawFlowing(QPainter& painter, const QPrinter& printer, const QColor& defaultTextColour,
                   const std::function<void()>& nextPage);
  // On the current page, as large as it fits in the page rectangle, whole:
  // the lines are laid out at the width that lets the sheet grow most (long
  // notes wrap rather than shrink everything), and centred across the page.
  // Returns the sheet's rectangle in the printer's device pixels, from the
  // page rectangle's corner.
  QRectF drawFitted(QPainter& painter, const QPrinter& printer, const QColor& defaultTextColour);

 private:
  QImage surface_;
  std::unique_ptr<QTextDocument> copy_;
};

}  // namespace dodurada
