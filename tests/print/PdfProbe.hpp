#pragma once
// Reads a printed PDF back with poppler's command-line tools: page count,
// text, the boxes of the words, and a rendering of a page.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>

namespace dodurada::test {

struct PdfWord {
  QString text;
  QRectF box;  // in points, origin at the page's top left corner
};

// The words of one text line, left to right.
struct PdfLine {
  QList<PdfWord> words;
  QString text() const;  // the words joined by single spaces
  QRectF box() const;
};

struct PdfPage {
  QSizeF size;  // in points
  QList<PdfLine> lines;
};

// Each function returns nothing and sets *error when a tool fails.
std::optional<int> pdfPageCount(const QString& pdf, QString* error);
std::optional<QString> pdfLayoutText(const QString& pdf, QString* error);
std::optional<QList<PdfPage>> pdfPages(const QString& pdf, QString* error);
// The layout text of each page, in order.
std::optional<QStringList> pdfPageTexts(const QString& pdf, QString* error);
// The document's title, as the PDF's information holds it.
std::optional<QString> pdfTitle(const QString& pdf, QString* error);
// Ink inside `points` (in points) of a page rendered at `dpi`: paper-white
// pixels are no ink; any other pixel counts for the colour whose
// white-to-colour ramp it lies closest to, `red` or `mainColour`, so
// anti-aliased edges count with their colour.
struct InkCount {
  int red = 0;
  int main = 0;
};
InkCount countInk(const QImage& page, int dpi, const QColor& red, const QRectF& points,
                  const QColor& mainColour);

// Page numbers start at 1.
std::optional<QImage> renderPdfPage(const QString& pdf, int page, int dpi, QString* error);

}  // namespace dodurada::test
