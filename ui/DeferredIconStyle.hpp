#pragma once
// The application's style, whose standard icons (arrows, dialog buttons) are
// read from their image files only when first drawn. Several widgets of the
// main window ask for such icons when they are built and never show them
// (the month grid's hidden month bar, the menu bar's overflow button); read
// at once, the first of them would also load every image format plugin
// installed, and the libraries they bring, to find one that reads PNG.

#include <QProxyStyle>

namespace dodurada {

class DeferredIconStyle : public QProxyStyle {
 public:
  // Wraps the style the application would use otherwise.
  DeferredIconStyle() = default;

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace dodurada
