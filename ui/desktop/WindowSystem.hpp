#pragma once
// What the desktop's window system lets a program decide about its windows.

#include <QGuiApplication>
#include <QString>

namespace dodurada {

// On Wayland the compositor alone sizes, places and frames windows, and a
// program learns nothing of the frame: measuring or placing is left to it.
inline bool compositorPlacesWindows() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace dodurada
