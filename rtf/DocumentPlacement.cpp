#include "rtf/DocumentPlacement.hpp"

#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>

#include "rtf/PictureResources.hpp"

namespace dodurada::rtf {

namespace {

constexpr int kMaxColumns = 64;  // wider rows keep their extra cells in the last column
constexpr int kMaxCellTwips = 31680;

}  // namespace

DocumentPlacement::DocumentPlacement(QTextDocument& document)
    : document_(document), cursor_(&document), undo_(document.isUndoRedoEnabled()) {
  // Without undo records the insertion neither doubles memory nor lets an
  // undo step bring back half a file.
  document_.setUndoRedoEnabled(false);
  // One edit block: outside one, every insertion lays out its paragraph again.
  // Clearing inside it lets a view lay the new text out once, from scratch.
  cursor_.beginEditBlock();
  document_.clear();
  cursor_ = QTextCursor(&document_);
}

DocumentPlacement::~DocumentPlacement() { finish(); }

void DocumentPlacement::writeParagraph(QTextCursor& cursor, const Paragraph& paragraph,
                                       bool newBlock) {
  if (newBlock) {
    cursor.insertBlock(paragraph.block, paragraph.mark);
  } else {
    cursor.setBlockFormat(paragraph.block);
    cursor.setBlockCharFormat(paragraph.mark);
    cursor.setCharFormat(paragraph.mark);
  }
  attachList(cursor, paragraph.list);
  for (const Run& run : paragraph.runs) {
    if (run.format.isImageFormat()) {
      cursor.insertImage(run.format.toImageFormat());
    } else {
      cursor.insertText(run.text, run.format);
    }
  }
  ++paragraphs_;
}

void DocumentPlacement::attachList(QTextCursor& cursor, const std::optional<ListMembership>& list) {
  if (!list) return;
  const auto found = lists_.find(list->key);
  if (found != lists_.end()) {
    found->second->add(cursor.block());
  } else {
    lists_.emplace(list->key, cursor.createList(list->format));
  }
}

void DocumentPlacement::addParagraph(const Paragraph& paragraph) {
  if (!cell_.empty() || !row_.empty()) endRow({});
  if (table_ != nullptr) {
    // Text after a table goes into the block that follows it.
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    blockUsed_ = false;
  }
  writeParagraph(cursor_, paragraph, blockUsed_);
  blockUsed_ = true;
}

void DocumentPlacement::addCellParagraph(const Paragraph& paragraph) { cell_.push_back(paragraph); }

void DocumentPlacement::endCell() {
  row_.push_back(std::move(cell_));
  cell_.clear();
}

void DocumentPlacement::endRow(const std::vector<int>& cellEdges) {
  if (!cell_.empty()) endCell();
  if (row_.empty()) return;
  const int cells = std::min(static_cast<int>(row_.size()), kMaxColumns);
  int row = 0;
  if (table_ == nullptr) {
    if (blockUsed_) {
      // A table starts after the paragraph before it, not in a new empty one.
      cursor_.movePosition(QTextCursor::EndOfBlock);
    }
    QTextTableFormat format;
    format.setCellPadding(2);
    format.setCellSpacing(0);
    format.setBorder(1);
    QList<QTextLength> widths;
    int left = 0;
    for (std::size_t i = 0; i < cellEdges.size() && widths.size() < cells; ++i) {
      // No cell is wider than the widest page.
      const int width = std::clamp(cellEdges[i] - left, 0, kMaxCellTwips);
      widths.emplace_back(QTextLength::FixedLength, width / double{kTwipsPerPixel});
      left = cellEdges[i];
    }
    if (widths.size() == cells) format.setColumnWidthConstraints(widths);
    table_ = cursor_.insertTable(1, cells, format);
  } else {
    row = table_->rows();
    table_->appendRows(1);
    if (table_->columns() < cells) table_->appendColumns(cells - table_->columns());
  }
  for (int column = 0; column < static_cast<int>(row_.size()); ++column) {
    QTextCursor cell = table_->cellAt(row, std::min(column, cells - 1)).lastCursorPosition();
    bool used = column >= cells;
    for (const Paragraph& paragraph : row_[static_cast<std::size_t>(column)]) {
      writeParagraph(cell, paragraph, used);
      used = true;
    }
  }
  row_.clear();
}

void DocumentPlacement::finish() {
  if (finished_) return;
  finished_ = true;
  if (!cell_.empty() || !row_.empty()) endRow({});
  cursor_.endEditBlock();
  document_.setUndoRedoEnabled(undo_);
  document_.setModified(false);
}

}  // namespace dodurada::rtf
