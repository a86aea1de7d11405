#pragma once
// Places whole paragraphs into a document, with their runs and formats in Qt's
// terms: in lists, and in table rows made of cells. It alone touches the
// document, through one edit block. A table's rows are gathered until the
// table ends and then inserted in one go: Qt rebuilds a table's grid of cells
// after each row appended, which made a long table cost the square of its
// rows.

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <compare>
#include <map>
#include <optional>
#include <vector>

#include "rtf/RtfReader.hpp"

class QTextDocument;
class QTextList;
class QTextTable;

namespace dodurada::rtf {

struct Run {
  QString text;  // no paragraph separators; an image is one U+FFFC
  QTextCharFormat format;
};

// Which list a paragraph belongs to: paragraphs of the same key share one.
struct ListKey {
  int source = 0;  // what numbers the list: \ls, or the older \pn
  int number = 0;  // the \ls number, or the \pn style
  int level = 0;

  auto operator<=>(const ListKey&) const = default;
};

struct ListMembership {
  ListKey key;
  QTextListFormat format;
};

struct Paragraph {
  std::vector<Run> runs;
  QTextBlockFormat block;
  QTextCharFormat mark;  // the format of the paragraph mark, which an empty line shows
  std::optional<ListMembership> list;
};

class DocumentPlacement {
 public:
  // Empties the document; its default font and text options stay.
  explicit DocumentPlacement(QTextDocument& document, const ReadLimits& limits = {});
  ~DocumentPlacement();
  DocumentPlacement(const DocumentPlacement&) = delete;
  DocumentPlacement& operator=(const DocumentPlacement&) = delete;

  QTextDocument& document() { return document_; }

  // A paragraph outside any table. A row still open is closed first.
  void addParagraph(const Paragraph& paragraph);
  // A paragraph of the cell being read.
  void addCellParagraph(const Paragraph& paragraph);
  void endCell();
  bool cellHasParagraphs() const { return !cell_.empty(); }
  // Ends a row; `cellEdges` are the right edges of its cells in twips from the
  // row's left edge, as \cellx gives them.
  void endRow(const std::vector<int>& cellEdges);
  // Closes what is open. The builder adds nothing after this.
  void finish();

  int paragraphs() const { return paragraphs_; }
  // More came than the limits allow: what came is still placed, but the
  // reader stops.
  bool beyondLimits() const {
    return received_.paragraphs > limits_.paragraphs ||
           received_.listParagraphs > limits_.listParagraphs ||
           received_.tableParagraphs > limits_.tableParagraphs ||
           received_.pictures > limits_.pictures;
  }
  void addPicture() { ++received_.pictures; }

 private:
  // Into the cursor's block, or a new one after it.
  void writeParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool newBlock);
  void attachList(QTextCursor& cursor, const std::optional<ListMembership>& list);
  // Inserts the rows gathered so far as one table.
  void placeTable();

  using Cell = std::vector<Paragraph>;
  struct Row {
    std::vector<Cell> cells;
    std::vector<int> cellEdges;
  };

  // Counts what came, as it comes.
  void receive(const Paragraph& paragraph);
  // The paragraphs of the tables so far, that being read as it stands.
  void countTable();

  QTextDocument& document_;
  const ReadLimits limits_;
  // Paragraphs in tables are counted as the document will hold them: every
  // row of a table as wide as its widest, each cell with one paragraph at
  // least, the cells beyond the last column adding theirs to it.
  ReadLimits received_{0, 0, 0, 0, 0};
  qsizetype placedTableParagraphs_ = 0;  // in the tables before this one
  int tableColumns_ = 0;                 // of the table being read, so far
  qsizetype tableExtraParagraphs_ = 0;   // beyond the first of each cell
  QTextCursor cursor_;
  bool undo_;
  bool blockUsed_ = false;  // the cursor's block already holds a paragraph
  int paragraphs_ = 0;
  bool finished_ = false;

  std::map<ListKey, QTextList*> lists_;
  std::vector<Row> table_;  // the rows of the table being read, not yet placed
  std::vector<Cell> row_;
  Cell cell_;
};

}  // namespace dodurada::rtf
