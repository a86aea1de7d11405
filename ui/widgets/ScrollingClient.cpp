#include "ui/widgets/ScrollingClient.hpp"

#include <QResizeEvent>
#include <QShowEvent>
#include <utility>

namespace dodurada {

ScrollingClient::ScrollingClient(QWidget* client, std::function<void(QSize)> place, QWidget* parent)
    : QScrollArea(parent), place_(std::move(place)) {
  setObjectName(QStringLiteral("clientScroller"));
  setFrameShape(QFrame::NoFrame);
  // The area itself takes no focus: Tab goes from control to control as
  // before, and the area scrolls to the control that gets it.
  setFocusPolicy(Qt::NoFocus);
  setWidgetResizable(true);
  setWidget(client);
}

void ScrollingClient::resizeEvent(QResizeEvent* event) {
  if (place_) place_(maximumViewportSize());
  QScrollArea::resizeEvent(event);
}

void ScrollingClient::showEvent(QShowEvent* event) {
  if (place_) place_(maximumViewportSize());
  QScrollArea::showEvent(event);
}

}  // namespace dodurada
