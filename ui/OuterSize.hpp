#pragma once
// A window's outer size, frame included. The frame is the window manager's
// and is known only once the window is on screen: until then the window can
// only guess it.

#include <QSize>

class QWidget;

namespace dodurada {

// Once the window manager has framed `window`, sizes it so that its frame
// measures `outer` and centres it on its screen. Only the first framing
// counts: later the user sizes and places the window freely.
void keepOuterSize(QWidget& window, QSize outer);

}  // namespace dodurada
