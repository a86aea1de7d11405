#pragma once
// Turns the program's SVG pictures into pixmaps and icons. Rendering here
// rather than through Qt's image plugins keeps the pictures working when the
// SVG plugins are not deployed.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace dodurada {

// The picture at `path` (e.g. ":/pictures/globe.svg") drawn at `size`
// logical pixels, sharp on high-density screens (device pixel ratio
// `ratio`). A null pixmap when the picture cannot be read.
QPixmap svgPixmap(const QString& path, QSize size, qreal ratio = 1.0);

// A window or button icon from the picture, drawn at the usual icon sizes.
QIcon svgIcon(const QString& path);

}  // namespace dodurada
