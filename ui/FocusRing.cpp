#include "ui/FocusRing.hpp"

#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

namespace dodurada {

namespace {
constexpr int kRingWidth = 2;
}  // namespace

FocusRing::FocusRing(QObject* parent) : QObject(parent) {}

void FocusRing::watch(QWidget& control) { control.installEventFilter(this); }

bool FocusRing::shows(const QWidget& control) {
  // Qt sets this on a window once Tab or a shortcut has moved its focus.
  return control.hasFocus() && control.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  if (control == nullptr) return false;
  switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      // Not every control repaints itself when its focus changes.
      control->update();
      return false;
    case QEvent::Paint: {
      if (!shows(*control)) return false;
      // The control paints itself first, the ring goes on top, inside its
      // edges so nothing around it changes.
      static_cast<QObject*>(control)->event(event);
      QPainter painter(control);
      QPen pen(control->palette().color(QPalette::Active, QPalette::Highlight), kRingWidth);
      pen.setJoinStyle(Qt::MiterJoin);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      const qreal inset = kRingWidth / 2.0;
      painter.drawRect(QRectF(control->rect()).adjusted(inset, inset, -inset, -inset));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace dodurada
