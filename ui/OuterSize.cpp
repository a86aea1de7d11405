#include "ui/OuterSize.hpp"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace dodurada {

namespace {

// How long after the first show the frame is waited for, and how often it
// is looked at: a window manager frames a new window within moments, but
// tells of it in no event of its own.
constexpr int kLookEveryMs = 20;
constexpr int kLooks = 150;

// Watches the window until the frame is known, corrects it once, and goes.
class OuterSizeKeeper : public QObject {
 public:
  OuterSizeKeeper(QWidget& window, QSize outer)
      : QObject(&window), window_(&window), outer_(outer) {
    window.installEventFilter(this);
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, &OuterSizeKeeper::look);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show && !timer_.isActive()) timer_.start();
    return false;
  }

 private:
  void look() {
    if (++looks_ > kLooks) {
      finish();  // no frame came: the window stays as it is
      return;
    }
    QWindow* handle = window_ == nullptr ? nullptr : window_->windowHandle();
    if (handle == nullptr || !window_->isVisible()) return;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return;  // not framed yet
    window_->resize(outer_.shrunkBy(frame));
    QRect placed(QPoint(), outer_);
    if (const QScreen* screen = window_->screen()) {
      placed.moveCenter(screen->availableGeometry().center());
    }
    // Placed through the native window, which knows its frame already; the
    // widget may learn of it only later.
    handle->setFramePosition(placed.topLeft());
    finish();
  }

  void finish() {
    timer_.stop();
    if (window_ != nullptr) window_->removeEventFilter(this);
    deleteLater();
  }

  QPointer<QWidget> window_;
  QSize outer_;
  QTimer timer_;
  int looks_ = 0;
};

}  // namespace

void keepOuterSize(QWidget& window, QSize outer) { new OuterSizeKeeper(window, outer); }

}  // namespace dodurada
