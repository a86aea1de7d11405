// Every picture compiled into the program can be shown, at every size the
// windows ask for, and looks as its SVG drawing does.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

#include "resources/Pictures.hpp"

namespace {

QString drawingFile(const QString& file) {
  return QStringLiteral(DODURADA_RESOURCES_DIR "/") + file;
}

// How the SVG drawing itself looks at that size, drawn now.
QImage drawnNow(const QString& file, QSize pixels) {
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QSvgRenderer(drawingFile(file)).render(&painter);
  return image;
}

// Largest difference of one colour channel (alpha included) between two
// images of the same size, in straight (not premultiplied) colour.
int largestDifference(const QImage& a, const QImage& b) {
  const QImage left = a.convertToFormat(QImage::Format_ARGB32);
  const QImage right = b.convertToFormat(QImage::Format_ARGB32);
  int largest = 0;
  for (int y = 0; y < left.height(); ++y) {
    for (int x = 0; x < left.width(); ++x) {
      const QRgb p = left.pixel(x, y);
      const QRgb q = right.pixel(x, y);
      largest = std::max({largest, std::abs(qAlpha(p) - qAlpha(q))});
      // Colour under a nearly clear pixel does not show.
      if (qAlpha(p) > 8 && qAlpha(q) > 8) {
        largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                            std::abs(qBlue(p) - qBlue(q))});
      }
    }
  }
  return largest;
}

int paintedPixels(const QImage& image) {
  int painted = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) ++painted;
    }
  }
  return painted;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void drawingsAreValid_data();
  void drawingsAreValid();
  void shownAsDrawn_data();
  void shownAsDrawn();
  void undrawnSizeIsScaled_data();
  void undrawnSizeIsScaled();
  void iconsHoldEveryDrawnSize();
  void buttonIconsAreDrawnForEachDensity_data();
  void buttonIconsAreDrawnForEachDensity();
  void missingPictureGivesNothing();
};

void PicturesTest::drawingsAreValid_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QSize>("size");

  QTest::newRow("window icon") << "icons/almana.svg" << QSize(32, 32);
  QTest::newRow("printer") << "icons/printer.svg" << QSize(73, 49);
  QTest::newRow("colour ball") << "icons/colours.svg" << QSize(64, 49);
  QTest::newRow("page P") << "icons/fontpage.svg" << QSize(65, 52);
  QTest::newRow("keyboard") << "icons/keyboard.svg" << QSize(32, 32);
  QTest::newRow("globe") << "pictures/globe.svg" << QSize(32, 32);
  QTest::newRow("open face") << "pictures/face-open.svg" << QSize(32, 32);
  QTest::newRow("winking face") << "pictures/face-wink.svg" << QSize(32, 32);
}

// The drawings the pictures are made from, the desktop icon among them.
void PicturesTest::drawingsAreValid() {
  QFETCH(QString, file);
  QFETCH(QSize, size);
  const QSvgRenderer renderer(drawingFile(file));
  QVERIFY(renderer.isValid());
  QCOMPARE(renderer.defaultSize(), size);
}

void PicturesTest::shownAsDrawn_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<qreal>("ratio");

  // The sizes the windows show them at: window icons, the picture buttons
  // less their bevel, the About box's pictures on ordinary and dense screens.
  for (const int side : {16, 24, 32, 48, 64, 96, 128}) {
    QTest::addRow("window icon %d", side) << "almana"
                                          << "icons/almana.svg" << QSize(side, side) << 1.0;
    QTest::addRow("keyboard %d", side) << "keyboard"
                                       << "icons/keyboard.svg" << QSize(side, side) << 1.0;
  }
  // Desktops at 100, 150 and 200 %.
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    QTest::addRow("printer x%g", ratio) << "printer"
                                        << "icons/printer.svg" << QSize(67, 43) << ratio;
    QTest::addRow("colour ball x%g", ratio) << "colours"
                                            << "icons/colours.svg" << QSize(58, 43) << ratio;
    QTest::addRow("page P x%g", ratio) << "fontpage"
                                       << "icons/fontpage.svg" << QSize(59, 46) << ratio;
    QTest::addRow("globe x%g", ratio) << "globe"
                                      << "pictures/globe.svg" << QSize(32, 32) << ratio;
    QTest::addRow("open face x%g", ratio) << "face-open"
                                          << "pictures/face-open.svg" << QSize(32, 32) << ratio;
    QTest::addRow("winking face x%g", ratio) << "face-wink"
                                             << "pictures/face-wink.svg" << QSize(32, 32) << ratio;
  }
}

// The picture built into the program is its drawing at that size, within the
// rounding of its PNG form, so a stale or misplaced picture shows here.
void PicturesTest::shownAsDrawn() {
  QFETCH(QString, name);
  QFETCH(QString, file);
  QFETCH(QSize, size);
  QFETCH(qreal, ratio);

  const QPixmap pixmap = dodurada::picturePixmap(name, size, ratio);
  QVERIFY(!pixmap.isNull());
  QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
  const QImage shown = pixmap.toImage();
  QCOMPARE(shown.size(), size * ratio);
  QVERIFY2(paintedPixels(shown) > shown.width() * shown.height() / 4, "mostly empty");
  const int difference = largestDifference(shown, drawnNow(file, shown.size()));
  QVERIFY2(difference <= 2, qPrintable(QStringLiteral("off by %1").arg(difference)));
}

void PicturesTest::undrawnSizeIsScaled_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QSize>("size");
  QTest::addColumn<qreal>("ratio");
  QTest::newRow("between drawn sizes") << "globe" << QSize(40, 40) << 1.0;
  QTest::newRow("above every drawn size") << "printer" << QSize(73, 49) << 2.0;
  QTest::newRow("below every drawn size") << "almana" << QSize(8, 8) << 1.0;
}

// A size nobody drew still gives the picture, scaled, never nothing.
void PicturesTest::undrawnSizeIsScaled() {
  QFETCH(QString, name);
  QFETCH(QSize, size);
  QFETCH(qreal, ratio);
  const QPixmap pixmap = dodurada::picturePixmap(name, size, ratio);
  QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
  const QImage shown = pixmap.toImage();
  QVERIFY2(paintedPixels(shown) > shown.width() * shown.height() / 4, "mostly empty");
}

void PicturesTest::iconsHoldEveryDrawnSize() {
  for (const char* name : {"almana", "keyboard"}) {
    const QIcon icon = dodurada::pictureIcon(QLatin1String(name));
    QCOMPARE(
        icon.availableSizes(),
        (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {96, 96}, {128, 128}}));
  }
}

void PicturesTest::buttonIconsAreDrawnForEachDensity_data() {
  QTest::addColumn<qreal>("ratio");
  QTest::newRow("100 %") << 1.0;
  QTest::newRow("150 %") << 1.5;
  QTest::newRow("200 %") << 2.0;
}

// A button's icon on a screen of that density shows the picture drawn for
// it, pixel for pixel, never one scaled from another density.
void PicturesTest::buttonIconsAreDrawnForEachDensity() {
  QFETCH(qreal, ratio);
  const QSize size(67, 43);
  const QIcon icon = dodurada::pictureIcon(QStringLiteral("printer"), size);
  const QImage shown = icon.pixmap(size, ratio).toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage drawn = dodurada::picturePixmap(QStringLiteral("printer"), size, ratio)
                           .toImage()
                           .convertToFormat(QImage::Format_ARGB32);
  QCOMPARE(shown.size(), drawn.size());
  QCOMPARE(largestDifference(shown, drawn), 0);
}

void PicturesTest::missingPictureGivesNothing() {
  QVERIFY(dodurada::picturePixmap(QStringLiteral("none"), QSize(32, 32)).isNull());
  QVERIFY(dodurada::pictureIcon(QStringLiteral("none")).isNull());
  QVERIFY(dodurada::picturePixmap(QStringLiteral("globe"), QSize()).isNull());
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
