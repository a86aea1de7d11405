#include "ui/widgets/ScrollingClient.hpp"

#include <QRect>
#include <QShowEvent>

namespace dodurada {

namespace {
// Room kept beyond the right- and bottom-most controls when the area scrolls,
// so that the last control does not touch the window's edge.
constexpr int kMargin = 8;
}  // namespace

ScrollingClient::ScrollingClient(QWidget* client, QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("clientScroller"));
  setFrameShape(QFrame::NoFrame);
  // The area itself takes no focus: Tab goes from control to control as
  // before, and the area scrolls to the control that gets it.
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(true);
  setWidget(client);
}

void ScrollingClient::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  if (measured_ || widget() == nullptr) return;
  measured_ = true;
  // The controls are all in place by the first show; the client is never
  // smaller than what they cover, so the area scrolls rather than cut them.
  const QRect covered = widget()->childrenRect();
  widget()->setMinimumSize(covered.right() + 1 + kMargin, covered.bottom() + 1 + kMargin);
}

}  // namespace dodurada
