#pragma once
// Draws a ring inside a control while it holds the keyboard focus, for the
// controls whose own look does not show it (picture buttons, scroll bars, a
// button with a face and colours of its own). Like the style's own focus
// marks, it shows only once the keyboard has moved the focus in that window,
// so a mouse user never sees it.

#include <QHash>
#include <QObject>

class QWidget;

namespace dodurada {

class FocusRing : public QObject {
 public:
  explicit FocusRing(QObject* parent = nullptr);

  // Draws the ring on `control` whenever it holds the focus; on `surface`
  // instead when the control is drawn there (a view's viewport covers it).
  void watch(QWidget& control, QWidget* surface = nullptr);

  // Whether the ring is drawn on `control` now.
  static bool shows(const QWidget& control);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The surface each watched control is drawn on, and back.
  QHash<QObject*, QWidget*> surfaces_;
  QHash<QObject*, QWidget*> holders_;
  bool painting_ = false;
};

}  // namespace dodurada
