#include "resources/Pictures.hpp"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace dodurada {

QPixmap svgPixmap(const QString& path, QSize size, qreal ratio) {
  // Checked first so a missing picture is quietly nothing, not a warning.
  if (!QFile::exists(path) || size.isEmpty()) return {};
  QSvgRenderer renderer(path);
  if (!renderer.isValid()) return {};
  const QSize device(static_cast<int>(std::lround(size.width() * ratio)),
                     static_cast<int>(std::lround(size.height() * ratio)));
  QPixmap pixmap(device);
  pixmap.fill(Qt::transparent);
  {
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
  }
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

QIcon svgIcon(const QString& path) {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64}) {
    const QPixmap pixmap = svgPixmap(path, QSize(side, side));
    if (!pixmap.isNull()) icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace dodurada
