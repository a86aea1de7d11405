#include "resources/Pictures.hpp"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

namespace dodurada {
namespace {

const QString kFolder = QStringLiteral(":/pictures/");

// The screen densities every picture is drawn for: desktops at 100, 150 and
// 200 %.
constexpr qreal kDrawnRatios[] = {1.0, 1.5, 2.0};

QString drawingPath(const QString& name, QSize pixels) {
  return kFolder + name + QStringLiteral("-%1x%2.png").arg(pixels.width()).arg(pixels.height());
}

// Read as PNG and nothing else: left to guess, the reader would first load
// every image format plugin installed (and the SVG, JPEG... libraries they
// bring) to ask each whether it reads PNG.
QImage readDrawing(const QString& path) {
  QImageReader reader(path, "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

// The pixel sizes the picture was drawn at, read from the drawings' names
// ("globe-32x32.png").
QList<QSize> drawnSizes(const QString& name) {
  const QString prefix = name + QLatin1Char('-');
  const QString suffix = QStringLiteral(".png");
  QList<QSize> sizes;
  for (const QString& file : QDir(kFolder).entryList(QDir::Files)) {
    if (!file.startsWith(prefix) || !file.endsWith(suffix)) continue;
    const QStringView size =
        QStringView(file).sliced(prefix.size(), file.size() - prefix.size() - suffix.size());
    const qsizetype cross = size.indexOf(QLatin1Char('x'));
    bool wide = false;
    bool high = false;
    const int width = size.left(cross).toInt(&wide);
    const int height = size.sliced(cross + 1).toInt(&high);
    if (cross > 0 && wide && high && width > 0 && height > 0) sizes.append(QSize(width, height));
  }
  // Smallest first, the order icons list their sizes in.
  std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
    return qint64{a.width()} * a.height() < qint64{b.width()} * b.height();
  });
  return sizes;
}

// The drawing to scale for a size the picture was not drawn at: the smallest
// one that covers it, else the largest.
std::optional<QSize> closestDrawing(const QString& name, QSize pixels) {
  std::optional<QSize> best;
  const auto area = [](QSize size) { return qint64{size.width()} * size.height(); };
  for (const QSize drawn : drawnSizes(name)) {
    const bool covers = drawn.width() >= pixels.width() && drawn.height() >= pixels.height();
    const bool bestCovers =
        best && best->width() >= pixels.width() && best->height() >= pixels.height();
    if (!best || (covers && (!bestCovers || area(drawn) < area(*best))) ||
        (!covers && !bestCovers && area(drawn) > area(*best))) {
      best = drawn;
    }
  }
  return best;
}

// A button's picture, decoded only for the densities it is shown at, and
// only when first drawn: the start decodes none, a screen at 100 % one.
// Anything but the drawn size at a drawn density is answered by the icon
// that holds every density, made then.
class DensityIconEngine : public QIconEngine {
 public:
  DensityIconEngine(QString name, QSize size) : name_(std::move(name)), size_(size) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    // `size` is in device pixels here.
    for (std::size_t i = 0; i < std::size(kDrawnRatios); ++i) {
      const qreal ratio = kDrawnRatios[i];
      if (mode != QIcon::Normal || ratio != scale || size != devicePixels(ratio)) continue;
      if (drawn_[i].isNull()) drawn_[i] = picturePixmap(name_, size_, ratio);
      return drawn_[i];
    }
    return every().pixmap(size / scale, scale, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    every().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return every().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return every().availableSizes(mode, state);
  }
  void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override {
    every().addPixmap(pixmap, mode, state);
  }
  bool isNull() override { return every().isNull(); }
  QString key() const override { return QStringLiteral("DensityIconEngine"); }
  QIconEngine* clone() const override { return new DensityIconEngine(*this); }

 private:
  QSize devicePixels(qreal ratio) const {
    return {static_cast<int>(std::lround(size_.width() * ratio)),
            static_cast<int>(std::lround(size_.height() * ratio))};
  }
  QIcon& every() {
    if (!every_) {
      every_.emplace();
      for (const qreal ratio : kDrawnRatios) {
        const QPixmap pixmap = picturePixmap(name_, size_, ratio);
        if (!pixmap.isNull()) every_->addPixmap(pixmap);
      }
    }
    return *every_;
  }

  QString name_;
  QSize size_;
  std::array<QPixmap, std::size(kDrawnRatios)> drawn_;
  std::optional<QIcon> every_;
};

}  // namespace

QPixmap picturePixmap(const QString& name, QSize size, qreal ratio) {
  if (size.isEmpty()) return {};
  const QSize pixels(static_cast<int>(std::lround(size.width() * ratio)),
                     static_cast<int>(std::lround(size.height() * ratio)));
  QImage image;
  if (const QString exact = drawingPath(name, pixels); QFile::exists(exact)) {
    image = readDrawing(exact);
  } else if (const std::optional<QSize> closest = closestDrawing(name, pixels)) {
    // The picture fills the area whatever its shape, as it did when drawn.
    image = readDrawing(drawingPath(name, *closest))
                .scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(std::move(image));
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

QIcon pictureIcon(const QString& name) {
  QIcon icon;
  for (const QSize drawn : drawnSizes(name)) {
    icon.addPixmap(QPixmap::fromImage(readDrawing(drawingPath(name, drawn))));
  }
  return icon;
}

QIcon pictureIcon(const QString& name, QSize size) {
  return QIcon(new DensityIconEngine(name, size));
}

}  // namespace dodurada
