#include "ui/widgets/FocusRing.hpp"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QScrollBar>
#include <QWidget>

namespace dodurada {

namespace {
constexpr int kRingWidth = 2;
}  // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent) {}

void FocusRing::watch(QWidget& control, QWidget* surface) {
  control.installEventFilter(this);
  if (surface == nullptr) surface = &control;
  surfaces_.insert(&control, surface);
  holders_.insert(surface, &control);
  if (surface != &control) surface->installEventFilter(this);
  // A scrolled view moves its viewport's pixels, the ring's among them: the
  // ring would be left across the text. The ring's view is painted whole
  // after a scroll instead.
  auto* area = qobject_cast<QAbstractScrollArea*>(surface->parentWidget());
  if (area != nullptr && area->viewport() == surface) {
    for (QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
      connect(bar, &QScrollBar::valueChanged, surface, [&control, surface] {
        if (shows(control)) surface->update();
      });
    }
  }
}

bool FocusRing::shows(const QWidget& control) {
  // Qt sets this on a window once Tab or a shortcut has moved its focus.
  return control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // Not every control repaints itself when its focus changes.
      if (QWidget* surface = surfaces_.value(watched)) surface->update();
      return false;
    case QEvent::Paint: {
      QWidget* control = holders_.value(watched);
      QWidget* surface = surfaces_.value(control);
      if (painting_ || control == nullptr || surface != watched || !shows(*control)) return false;
      // The surface paints itself first, with whatever else draws on it (a
      // view paints its viewport from a filter of its own); the ring goes on
      // top, inside its edges so nothing around it changes.
      painting_ = true;
      QCoreApplication::sendEvent(surface, event);
      painting_ = false;
      QPainter painter(surface);
      QPen pen(control->palette().color(QPalette::Active, QPalette::Highlight), kRingWidth);
      pen.setJoinStyle(Qt::MiterJoin);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      const qreal inset = kRingWidth / 2.0;
      painter.drawRect(QRectF(surface->rect()).adjusted(inset, inset, -inset, -inset));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dodurada
