#pragma once
// Where a block of a sheet's document ends, and the table that holds it:
// what the day attribution, the joins and the shared days all ask of a block.

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

namespace dodurada {

// The position of the block's last character, before its paragraph break.
inline int blockEnd(const QTextBlock& block) { return block.position() + block.length() - 1; }

// The frame (a table, as a rule) right under the root that holds the block;
// null for a block of the root frame itself.
inline const QTextFrame* topFrameOf(const QTextDocument& document, const QTextBlock& block) {
  const QTextFrame* frame = QTextCursor(block).currentFrame();
  if (frame == nullptr || frame == document.rootFrame()) return nullptr;
  while (frame->parentFrame() != nullptr && frame->parentFrame() != document.rootFrame()) {
    frame = frame->parentFrame();
  }
  return frame;
}

}  // namespace dodurada
