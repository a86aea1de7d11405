#pragma once
// What the instruction probes share: the measured span between two client
// requests to callgrind (no cost outside valgrind), a click that settles
// once every paint it caused is done, and an idle wait.
//
// A probe is started by bench/instructions.sh under
//   valgrind --tool=callgrind --dump-instr=no
// and counts from zeroing the counters to the named dump.

#include <valgrind/callgrind.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace dodurada::bench {

inline void settle() {
  // Posted events (the update requests among them) and what they post in
  // turn, until nothing is left: the repaint is on the screen.
  for (int round = 0; round < 5; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
}

// A press and release on the bar's right arrow, as a mouse gives them.
inline void clickRightArrow(QScrollBar& bar) {
  const QPointF at(bar.width() - bar.height() / 2.0, bar.height() / 2.0);
  const QPointF global = bar.mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&bar, &release);
  settle();
}

inline void runEventLoopFor(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

// Month changes: two to warm the caches, then `count` measured ones.
inline void measureMonthChanges(QScrollBar& months, int count) {
  clickRightArrow(months);
  clickRightArrow(months);
  CALLGRIND_ZERO_STATS;
  for (int i = 0; i < count; ++i) clickRightArrow(months);
  CALLGRIND_DUMP_STATS_AT("month-change");
}

// Keys typed at the end of the sheet, each handled with all it posts: what
// a key costs the window (the grid's marks of days with notes among it).
inline void measureTyping(QWidget& sheet, int keys) {
  sheet.activateWindow();
  sheet.setFocus(Qt::OtherFocusReason);
  QTest::keyClick(&sheet, Qt::Key_End, Qt::ControlModifier);
  settle();
  CALLGRIND_ZERO_STATS;
  for (int key = 0; key < keys; ++key) {
    QTest::keyClick(&sheet, static_cast<char>('a' + key % 26));
    settle();
  }
  CALLGRIND_DUMP_STATS_AT("typing");
}

// The window left alone, `focused` holding the keyboard focus: what the
// caret's blink and any timer cost.
inline void measureIdle(QWidget& focused, int milliseconds) {
  focused.activateWindow();
  focused.setFocus(Qt::OtherFocusReason);
  runEventLoopFor(1500);
  CALLGRIND_ZERO_STATS;
  runEventLoopFor(milliseconds);
  CALLGRIND_DUMP_STATS_AT("idle");
}

}  // namespace dodurada::bench
