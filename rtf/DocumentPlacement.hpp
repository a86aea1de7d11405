#pragma once
// Places whole paragraphs into a document, with their runs and formats in Qt's
// terms: in lists, and in table rows made of cells. It alone touches the
// document, through one edit block.

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <compare>
#include <map>
#include <optional>
#include <vector>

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
  explicit DocumentPlacement(QTextDocument& document);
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

 private:
  // Into the cursor's block, or a new one after it.
  void writeParagraph(QTextCursor& cursor, const Paragraph& paragraph, bool newBlock);
  void attachList(QTextCursor& cursor, const std::optional<ListMembership>& list);

  QTextDocument& document_;
  QTextCursor cursor_;
  bool undo_;
  bool blockUsed_ = false;  // the cursor's block already holds a paragraph
  int paragraphs_ = 0;
  bool finished_ = false;

  std::map<ListKey, QTextList*> lists_;
  QTextTable* table_ = nullptr;  // the table that rows join, until a paragraph leaves it
  std::vector<std::vector<Paragraph>> row_;
  std::vector<Paragraph> cell_;
};

}  // namespace dodurada::rtf
