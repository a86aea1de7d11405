// The About box: its controls, its fixed size, the winking face and the
// "OK" button.

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "ui/Apropos/Tlapropo.hpp"

using dodurada::Tlapropo;

namespace {

// Where the face's tongue is drawn (window coordinates): red while the face
// winks, yellow while both eyes are open.
constexpr QPoint kTonguePixel(244 + 16, 33 + 24);

// The face as seen in the drawn pixels, a separate question from which label is visible, so a test
// can check both.
enum class Face { Open, Wink };

// Moves the animation on one step without waiting for it. The connected slot has run by the time
// this returns, so the caller can check the new state at once. A failing QVERIFY here leaves this
// helper only; the calling test goes on, already marked as failed.
void tick(QTimer* timer) {
  // Goes through the timer's own signal so the connection is tested too.
  QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

Face drawnFace(QWidget& box) {
  // grab() draws the box and its children off screen, so this works on a box that has not been
  // shown.
  const QColor pixel = box.grab().toImage().pixelColor(kTonguePixel);
  // Red and yellow both have a full red channel, so green tells them apart: near 0 for red, near
  // 255 for yellow. The limit of 100 leaves room for slightly different shades.
  return pixel.green() < 100 ? Face::Wink : Face::Open;
}

}  // namespace

// Qt Test runs the private slots in the order declared, and pairs a test with its rows by name:
// the test's name plus "_data". Renaming one of a pair without the other leaves the test without
// its rows.
class AboutBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void window();
  void controls_data();
  void controls();
  void textsFitTheirPlaces_data();
  void textsFitTheirPlaces();
  void cannotBeResized();
  void facesShareOnePlaceWinkOnTop();
  void timerPhases_data();
  void timerPhases();
  void okHidesAndShowingAgainKeepsTheAnimation();
  void keysClose_data();
  void keysClose();

 private:
  // Rebuilt by init and destroyed by cleanup. Pointers got from child() belong to it, so they must
  // not outlive the test function.
  std::unique_ptr<Tlapropo> box;

  // Looks a child up by object name and type together: the right name on another type also gives
  // null. Callers often check several pointers in one QVERIFY, so the warning is what tells which
  // one was missing.
  template <typename T>
  T* child(const char* name) {
    auto* found = box->findChild<T*>(QString::fromLatin1(name));
    if (!found) qWarning("no child named %s", name);
    return found;
  }
};

// Runs before every data row too, not just every test function: the tick counts of timerPhases
// start from a new box, not from where the row before stopped.
void AboutBoxTest::init() { box = std::make_unique<Tlapropo>(); }
void AboutBoxTest::cleanup() { box.reset(); }

void AboutBoxTest::window() {
  QVERIFY(!box->isVisible());  // created hidden
  QVERIFY(box->isWindow());
  QCOMPARE(box->windowTitle(), QStringLiteral("A propos."));
  QVERIFY(!box->windowIcon().isNull());
  QCOMPARE(box->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0xFF));
  QVERIFY(box->autoFillBackground());

  // Centred on the screen.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // One pixel of difference is allowed because QRect::center() rounds down. On a screen 1001 px
  // wide the centre is 500; a box 306 px wide placed at 347 has its centre at 499.
  const QPoint centre = box->geometry().center();
  QVERIFY2(
      qAbs(centre.x() - screen.center().x()) <= 1 && qAbs(centre.y() - screen.center().y()) <= 1,
      qPrintable(QStringLiteral("box centre %1,%2").arg(centre.x()).arg(centre.y())));
}

// Two columns also steer controls(): a pixelSize of 0 marks a picture, whose text, font and colour
// are not compared, and an empty text with a real pixelSize asks only that the label is not empty.
void AboutBoxTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QRect>("place");
  QTest::addColumn<bool>("fixedSize");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("pixelSize");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QColor>("colour");

  // An invalid colour that fills the column for pictures; controls() returns before it would
  // compare it.
  const QColor none;
  const QColor black(Qt::black);
  // Pictures: a 32 × 32 pixmap, no text.
  QTest::newRow("Image1") << "Image1"
                          << "QLabel" << QRect(8, 8, 32, 32) << true << QString() << 0 << false
                          << none;
  QTest::newRow("ouvert") << "ouvert"
                          << "QLabel" << QRect(244, 33, 32, 32) << true << QString() << 0 << false
                          << none;
  QTest::newRow("borgne") << "borgne"
                          << "QLabel" << QRect(244, 33, 32, 32) << true << QString() << 0 << false
                          << none;
  // Labels that grow with their text keep at least their laid-out size.
  QTest::newRow("Etiquette2") << "Etiquette2"
                              << "QLabel" << QRect(72, 7, 141, 24) << false << "Brevalune" << 19
                              << true << black;
  QTest::newRow("Etiquette3") << "Etiquette3"
                              << "QLabel" << QRect(98, 133, 76, 16) << false << "Version  2.00"
                              << 15 << false << black;
  QTest::newRow("letrait") << "letrait"
                           << "QLabel" << QRect(8, 90, 289, 20) << true
                           << "Bienvenue dans cet dodurada." << 16 << true
                           << QColor(0x00, 0x80, 0x00);
  // Its text is checked for fitting, not for its wording.
  QTest::newRow("Etiquette4") << "Etiquette4"
                              << "QLabel" << QRect(33, 159, 240, 16) << true << QString() << 15
                              << true << black;
  QTest::newRow("commande1") << "commande1"
                             << "QPushButton" << QRect(111, 241, 72, 27) << true << "OK" << 15
                             << true << black;
}

void AboutBoxTest::controls() {
  QFETCH(QString, name);
  QFETCH(QString, kind);
  QFETCH(QRect, place);
  QFETCH(bool, fixedSize);
  QFETCH(QString, text);
  QFETCH(int, pixelSize);
  QFETCH(bool, bold);
  QFETCH(QColor, colour);

  auto* widget = box->findChild<QWidget*>(name);
  QVERIFY(widget);
  // A direct child of the box is needed for the next checks: pos() is relative to the parent, and
  // the places are in the box's coordinates.
  QCOMPARE(widget->parentWidget(), box.get());
  // Stricter than a cast: a subclass with its own Q_OBJECT would fail here. It also makes the
  // casts to QLabel and QPushButton below sure to succeed.
  QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
  QCOMPARE(widget->pos(), place.topLeft());
  if (fixedSize) {
    QCOMPARE(widget->size(), place.size());
  } else {
    QVERIFY(widget->width() >= place.width() && widget->height() >= place.height());
  }

  if (pixelSize == 0) {  // a picture
    auto* picture = qobject_cast<QLabel*>(widget);
    QVERIFY(picture);
    QVERIFY(!picture->pixmap().isNull());
    // Measured in logical pixels, so a 64 × 64 pixmap of ratio 2 passes as 32 × 32 on a dense
    // screen.
    QCOMPARE(picture->pixmap().deviceIndependentSize().toSize(), QSize(32, 32));
    return;
  }

  const QString shown = kind == QLatin1String("QLabel")
                            ? qobject_cast<QLabel*>(widget)->text()
                            : qobject_cast<QPushButton*>(widget)->text();
  if (text.isEmpty()) {
    QVERIFY2(!shown.isEmpty(), "filled at creation");
  } else {
    QCOMPARE(shown, text);
  }
  // pixelSize() is -1 for a font set in points, so this also checks that the size was given in
  // pixels.
  QCOMPARE(widget->font().pixelSize(), pixelSize);
  QCOMPARE(widget->font().bold(), bold);
  // The palette role that the widget draws its text with: labels use WindowText, push buttons
  // ButtonText.
  const auto role = kind == QLatin1String("QLabel") ? QPalette::WindowText : QPalette::ButtonText;
  QCOMPARE(widget->palette().color(role), colour);
}

void AboutBoxTest::textsFitTheirPlaces_data() {
  QTest::addColumn<QString>("name");
  QTest::newRow("Etiquette2") << "Etiquette2";
  QTest::newRow("letrait") << "letrait";
  QTest::newRow("Etiquette3") << "Etiquette3";
  QTest::newRow("Etiquette4") << "Etiquette4";
}

// With whatever face stands in for the one the box was laid out in, no text
// may be cut off or wrap onto a second line.
void AboutBoxTest::textsFitTheirPlaces() {
  QFETCH(QString, name);
  auto* label = box->findChild<QLabel*>(name);
  QVERIFY(label);
  QVERIFY(!label->wordWrap());
  const QFontMetrics metrics(label->font());
  const int textWidth = metrics.horizontalAdvance(label->text());
  // The measured width is that of the text on a single line, which is why word wrap is ruled out
  // first. An exact fit passes: 289 px of text in the 289 px of "letrait".
  QVERIFY2(textWidth <= label->width(),
           qPrintable(QStringLiteral("\"%1\" is %2 px wide in a %3 px label")
                          .arg(label->text())
                          .arg(textWidth)
                          .arg(label->width())));
}

void AboutBoxTest::cannotBeResized() {
  const QSize client(306, 274);
  QCOMPARE(box->size(), client);
  QCOMPARE(box->minimumSize(), client);
  QCOMPARE(box->maximumSize(), client);
  QVERIFY(!box->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

  box->show();
  // Equal minimum and maximum sizes make resize() clamp the request, so 500 × 400 comes out as 306
  // × 274.
  box->resize(500, 400);
  QCOMPARE(box->size(), client);
}

void AboutBoxTest::facesShareOnePlaceWinkOnTop() {
  auto* ouvert = child<QLabel>("ouvert");
  auto* borgne = child<QLabel>("borgne");
  QVERIFY(ouvert && borgne);
  QCOMPARE(borgne->geometry(), ouvert->geometry());
  // Later siblings are drawn on top.
  const QObjectList& order = box->children();
  // The open face stays visible under the wink, so stacking alone decides what is seen: with the
  // order reversed, showing "borgne" would change nothing on screen.
  QVERIFY(order.indexOf(borgne) > order.indexOf(ouvert));
}

// The interval is the one set by the last tick, so it says how long the face in that row stays.
// Even counts give the open face for 1000 ms, odd counts the wink for 200 ms; the rows for 10 and
// 11 check that the alternation holds over several cycles.
void AboutBoxTest::timerPhases_data() {
  QTest::addColumn<int>("ticks");
  QTest::addColumn<int>("interval");
  QTest::addColumn<Face>("face");

  // The first tick, 1000 ms after creation, shows the wink for 200 ms.
  QTest::newRow("at creation") << 0 << 1000 << Face::Open;
  QTest::newRow("after 1 tick") << 1 << 200 << Face::Wink;
  QTest::newRow("after 2 ticks") << 2 << 1000 << Face::Open;
  QTest::newRow("after 3 ticks") << 3 << 200 << Face::Wink;
  QTest::newRow("after 10 ticks") << 10 << 1000 << Face::Open;
  QTest::newRow("after 11 ticks") << 11 << 200 << Face::Wink;
}

void AboutBoxTest::timerPhases() {
  QFETCH(int, ticks);
  QFETCH(int, interval);
  QFETCH(Face, face);

  auto* timer = child<QTimer>("Timer1");
  auto* ouvert = child<QLabel>("ouvert");
  auto* borgne = child<QLabel>("borgne");
  QVERIFY(timer && ouvert && borgne);
  QVERIFY(timer->isActive());  // runs from creation, box hidden

  // The loop does not go back to the event loop, so the running timer cannot slip in a tick of its
  // own between these.
  for (int i = 0; i < ticks; ++i) tick(timer);

  QCOMPARE(timer->interval(), interval);
  QVERIFY(timer->isActive());
  // isVisible() would be false for any child of a hidden box; isVisibleTo() tells whether the
  // label would show if the box did.
  QCOMPARE(borgne->isVisibleTo(box.get()), face == Face::Wink);
  QVERIFY(ouvert->isVisibleTo(box.get()));  // under the wink, never hidden
  QCOMPARE(drawnFace(*box), face);
}

// Follows four ticks across a hide and a show: the first winks, the second and third pass while
// hidden (open, then wink), and the fourth, after the box is back, opens the eyes.
void AboutBoxTest::okHidesAndShowingAgainKeepsTheAnimation() {
  auto* ok = child<QPushButton>("commande1");
  auto* timer = child<QTimer>("Timer1");
  auto* borgne = child<QLabel>("borgne");
  QVERIFY(ok && timer && borgne);
  QCOMPARE(ok->cursor().shape(), Qt::CrossCursor);

  box->show();
  QVERIFY(QTest::qWaitForWindowExposed(box.get()));
  const QPoint place = box->pos();
  tick(timer);  // winking

  QTest::mouseClick(ok, Qt::LeftButton);
  QVERIFY(!box->isVisible());
  QVERIFY(timer->isActive());
  QCOMPARE(borgne->isVisibleTo(box.get()), true);  // state kept while hidden

  tick(timer);
  tick(timer);  // the animation goes on unseen: winking again

  box->show();
  QVERIFY(QTest::qWaitForWindowExposed(box.get()));
  QVERIFY(timer->isActive());
  QCOMPARE(timer->interval(), 200);
  QVERIFY(borgne->isVisible());
  // Showing the box again must put it back where it was when "OK" hid it.
  QCOMPARE(box->pos(), place);

  tick(timer);
  QVERIFY(!borgne->isVisible());
  QCOMPARE(timer->interval(), 1000);

  // "OK" hides it again; closing never destroys the box.
  QTest::mouseClick(ok, Qt::LeftButton);
  QVERIFY(!box->isVisible());
  // The test's unique_ptr owns the box; with this attribute set, closing would delete it a first
  // time and cleanup a second.
  QVERIFY(!box->testAttribute(Qt::WA_DeleteOnClose));
}

void AboutBoxTest::keysClose_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<bool>("closes");
  QTest::newRow("Escape") << int{Qt::Key_Escape} << int{Qt::NoModifier} << true;
  QTest::newRow("Return") << int{Qt::Key_Return} << int{Qt::NoModifier} << true;
  // The keypad's Enter has a key code of its own, apart from Return, and comes with the keypad
  // modifier, so it needs its own row.
  QTest::newRow("keypad Enter") << int{Qt::Key_Enter} << int{Qt::KeypadModifier} << true;
  QTest::newRow("Space presses OK") << int{Qt::Key_Space} << int{Qt::NoModifier} << true;
  // The row that must leave the box open; without it, a box that closed on any key would pass.
  QTest::newRow("a letter") << int{Qt::Key_A} << int{Qt::NoModifier} << false;
}

void AboutBoxTest::keysClose() {
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(bool, closes);
  box->show();
  box->activateWindow();
  // Being exposed is not enough here: focusWidget() is null until the window is active, and the
  // key would have nowhere to go.
  QVERIFY(QTest::qWaitForWindowActive(box.get()));
  // The key goes where the user's would: to the focused "OK".
  QWidget* focused = QApplication::focusWidget();
  QCOMPARE(focused, child<QPushButton>("commande1"));
  // Sends both press and release; a push button acts on Space only at the release. A key the
  // button ignores goes on to its parent, the box.
  QTest::keyClick(focused, static_cast<Qt::Key>(key),
                  static_cast<Qt::KeyboardModifiers>(modifiers));
  QCOMPARE(box->isVisible(), !closes);
}

QTEST_MAIN(AboutBoxTest)
#include "tst_about_box.moc"
