// Draws an SVG picture into PNG files at the pixel sizes the windows show it,
// at build time, so that the program neither parses nor draws SVG when it
// starts and needs no SVG library at all.
//   render_pictures SVG OUT_PREFIX WIDTHxHEIGHT...   -> OUT_PREFIX-WIDTHxHEIGHT.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSize>
#include <QStringList>
#include <QSvgRenderer>
#include <cstdio>

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "render_pictures: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Text in a picture needs the font system, hence an application; no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();
  if (arguments.size() < 4) return fail(QStringLiteral("usage: SVG OUT_PREFIX WIDTHxHEIGHT..."));

  QSvgRenderer renderer(arguments.at(1));
  if (!renderer.isValid()) return fail(arguments.at(1) + QStringLiteral(": not a valid SVG"));

  static const QRegularExpression sizePattern(QStringLiteral("^([1-9][0-9]*)x([1-9][0-9]*)$"));
  for (qsizetype i = 3; i < arguments.size(); ++i) {
    const QRegularExpressionMatch size = sizePattern.match(arguments.at(i));
    if (!size.hasMatch()) return fail(arguments.at(i) + QStringLiteral(": not a WIDTHxHEIGHT"));
    // The picture fills the whole image, as it would fill a widget's area.
    QImage image(size.captured(1).toInt(), size.captured(2).toInt(),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::Antialiasing);
      renderer.render(&painter);
    }
    const QString out =
        arguments.at(2) + QLatin1Char('-') + arguments.at(i) + QStringLiteral(".png");
    if (!image.save(out, "PNG")) return fail(out + QStringLiteral(": cannot write"));
  }
  return 0;
}
