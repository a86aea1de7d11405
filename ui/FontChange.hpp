#pragma once
// The view's font as a step of the sheet's undo history: a redraw in another
// font is one change, and one undo brings the old font back with the text.

#include <QAbstractUndoItem>
#include <QFont>
#include <QPointer>
#include <QTextEdit>

namespace dodurada {

class FontChange : public QAbstractUndoItem {
 public:
  FontChange(QTextEdit* view, QFont before, QFont after)
      : view_(view), before_(std::move(before)), after_(std::move(after)) {}

  void undo() override { set(before_); }
  void redo() override { set(after_); }

 private:
  void set(const QFont& font) {
    if (view_ == nullptr) return;
    view_->setFont(font);
    view_->document()->setDefaultFont(font);
  }

  QPointer<QTextEdit> view_;
  QFont before_;
  QFont after_;
};

}  // namespace dodurada
