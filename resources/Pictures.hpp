#pragma once
// The program's pictures as pixmaps and icons. They are drawn from their SVG
// at build time, at the sizes the windows show them, and compiled in as PNG:
// showing one is a small decode, with no SVG library loaded and nothing drawn.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace dodurada {

// The picture `name` (e.g. "globe") at `size` logical pixels, sharp on a
// screen of device pixel ratio `ratio`. A size it was not drawn at is scaled
// from the closest drawing. A null pixmap when there is no such picture.
QPixmap picturePixmap(const QString& name, QSize size, qreal ratio = 1.0);

// A window icon holding every size the picture was drawn at.
QIcon pictureIcon(const QString& name);

// A button's icon: the picture at `size` logical pixels, for each screen
// density it was drawn for, so that it is sharp on each.
QIcon pictureIcon(const QString& name, QSize size);

}  // namespace dodurada
