// Every picture compiled into the program can be read and drawn.

#include <QFile>
#include <QImage>
#include <QSvgRenderer>
#include <QtTest>

#include "resources/Pictures.hpp"

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void loads_data();
  void loads();
  void missingPictureGivesNothing();
};

void PicturesTest::loads_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QSize>("size");

  QTest::newRow("window icon") << ":/icons/almana.svg" << QSize(32, 32);
  QTest::newRow("desktop icon") << ":/icons/dodurada.svg" << QSize(32, 32);
  QTest::newRow("printer") << ":/icons/printer.svg" << QSize(73, 49);
  QTest::newRow("colour ball") << ":/icons/colours.svg" << QSize(64, 49);
  QTest::newRow("page P") << ":/icons/fontpage.svg" << QSize(65, 52);
  QTest::newRow("keyboard") << ":/icons/keyboard.svg" << QSize(32, 32);
  QTest::newRow("globe") << ":/pictures/globe.svg" << QSize(32, 32);
  QTest::newRow("open face") << ":/pictures/face-open.svg" << QSize(32, 32);
  QTest::newRow("winking face") << ":/pictures/face-wink.svg" << QSize(32, 32);
}

void PicturesTest::loads() {
  QFETCH(QString, path);
  QFETCH(QSize, size);

  QVERIFY2(QFile::exists(path), qPrintable(path));
  const QSvgRenderer renderer(path);
  QVERIFY(renderer.isValid());
  QCOMPARE(renderer.defaultSize(), size);

  // Drawn, the picture is not blank.
  const QImage image = dodurada::svgPixmap(path, size).toImage();
  QCOMPARE(image.size(), size);
  int painted = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) ++painted;
    }
  }
  QVERIFY2(painted > image.width() * image.height() / 4, "mostly empty");

  QVERIFY(!dodurada::svgIcon(path).isNull());
}

void PicturesTest::missingPictureGivesNothing() {
  QVERIFY(dodurada::svgPixmap(QStringLiteral(":/icons/none.svg"), QSize(32, 32)).isNull());
  QVERIFY(dodurada::svgIcon(QStringLiteral(":/icons/none.svg")).isNull());
}

QTEST_MAIN(PicturesTest)
#include "tst_pictures.moc"
