#pragma once
// Builds a document from what the RTF reader found: whole paragraphs with
// their runs and formats, list membership, and table rows made of cells. The
// builder alone touches the document, through one edit block.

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

// Which list a paragraph belongs to: the \ls override and the level, both
// kept whole so that no two lists of a file can meet, whatever their numbers.
struct ListKey {
  int listOverride = 0;  // 0: the older \pn numbering, whose style is `level`
  int level = 0;
  auto operator<=>(const ListKey&) const = default;
};

struct ListMembership {
  ListKey key;  // paragraphs of the same key belong to the same list
  QTextListFormat format;
};

struct Paragraph {
  std::vector<Run> runs;
  QTextBlockFormat block;
  QTextCharFormat mark;  // the format of the paragraph mark, which an empty line shows
  std::optional<ListMembership> list;
};

class DocumentBuilder {
 public:
  // Empties the document; its default font and text options stay.
  explicit DocumentBuilder(QTextDocument& document);
  ~DocumentBuilder();
  DocumentBuilder(const DocumentBuilder&) = delete;
  DocumentBuilder& operator=(const DocumentBuilder&) = delete;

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
