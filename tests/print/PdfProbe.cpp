/*
 * Inspects PDF files by running the Poppler command-line tools and parsing what they print or
 * write. The PDF readers go through runTool and return nullopt with a message in *error when a
 * tool fails, so error must point to a string. pdfPages groups positioned words into lines, and
 * renderPdfPage gives an image whose colours countInk can then tally.
 */
#include "PdfProbe.hpp"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace dodurada::test {
namespace {

// Returns the tool's standard output, or nullopt if it could not start, ran over 60 s, crashed or
// gave a nonzero exit code.
std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments,
                                  QString* error) {
  QProcess process;
  process.start(program, arguments);
  // Bounded, so a stuck tool fails the test instead of hanging it.
  if (!process.waitForFinished(60'000)) {
    process.kill();
    // Waits for the killed process to end, so that it is not still running when QProcess is
    // destroyed.
    process.waitForFinished();
    *error = QStringLiteral("%1 did not finish: %2").arg(program, process.errorString());
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    *error = QStringLiteral("%1 %2 failed: %3")
                 .arg(program, arguments.join(QLatin1Char(' ')),
                      QString::fromLocal8Bit(process.readAllStandardError()));
    return std::nullopt;
  }
  return process.readAllStandardOutput();
}

qreal attribute(const QRegularExpressionMatch& match, const QString& name) {
  return match.captured(name).toDouble();
}

// Distance from a pixel to the line between white and the given colour. Smoothed glyph edges mix
// ink with paper and so lie along that line. Pixel (255, 128, 128) is at distance 0 from red's
// line but about 104 from black's, so it counts as red though it is pale. The colour must not be
// white, which would divide by zero.
double distanceToRamp(QRgb pixel, const QColor& colour) {
  const double v[3] = {qRed(pixel) - 255.0, qGreen(pixel) - 255.0, qBlue(pixel) - 255.0};
  const double d[3] = {colour.red() - 255.0, colour.green() - 255.0, colour.blue() - 255.0};
  const double t = std::clamp(
      (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 0.0,
      1.0);
  return std::hypot(v[0] - t * d[0], v[1] - t * d[1], v[2] - t * d[2]);
}

}  // namespace

// points is an area in PDF points from the page's top left, and dpi must be the one the page was
// rendered at: at 144 dpi each point covers two pixels.
InkCount countInk(const QImage& page, int dpi, const QColor& red, const QRectF& points,
                  const QColor& mainColour) {
  const double scale = dpi / 72.0;
  // Rounds outwards to whole pixels, then clips to the page so that pixel() is not asked for a
  // point outside the image. An area off the page counts nothing.
  const QRect pixels =
      QRectF(points.topLeft() * scale, points.bottomRight() * scale).toAlignedRect() & page.rect();
  InkCount count;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
      const QRgb pixel = page.pixel(x, y);
      // Skips paper and faint edges, where even the darkest channel is above 190. Pure red passes
      // because its green and blue are 0. A pixel equally near both ramps counts as main.
      if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 190) continue;
      if (distanceToRamp(pixel, red) < distanceToRamp(pixel, mainColour)) {
        ++count.red;
      } else {
        ++count.main;
      }
    }
  }
  return count;
}

QString PdfLine::text() const {
  QStringList texts;
  for (const PdfWord& word : words) texts << word.text;
  return texts.join(QLatin1Char(' '));
}

// The smallest rectangle around all the words, or a null one for a line without words.
QRectF PdfLine::box() const {
  QRectF united;
  for (const PdfWord& word : words) united = united.isNull() ? word.box : united.united(word.box);
  return united;
}

std::optional<int> pdfPageCount(const QString& pdf, QString* error) {
  const auto output = runTool(QStringLiteral("pdfinfo"), {pdf}, error);
  if (!output) return std::nullopt;
  // Multiline mode lets ^ match at the start of each output line, not only at the start of the
  // text.
  const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                 QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = pages.match(QString::fromUtf8(*output));
  if (!match.hasMatch()) {
    *error = QStringLiteral("pdfinfo gave no page count");
    return std::nullopt;
  }
  return match.captured(1).toInt();
}

std::optional<QString> pdfLayoutText(const QString& pdf, QString* error) {
  const auto output = runTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), pdf, QStringLiteral("-")}, error);
  if (!output) return std::nullopt;
  return QString::fromUtf8(*output);
}

std::optional<QStringList> pdfPageTexts(const QString& pdf, QString* error) {
  const std::optional<QString> text = pdfLayoutText(pdf, error);
  if (!text) return std::nullopt;
  // pdftotext ends every page with a form feed.
  QStringList pages = text->split(QLatin1Char('\f'));
  // Two pages "A\fB\f" split into "A", "B" and an empty piece, which is dropped. Only one piece
  // goes, so a blank last page still counts.
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

std::optional<QString> pdfTitle(const QString& pdf, QString* error) {
  const auto output = runTool(QStringLiteral("pdfinfo"), {pdf}, error);
  if (!output) return std::nullopt;
  const QRegularExpression title(QStringLiteral("^Title:\\s+(.*)$"),
                                 QRegularExpression::MultilineOption);
  // Without a Title line the match is empty and so is the result; nullopt is kept for a failed
  // tool.
  return title.match(QString::fromUtf8(*output)).captured(1).trimmed();
}

std::optional<QList<PdfPage>> pdfPages(const QString& pdf, QString* error) {
  const auto output = runTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, error);
  if (!output) return std::nullopt;
  const QString html = QString::fromUtf8(*output);
  // Matches either a page tag or a word tag in one pass, so matches come in document order and
  // each word belongs to the last page seen.
  const QRegularExpression element(QStringLiteral(
      R"re(<page width="(?<width>[\d.]+)" height="(?<height>[\d.]+)">|)re"
      R"re(<word xMin="(?<xMin>[\d.]+)" yMin="(?<yMin>[\d.]+)" xMax="(?<xMax>[\d.]+)" )re"
      R"re(yMax="(?<yMax>[\d.]+)">(?<text>[^<]*)</word>)re"));
  QList<PdfPage> pages;
  for (const QRegularExpressionMatch& match : element.globalMatch(html)) {
    // The width group is filled only by the page alternative, which tells the two kinds of match
    // apart.
    if (match.capturedLength(QStringLiteral("width")) > 0) {
      pages.append(PdfPage{
          {attribute(match, QStringLiteral("width")), attribute(match, QStringLiteral("height"))},
          {}});
      continue;
    }
    if (pages.isEmpty()) continue;
    // Going through fromHtml decodes entities, so "&amp;" in the output becomes "&" in the word.
    const PdfWord word{
        QTextDocumentFragment::fromHtml(match.captured(QStringLiteral("text"))).toPlainText(),
        QRectF(QPointF(attribute(match, QStringLiteral("xMin")),
                       attribute(match, QStringLiteral("yMin"))),
               QPointF(attribute(match, QStringLiteral("xMax")),
                       attribute(match, QStringLiteral("yMax"))))};
    // The new word's bottom edge is compared with that of the last word added: 100.2 and 100.6
    // share a line, 100.2 and 114 do not.
    QList<PdfLine>& lines = pages.back().lines;
    // Words come in reading order; a word on the same baseline continues the line.
    if (!lines.isEmpty() &&
        std::abs(lines.back().words.back().box.bottom() - word.box.bottom()) < 1.0) {
      lines.back().words.append(word);
    } else {
      lines.append(PdfLine{{word}});
    }
  }
  return pages;
}

// Pages count from 1. The image is loaded into memory before the temporary folder is removed on
// return.
std::optional<QImage> renderPdfPage(const QString& pdf, int page, int dpi, QString* error) {
  QTemporaryDir folder;
  const QString prefix = folder.filePath(QStringLiteral("page"));
  const QString number = QString::number(page);
  // The same number for -f and -l picks one page, and -singlefile keeps the page number out of the
  // file name, so the result is exactly prefix plus ".png".
  if (!runTool(QStringLiteral("pdftoppm"),
               {QStringLiteral("-f"), number, QStringLiteral("-l"), number, QStringLiteral("-r"),
                QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
                prefix},
               error)) {
    return std::nullopt;
  }
  QImage image(prefix + QStringLiteral(".png"));
  if (image.isNull()) {
    *error = QStringLiteral("pdftoppm wrote no readable image");
    return std::nullopt;
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace dodurada::test
