// The style's standard icons, read only when first drawn, look exactly as the
// wrapped style's own icons at every size and density.

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "TestMain.hpp"
#include "ui/desktop/DeferredIconStyle.hpp"

using namespace dodurada;

class DeferredIconsTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once before the other slots, which share style_ and use its base style without checking
  // it again.
  void initTestCase() {
    style_ = std::make_unique<DeferredIconStyle>();
    QVERIFY(style_->baseStyle() != nullptr);
  }

  void drawnAsTheWrappedStyle_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    // The month calendar's arrows, the menu bar's overflow button, a message
    // box's icon and a dialog button's.
    QTest::newRow("left arrow 16") << int{QStyle::SP_ArrowLeft} << QSize(16, 16) << 1.0;
    QTest::newRow("right arrow 24 x2") << int{QStyle::SP_ArrowRight} << QSize(24, 24) << 2.0;
    QTest::newRow("menu overflow 16")
        << int{QStyle::SP_ToolBarHorizontalExtensionButton} << QSize(16, 16) << 1.0;
    QTest::newRow("information 32")
        << int{QStyle::SP_MessageBoxInformation} << QSize(32, 32) << 1.0;
    QTest::newRow("critical 64 x1.5") << int{QStyle::SP_MessageBoxCritical} << QSize(64, 64) << 1.5;
    QTest::newRow("OK button 16") << int{QStyle::SP_DialogOkButton} << QSize(16, 16) << 1.0;
  }
  void drawnAsTheWrappedStyle() {
    QFETCH(int, which);
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    const auto pixmap = QStyle::StandardPixmap(which);
    const QIcon deferred = style_->standardIcon(pixmap);
    const QIcon direct = style_->baseStyle()->standardIcon(pixmap);

    // These are asked before any pixmap is drawn, so an icon not yet read must already answer like
    // the real one.
    QCOMPARE(deferred.isNull(), direct.isNull());
    QCOMPARE(deferred.availableSizes(), direct.availableSizes());
    QCOMPARE(deferred.actualSize(size), direct.actualSize(size));
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
      const QPixmap shown = deferred.pixmap(size, ratio, mode);
      const QPixmap expected = direct.pixmap(size, ratio, mode);
      // Comparing images covers size and pixels but not the density, so that is checked on its
      // own.
      QCOMPARE(shown.devicePixelRatio(), expected.devicePixelRatio());
      QCOMPARE(shown.toImage(), expected.toImage());
    }
    QCOMPARE(painted(deferred, size), painted(direct, size));
  }

  // The style the user asked for (-style, QT_STYLE_OVERRIDE) is the one wrapped.
  void wrapsTheStyleQtPicked_data() {
    QTest::addColumn<QString>("picked");
    QTest::newRow("fusion") << "fusion";
    QTest::newRow("windows") << "windows";
  }
  void wrapsTheStyleQtPicked() {
    QFETCH(QString, picked);
    QApplication::setStyle(picked);
    DeferredIconStyle::install();
    // The cast gives null if the application's style is of another type, so it also proves that
    // install() took effect. The application owns the style.
    const auto* installed = dynamic_cast<const DeferredIconStyle*>(QApplication::style());
    QVERIFY(installed != nullptr);
    QCOMPARE(installed->baseStyle()->name(), picked);
  }

  // A copy made before the icon was first drawn is the same icon.
  void copiesAreTheSameIcon() {
    const QIcon deferred = style_->standardIcon(QStyle::SP_ArrowLeft);
    const QIcon copy = deferred;
    QIcon changed = deferred;
    // QIcon shares its data between copies until one is changed. Adding a pixmap must therefore
    // give this icon data of its own and leave the other two as they were. Only the pixmap's size
    // matters, not its content.
    changed.addPixmap(QPixmap(8, 8));
    QCOMPARE(copy.pixmap(16).toImage(), deferred.pixmap(16).toImage());
    QVERIFY(changed.availableSizes().contains(QSize(8, 8)));
    QVERIFY(!deferred.availableSizes().contains(QSize(8, 8)));
  }

 private:
  // Draws through paint(), a different path from pixmap(). The image is twice the icon's size and
  // the icon is set off by (3, 2), so a wrong position or drawing outside the rectangle shows up:
  // at 16 by 16 the icon should cover columns 3 to 18 and rows 2 to 17 of a 32 by 32 image.
  static QImage painted(const QIcon& icon, QSize size) {
    QImage image(size * 2, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill two equal drawings could compare as
    // different.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(3, 2), size));
    return image;
  }

  std::unique_ptr<DeferredIconStyle> style_;
};

DODURADA_UI_TEST_MAIN(DeferredIconsTest)
#include "tst_deferred_icons.moc"
