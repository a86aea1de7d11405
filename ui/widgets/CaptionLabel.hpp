#pragma once
// A caption that can be drawn from a picture of itself: the window keeps
// each caption's picture between starts (CaptionFits), and a caption given
// one draws it for as long as it still looks as it did when the picture was
// taken. Drawing the picture needs no font, so a start that finds every
// picture matches and loads none of the captions' fonts. Any change that
// could change its pixels (text, font, size, colours, the colour beneath,
// the style, the screen's density) makes it draw its text again.
//
// It stays a QLabel in every other way: a screen reader reads its text.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLabel>
#include <functional>
#include <optional>

namespace dodurada {

class CaptionLabel : public QLabel {
 public:
  explicit CaptionLabel(const QString& text, QWidget* parent = nullptr);

  // What decides the caption's pixels besides the font setup. Empty when
  // what lies beneath it is not one flat colour, or the screen's density is
  // fractional: its pixels would then depend on its place, and no picture
  // is drawn or worth taking.
  QByteArray look() const;
  // The colour beneath the caption, when one flat colour.
  std::optional<QColor> beneath() const;

  // The caption drawn now, on the colour beneath it, as the screen shows
  // it wherever it is scrolled to; null when look() is empty.
  QImage picture() const;
  // The picture to draw while look() is `look`.
  void setPicture(const QByteArray& look, const QImage& image);
  // Whether the last drawing was the picture's.
  bool drawnFromPicture() const { return drawnFromPicture_; }

  // Called after the caption was drawn from its text where a picture could
  // be taken, once for each look.
  void setDrawnFromText(std::function<void()> drawnFromText) {
    drawnFromText_ = std::move(drawnFromText);
  }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QByteArray pictureLook_;
  QImage picture_;
  bool drawnFromPicture_ = false;
  bool takingPicture_ = false;
  QByteArray lookToldOf_;
  std::function<void()> drawnFromText_;
};

}  // namespace dodurada
