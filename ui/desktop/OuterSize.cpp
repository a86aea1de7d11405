#include "ui/desktop/OuterSize.hpp"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "ui/desktop/WindowSystem.hpp"

namespace dodurada {

namespace {

// How long after the first show the frame is waited for, and how often it
// is looked at: a window manager frames a new window within moments, but
// tells of it in no event of its own.
constexpr int kLookEveryMs = 20;
constexpr int kLooks = 150;
constexpr char kKeeperName[] = "outerSizeKeeper";

// The outer size that fits `area`, and its place there: at `place` moved
// inside the area, or centred, and so with the whole title bar inside it.
QRect fittedPlace(QSize outer, const QRect& area, std::optional<QPoint> place) {
  QRect placed(QPoint(), outer.boundedTo(area.size()));
  if (!place) {
    placed.moveCenter(area.center());
    return placed;
  }
  placed.moveTopLeft(*place);
  if (placed.right() > area.right()) placed.moveRight(area.right());
  if (placed.bottom() > area.bottom()) placed.moveBottom(area.bottom());
  if (placed.left() < area.left()) placed.moveLeft(area.left());
  if (placed.top() < area.top()) placed.moveTop(area.top());
  return placed;
}

// Watches the window until the frame is known, corrects it once, and goes.
class OuterSizeKeeper : public QObject {
 public:
  OuterSizeKeeper(QWidget& window, QSize outer)
      : QObject(&window), window_(&window), outer_(outer) {
    setObjectName(QLatin1String(kKeeperName));
    window.installEventFilter(this);
    timer_.setInterval(kLookEveryMs);
    connect(&timer_, &QTimer::timeout, this, &OuterSizeKeeper::look);
  }

  // The frame of the user's last run, instead of the design's size centred.
  void restore(QRect frame) {
    outer_ = frame.size();
    place_ = frame.topLeft();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_ || timer_.isActive()) return false;
    if (event->type() == QEvent::Show) {
      fitBeforeFraming();
      timer_.start();
    }
    return false;
  }

 private:
  // Before it is mapped, the window already fits the available area with
  // the frame it was sized for, so that no window manager has to push it
  // off the screen's edge or cut it.
  void fitBeforeFraming() {
    const QScreen* screen = window_->screen();
    if (screen == nullptr) return;
    const QSize guessedFrame = outer_ - window_->size();
    const QSize fitted = outer_.boundedTo(screen->availableGeometry().size()) - guessedFrame;
    if (fitted.isValid() && fitted != window_->size()) window_->resize(fitted);
    shownSize_ = window_->size();
  }

  void look() {
    if (++looks_ > kLooks) {
      finish();  // no frame came: the window stays as it is
      return;
    }
    QWindow* handle = window_ == nullptr ? nullptr : window_->windowHandle();
    if (handle == nullptr || !window_->isVisible()) return;
    const QMargins frame = handle->frameMargins();
    if (frame.isNull()) return;  // not framed yet
    // While the window manager builds its frame, the margins read from it can
    // be anything, even negative (a frame still smaller than the window):
    // only margins that make sense and held still since the last look count.
    const bool plausible = frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
                           frame.bottom() >= 0 &&
                           frame.left() + frame.right() < outer_.width() / 2 &&
                           frame.top() + frame.bottom() < outer_.height() / 2;
    const bool steady = frame == lastFrame_;
    lastFrame_ = frame;
    if (!plausible || !steady) return;
    // Sized by someone else meanwhile, the user or the window manager: theirs
    // is the last word.
    if (window_->size() != shownSize_) {
      finish();
      return;
    }
    QRect area = handle->geometry();
    if (const QScreen* screen = window_->screen()) area = screen->availableGeometry();
    const QRect placed = fittedPlace(outer_, area, place_);
    window_->resize(placed.size().shrunkBy(frame));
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
  std::optional<QPoint> place_;
  QSize shownSize_;
  QMargins lastFrame_;
  QTimer timer_;
  int looks_ = 0;
};

}  // namespace

void keepOuterSize(QWidget& window, QSize outer) {
  if (compositorPlacesWindows()) return;
  new OuterSizeKeeper(window, outer);
}

void releaseOuterSize(QWidget& window) {
  delete window.findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly);
}

void keepOuterPlace(QWidget& window, QRect frame) {
  // Found by its name: the keeper is this file's own, without a meta-object.
  QObject* keeper =
      window.findChild<QObject*>(QLatin1String(kKeeperName), Qt::FindDirectChildrenOnly);
  if (keeper == nullptr || !frame.isValid()) return;
  static_cast<OuterSizeKeeper*>(keeper)->restore(frame);
}

}  // namespace dodurada
