#pragma once
// State of the window that goes with an edit of the sheet: a step of the
// document's undo history of its own, joined to the edit just made, so that
// undoing the edit undoes it too and redoing it does it again.

#include <QAbstractUndoItem>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <utility>

namespace dodurada {

// Calls `step(true)` when undone, `step(false)` when redone.
class UndoStep : public QAbstractUndoItem {
 public:
  explicit UndoStep(std::function<void(bool)> step) : step_(std::move(step)) {}
  void undo() override { step_(true); }
  void redo() override { step_(false); }

 private:
  std::function<void(bool)> step_;
};

// Adds `step` to the last step of `document`'s undo history (the edit just
// made), as part of it, the document's modified flag left as it was.
// Nothing when the document keeps no history.
inline void appendToLastUndoStep(QTextDocument& document, std::function<void(bool)> step) {
  if (!document.isUndoRedoEnabled()) return;
  // Part of the edit: the sheet is as modified as the edit left it.
  const bool modified = document.isModified();
  QTextCursor cursor(&document);
  cursor.joinPreviousEditBlock();
  document.appendUndoItem(new UndoStep(std::move(step)));
  cursor.endEditBlock();
  document.setModified(modified);
}

}  // namespace dodurada
