#include "ui/widgets/CaptionLabel.hpp"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QScopedValueRollback>
#include <QStyle>
#include <cmath>

namespace dodurada {

CaptionLabel::CaptionLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

std::optional<QColor> CaptionLabel::beneath() const {
  // The nearest widget that fills its background is what lies beneath.
  const QWidget* filler = this;
  while (!filler->autoFillBackground() && !filler->isWindow() &&
         filler->parentWidget() != nullptr) {
    filler = filler->parentWidget();
  }
  const QBrush background = filler->palette().brush(filler->backgroundRole());
  if (background.style() != Qt::SolidPattern || !background.isOpaque()) return std::nullopt;
  return background.color();
}

QByteArray CaptionLabel::look() const {
  const std::optional<QColor> background = beneath();
  if (!background) return {};
  // At a fractional density a caption may start between two of the
  // screen's pixels, and its text is drawn with that offset: a picture
  // drawn from a whole pixel would differ.
  if (devicePixelRatio() != std::floor(devicePixelRatio())) return {};
  QByteArray look;
  QDataStream out(&look, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_0);
  out << text() << font().toString() << size() << devicePixelRatio()
      << palette().color(foregroundRole()).rgba() << background->rgba() << style()->name()
      << isEnabled() << static_cast<int>(alignment()) << indent() << margin() << wordWrap()
      << static_cast<int>(textFormat()) << static_cast<int>(layoutDirection());
  return look;
}

QImage CaptionLabel::picture() const {
  const std::optional<QColor> background = beneath();
  if (!background) return {};
  const qreal ratio = devicePixelRatio();
  QImage image(size() * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(*background);
  // The text alone, over the colour the widget beneath fills with.
  auto* self = const_cast<CaptionLabel*>(this);
  const QScopedValueRollback<bool> taking(self->takingPicture_, true);
  self->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

void CaptionLabel::setPicture(const QByteArray& look, const QImage& image) {
  pictureLook_ = look;
  picture_ = image;
  update();
}

void CaptionLabel::paintEvent(QPaintEvent* event) {
  if (takingPicture_) return QLabel::paintEvent(event);
  const QByteArray now = look();
  drawnFromPicture_ = !picture_.isNull() && !now.isEmpty() && now == pictureLook_;
  if (drawnFromPicture_) {
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), picture_);
    return;
  }
  QLabel::paintEvent(event);
  if (now.isEmpty() || now == lookToldOf_ || !drawnFromText_) return;
  lookToldOf_ = now;
  drawnFromText_();
}

}  // namespace dodurada
