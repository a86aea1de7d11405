#pragma once
// A window's outer size, frame included. The frame is the window manager's
// and is known only once the window is on screen: until then the window can
// only guess it.

#include <QRect>
#include <QSize>

class QWidget;

namespace dodurada {

// Once the window manager has framed `window`, sizes it so that its frame
// measures `outer`, or the screen's available area where that is smaller,
// and centres it in that area. Only the first framing counts, and not even
// that one once the window was resized meanwhile: the user and the window
// manager size and place the window freely. On Wayland the compositor sizes
// and places it; this does nothing there.
void keepOuterSize(QWidget& window, QSize outer);

// The window's size and place are given otherwise (a maximised window of the
// user's last run): keepOuterSize stands down.
void releaseOuterSize(QWidget& window);

// The frame the window had at the end of the user's last run: once framed,
// the window gets that frame back, moved inside the available area where it
// no longer fits there. A window placed by its client size alone lands a
// little off, by what the window manager's frame adds, and its title bar may
// leave the screen.
void keepOuterPlace(QWidget& window, QRect frame);

}  // namespace dodurada
