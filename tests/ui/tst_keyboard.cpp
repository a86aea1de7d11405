// The main window without a mouse: Space and Enter press the focused button,
// and every control the keyboard reaches shows that it holds the focus, while
// a mouse user sees no mark at all.

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/widgets/FocusRing.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

const char* const kChain[] = {"lquitter",     "leapropo",      "ScrollBar1",      "ScrollBar2",
                              "RichEdit1",    "lenregistrer",  "DateTimePicker1", "Calendar1",
                              "pourimprimer", "boutoncouleur", "latailleimpress", "lirelemois"};

// The controls that draw no focus mark of their own. (The grid has one too,
// but its selected day already changes colour with the focus, whatever moved it.)
const char* const kRinged[] = {"lquitter",     "ScrollBar1",    "ScrollBar2",
                               "pourimprimer", "boutoncouleur", "latailleimpress"};

std::unique_ptr<Talmana> activeWindow() {
  auto window = makeWindow(QDate(2024, 5, 15));
  window->show();
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window.get())) return nullptr;
  return window;
}

QImage look(QWidget& control) {
  // The text cursor blinks; it is not a focus mark.
  QApplication::setCursorFlashTime(0);
  return control.grab().toImage();
}

}  // namespace

class KeyboardTest : public QObject {
  Q_OBJECT

 private slots:
  // The user's first keys go into the sheet, at its start: a space typed
  // right after the start presses no button.
  void theFocusStartsInTheSheet() {
    const auto window = activeWindow();
    QVERIFY(window != nullptr);
    QTextEdit* sheet = window->richEdit();
    QCOMPARE(QApplication::focusWidget(), sheet);
    QCOMPARE(sheet->textCursor().position(), 0);
    QVERIFY(!sheet->textCursor().hasSelection());
    QSignalSpy quit(window->findChild<QAbstractButton*>(QStringLiteral("lquitter")),
                    &QAbstractButton::clicked);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" a"));
    QCOMPARE(quit.count(), 0);
    QVERIFY(sheet->toPlainText().startsWith(QStringLiteral(" a")));
  }

  void keysPressTheFocusedButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    const char* const buttons[] = {"lquitter",     "leapropo",      "lenregistrer",   "lirelemois",
                                   "pourimprimer", "boutoncouleur", "latailleimpress"};
    for (const char* button : buttons) {
      QTest::addRow("%s, Space", button) << button << int{Qt::Key_Space} << int{Qt::NoModifier};
      QTest::addRow("%s, Return", button) << button << int{Qt::Key_Return} << int{Qt::NoModifier};
      QTest::addRow("%s, keypad Enter", button)
          << button << int{Qt::Key_Enter} << int{Qt::KeypadModifier};
    }
  }
  void keysPressTheFocusedButton() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto window = activeWindow();
    QVERIFY(window);
    auto* pressed = window->findChild<QAbstractButton*>(button);
    // Only the press is checked here: the command it starts is tested elsewhere.
    QObject::disconnect(pressed, &QAbstractButton::clicked, nullptr, nullptr);
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);
    pressed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pressed, static_cast<Qt::Key>(key),
                    static_cast<Qt::KeyboardModifiers>(modifiers));
    QCOMPARE(clicks.size(), 1);
  }

  void enterWithAModifierPressesNothing() {
    const auto window = activeWindow();
    QVERIFY(window);
    auto* pressed = window->findChild<QAbstractButton*>(QStringLiteral("lirelemois"));
    QObject::disconnect(pressed, &QAbstractButton::clicked, nullptr, nullptr);
    QSignalSpy clicks(pressed, &QAbstractButton::clicked);
    pressed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pressed, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(clicks.size(), 0);
  }

  void tabShowsTheFocus_data() {
    QTest::addColumn<QString>("control");
    for (const char* control : kChain) QTest::newRow(control) << QString::fromLatin1(control);
  }
  void tabShowsTheFocus() {
    QFETCH(QString, control);
    const auto window = activeWindow();
    QVERIFY(window);
    auto* reached = window->findChild<QWidget*>(control);
    QWidget* before = reached->previousInFocusChain();
    while (before->focusPolicy() == Qt::NoFocus || !before->isVisibleTo(window.get())) {
      before = before->previousInFocusChain();
    }
    before->setFocus(Qt::OtherFocusReason);
    const QImage unfocused = look(*reached);
    // Tab, as the user presses it, reaches the control.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(reached->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == reached);
    QVERIFY2(look(*reached) != unfocused, "the focus does not show");
    // And the mark leaves with the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(look(*reached), unfocused);
  }

  void aMouseUserSeesNoRing_data() {
    QTest::addColumn<QString>("control");
    for (const char* control : kRinged) QTest::newRow(control) << QString::fromLatin1(control);
  }
  void aMouseUserSeesNoRing() {
    QFETCH(QString, control);
    const auto window = activeWindow();
    QVERIFY(window);
    auto* clicked = window->findChild<QWidget*>(control);
    const QImage before = look(*clicked);
    clicked->setFocus(Qt::MouseFocusReason);
    QVERIFY(clicked->hasFocus());
    QVERIFY(!FocusRing::shows(*clicked));
    QCOMPARE(look(*clicked), before);
  }
};

DODURADA_UI_TEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
