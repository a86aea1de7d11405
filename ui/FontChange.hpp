#pragma once
// The view's font as a step of the sheet's undo history: a redraw in another
// font is one change, and one undo brings the old font back with the text.
// Other changes outside the text likewise (SideChange).

#include <QAbstractUndoItem>
#include <QFont>
#include <QPointer>
#include <QTextEdit>
#include <functional>

namespace dodurada {

class FontChange : public QAbstractUndoItem {
 public:
  // `shown` is told the font the view has after an undo or a redo.
  FontChange(QTextEdit* view, QFont before, QFont after,
             std::function<void(const QFont&)> shown = {})
      : view_(view),
        before_(std::move(before)),
        after_(std::move(after)),
        shown_(std::move(shown)) {}

  void undo() override { set(before_); }
  void redo() override { set(after_); }

 private:
  void set(const QFont& font) {
    if (view_ == nullptr) return;
    view_->setFont(font);
    view_->document()->setDefaultFont(font);
    if (shown_) shown_(font);
  }

  QPointer<QTextEdit> view_;
  QFont before_;
  QFont after_;
  std::function<void(const QFont&)> shown_;
};

// A change outside the document (the user's choices) as a step of the
// sheet's undo history, with the redraw it caused: undone and redone with it,
// so the sheet and the choices never disagree.
class SideChange : public QAbstractUndoItem {
 public:
  SideChange(std::function<void()> undone, std::function<void()> redone)
      : undone_(std::move(undone)), redone_(std::move(redone)) {}

  void undo() override { undone_(); }
  void redo() override { redone_(); }

 private:
  std::function<void()> undone_;
  std::function<void()> redone_;
};

}  // namespace dodurada
