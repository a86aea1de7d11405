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

DocumentPlacement::DocumentPlacement(QTextDocument& document, const ReadLimits& limits)
    : document_(document),
      limits_(limits),
      cursor_(&document),
      undo_(document.isUndoRedoEnabled()) {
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

void DocumentPlacement::receive(const Paragraph& paragraph) {
  ++received_.paragraphs;
  if (paragraph.list) ++received_.listParagraphs;
}

void DocumentPlacement::addParagraph(const Paragraph& paragraph) {
  receive(paragraph);
  if (!cell_.empty() || !row_.empty()) endRow({});
  if (!table_.empty()) {
    placeTable();
    // Text after a table goes into the block that follows it.
    blockUsed_ = false;
  }
  writeParagraph(cursor_, paragraph, blockUsed_);
  blockUsed_ = true;
}

void DocumentPlacement::addCellParagraph(const Paragraph& paragraph) {
  receive(paragraph);
  cell_.push_back(paragraph);
  countTable();
}

void DocumentPlacement::endCell() {
  const auto paragraphs = static_cast<qsizetype>(cell_.size());
  const bool ownColumn = row_.size() < kMaxColumns;
  tableExtraParagraphs_ += ownColumn ? std::max<qsizetype>(paragraphs - 1, 0) : paragraphs;
  row_.push_back(std::move(cell_));
  cell_.clear();
  tableColumns_ = std::max(tableColumns_, std::min(static_cast<int>(row_.size()), kMaxColumns));
  countTable();
}

void DocumentPlacement::countTable() {
  const auto open = static_cast<qsizetype>(cell_.size());
  const bool ownColumn = row_.size() < kMaxColumns;
  const int opened = static_cast<int>(row_.size()) + (open > 0 ? 1 : 0);
  const auto columns = qsizetype{std::max(tableColumns_, std::min(opened, kMaxColumns))};
  const qsizetype openExtra = open == 0 ? 0 : ownColumn ? open - 1 : open;
  const auto rows = static_cast<qsizetype>(table_.size()) + 1;
  received_.tableParagraphs =
      placedTableParagraphs_ + rows * columns + tableExtraParagraphs_ + openExtra;
}

void DocumentPlacement::endRow(const std::vector<int>& cellEdges) {
  if (!cell_.empty()) endCell();
  if (row_.empty()) return;
  table_.push_back(Row{std::move(row_), cellEdges});
  row_.clear();
}

void DocumentPlacement::placeTable() {
  const auto columnsOf = [](const Row& row) {
    return std::min(static_cast<int>(row.cells.size()), kMaxColumns);
  };
  // The first row shapes the table; a wider row further down widens it, each
  // new column as wide as the last one.
  const Row& first = table_.front();
  int columns = 0;
  for (const Row& row : table_) columns = std::max(columns, columnsOf(row));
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
  for (std::size_t i = 0; i < first.cellEdges.size() && widths.size() < columnsOf(first); ++i) {
    // No cell is wider than the widest page.
    const int width = std::clamp(first.cellEdges[i] - left, 0, kMaxCellTwips);
    widths.emplace_back(QTextLength::FixedLength, width / double{kTwipsPerPixel});
    left = first.cellEdges[i];
  }
  if (widths.size() == columnsOf(first)) {
    while (widths.size() < columns) widths.append(widths.back());
    format.setColumnWidthConstraints(widths);
  }
  QTextTable* table = cursor_.insertTable(static_cast<int>(table_.size()), columns, format);
  for (std::size_t row = 0; row < table_.size(); ++row) {
    const std::vector<Cell>& cells = table_[row].cells;
    const int shown = columnsOf(table_[row]);
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      QTextCursor cell =
          table->cellAt(static_cast<int>(row), std::min(column, shown - 1)).lastCursorPosition();
      bool used = column >= shown;
      for (const Paragraph& paragraph : cells[static_cast<std::size_t>(column)]) {
        writeParagraph(cell, paragraph, used);
        used = true;
      }
    }
  }
  cursor_ = table->lastCursorPosition();
  cursor_.movePosition(QTextCursor::NextBlock);
  table_.clear();
  placedTableParagraphs_ = received_.tableParagraphs;
  tableColumns_ = 0;
  tableExtraParagraphs_ = 0;
}

void DocumentPlacement::finish() {
  if (finished_) return;
  finished_ = true;
  if (!cell_.empty() || !row_.empty()) endRow({});
  if (!table_.empty()) placeTable();
  cursor_.endEditBlock();
  document_.setUndoRedoEnabled(undo_);
  document_.setModified(false);
}

}  // namespace dodurada::rtf
