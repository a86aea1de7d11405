#include "ui/desktop/TitleRoom.hpp"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QString>
#include <algorithm>

#include "ui/desktop/WindowSystem.hpp"

namespace dodurada {

namespace {
// The icon on the left and minimise, maximise and close on the right, each
// about as wide as the bar is high, and a margin at each end of the bar.
constexpr int kFrameButtons = 4;
constexpr int kButtonPadding = 12;
constexpr int kBarMargins = 2 * 8;
constexpr qreal kSmallestTitlePoints = 10.0;
}  // namespace

QFont titleBarFont() {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  if (font.pointSizeF() > 0 && font.pointSizeF() < kSmallestTitlePoints) {
    font.setPointSizeF(kSmallestTitlePoints);
  }
  return font;
}

int titleBarWidth(const QString& title) {
  const QFontMetrics metrics(titleBarFont());
  const int buttonWidth = metrics.height() + kButtonPadding;
  return metrics.horizontalAdvance(title) + kFrameButtons * buttonWidth + kBarMargins;
}

void makeRoomForTitle(QMessageBox& box) {
  // A compositor's title bar is not the window manager's measured here; the
  // compositor sizes the box's frame for its title itself, or cuts it.
  if (compositorPlacesWindows()) return;
  // The box fixes its own size from its layout whenever it is shown, so the
  // room goes into the layout: an invisible row as wide as the title needs.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr) {
    box.setMinimumWidth(std::max(box.minimumWidth(), titleBarWidth(box.windowTitle())));
    return;
  }
  grid->addItem(
      new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
      grid->rowCount(), 0, 1, grid->columnCount());
}

}  // namespace dodurada
