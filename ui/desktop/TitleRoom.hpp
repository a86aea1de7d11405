#pragma once
// A message box is sized for its text and buttons only, so a window manager
// cuts its title ("Infor…ation"). This widens a box to hold its title whole.

class QMessageBox;
class QFont;
class QString;

namespace dodurada {

// The font title bars are drawn in, as far as the desktop tells: window
// managers draw titles bold, at least at the usual 10 points.
QFont titleBarFont();
// Width a title bar needs for `title`: its text plus the frame's icon and
// buttons around it.
int titleBarWidth(const QString& title);
// Makes `box` at least as wide as its title bar needs (X11 window managers
// only: on Wayland the box is left as it is).
void makeRoomForTitle(QMessageBox& box);

}  // namespace dodurada
