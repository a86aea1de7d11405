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
  // Wraps the desktop's native style.
  DeferredIconStyle() = default;
  // Wraps the style of that name ("fusion", "windows" …).
  explicit DeferredIconStyle(const QString& key) : QProxyStyle(key) {}

  // Becomes the application's style, wrapping the one Qt picked: the user's
  // -style or QT_STYLE_OVERRIDE, else the desktop's.
  static void install();

  QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace dodurada
