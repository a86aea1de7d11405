// The main window's outer size, its frame included, once it is on screen.

#include <QScreen>
#include <QTest>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"

using namespace dodurada;
using namespace dodurada::testing;

class OuterSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void frameMeasuresTheOuterSize() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The test platform gives windows a frame of its own; whatever the frame,
    // the window with it measures 835 × 749, or less where the screen's
    // available area is smaller, centred on the screen.
    if (window->frameGeometry() == window->geometry()) QSKIP("this platform draws no frame");
    const QRect area = window->screen()->availableGeometry();
    qInfo() << "available area" << area;
    QTRY_COMPARE(window->frameGeometry().size(), QSize(835, 749).boundedTo(area.size()));
    QVERIFY(window->geometry().height() < 749);
    const QPoint centre = area.center();
    QVERIFY((window->frameGeometry().center() - centre).manhattanLength() <= 2);

    // Afterwards the user sizes the window freely.
    window->resize(600, 500);
    QTRY_COMPARE(window->size(), QSize(600, 500));
    QTest::qWait(50);
    QCOMPARE(window->size(), QSize(600, 500));
  }
};

DODURADA_UI_TEST_MAIN(OuterSizeTest)
#include "tst_outer_size.moc"
