// The window grows and shrinks: at its default size every control keeps its
// designed place; maximised, the sheet takes the room and the controls on its
// right follow its right edge; on a small screen with a panel the sheet
// shrinks, down to 20 day lines, and every control stays in view. Run at the
// scale the environment gives (1, and 2 through QT_SCALE_FACTOR); with
// DODURADA_SCREENSHOTS set, each case's window is saved there as a PNG.

#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/desktop/OuterSize.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// The title bar the window manager adds, in the screen's pixels.
constexpr int kTitleBar = 30;

QWidget* control(const Talmana& window, const char* name) {
  return window.findChild<QWidget*>(QLatin1String(name));
}

// The place of `name` in the client area.
QRect placeInClient(const Talmana& window, const char* name) {
  const QWidget* widget = control(window, name);
  const QWidget* client = control(window, "client");
  return QRect(widget->mapTo(client, QPoint()), widget->size());
}

}  // namespace

class ClientLayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void places_data() {
    QTest::addColumn<QSize>("screen");  // in the screen's own pixels; empty: the default size
    QTest::addColumn<int>("panel");     // a panel along the screen's bottom edge
    QTest::newRow("default size") << QSize() << 0;
    QTest::newRow("maximised, 1920 x 1080") << QSize(1920, 1080) << 0;
    QTest::newRow("1280 x 720, a 40 pixel panel") << QSize(1280, 720) << 40;
  }
  void places() {
    QFETCH(QSize, screen);
    QFETCH(int, panel);
    const qreal scale = qApp->devicePixelRatio();
    Talmana window(frenchEnvironment(QDate(2024, 7, 10)));
    const QSize size =
        screen.isEmpty()
            ? QSize(Talmana::kOuterSize.width(), Talmana::kOuterSize.height() - kTitleBar)
            : QSize(qFloor(screen.width() / scale),
                    qFloor((screen.height() - panel - kTitleBar) / scale));
    // Sized here, not by the keeper of the default outer size.
    releaseOuterSize(window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(size);
    QTRY_COMPARE(window.size(), size);
    QCoreApplication::processEvents();

    if (const QByteArray folder = qgetenv("DODURADA_SCREENSHOTS"); !folder.isEmpty()) {
      const QString name = QStringLiteral("%1 at %2.png").arg(QTest::currentDataTag()).arg(scale);
      QVERIFY(window.grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(name)));
    }

    const QRect sheet = placeInClient(window, "RichEdit1");
    const auto* scroller = window.findChild<QScrollArea*>(QStringLiteral("clientScroller"));
    const bool scrolls =
        scroller->verticalScrollBar()->isVisible() || scroller->horizontalScrollBar()->isVisible();
    if (screen.isEmpty()) {
      // The designed places, to the pixel.
      QCOMPARE(sheet, QRect(0, 24, 401, 641));
      QCOMPARE(placeInClient(window, "lquitter"), QRect(630, 8, 123, 34));
      QCOMPARE(placeInClient(window, "lenregistrer"), QRect(406, 51, 211, 30));
      QCOMPARE(placeInClient(window, "ScrollBar2"), QRect(440, 192, 297, 17));
      QCOMPARE(placeInClient(window, "Panel1"), QRect(432, 248, 369, 121));
      QCOMPARE(placeInClient(window, "Panel2"), QRect(432, 368, 369, 313));
      QVERIFY(!scrolls);
      return;
    }
    // The controls on the right keep their places from the sheet's right edge.
    const int shift = sheet.width() - 401;
    QCOMPARE(placeInClient(window, "lquitter").topLeft(), QPoint(630 + shift, 8));
    QCOMPARE(placeInClient(window, "ScrollBar1").topLeft(), QPoint(432 + shift, 128));
    QCOMPARE(placeInClient(window, "Panel1").topLeft(), QPoint(432 + shift, 248));
    // The sheet keeps at least 20 day lines.
    const int line = QFontMetrics(window.richEdit()->font()).lineSpacing();
    QVERIFY2(sheet.height() >= 20 * line, qPrintable(QString::number(sheet.height())));
    // Every control, the Easter box the lowest, is in the client; where the
    // window is large enough for them, in view with no scroll bar.
    const QWidget* client = control(window, "client");
    const QRect covered = client->childrenRect();
    QVERIFY(client->rect().contains(covered));
    const QRect view = scroller->viewport()->rect();
    const QRect easter = placeInClient(window, "Panel3");
    const bool fits = size.width() >= 1100 && size.height() >= 500;
    if (fits) {
      QVERIFY(!scrolls);
      QVERIFY2(view.contains(easter),
               qPrintable(QStringLiteral("%1,%2").arg(easter.x()).arg(easter.bottom())));
      QVERIFY(view.contains(sheet));
    }
    if (screen.width() / scale > 1800) {
      // Maximised: the sheet takes the room; little grey is left.
      QVERIFY(sheet.width() > size.width() - 450);
      QVERIFY(sheet.height() > size.height() - 120);
    }
  }
};

DODURADA_UI_TEST_MAIN(ClientLayoutTest)
#include "tst_client_layout.moc"
