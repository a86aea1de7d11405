#pragma once
// List definitions: the \listtable and \listoverridetable destinations, which
// paragraphs name through \ls and \ilvl, and the older \pn paragraph numbering
// that writers still add for older readers.

#include <QTextListFormat>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

namespace dodurada::rtf {

// What a list level looks like in the view.
struct ListLevel {
  QTextListFormat::Style style = QTextListFormat::ListDisc;
  int leftTwips = 0;  // \li of the level: where its text starts
};

class ListTableReader {
 public:
  // Words of both tables; nested groups need no telling apart, as every level
  // and override starts with its own word.
  void word(std::string_view word, bool hasParameter, int parameter);

  // The level `level` of the list that override `ls` names; nothing when the
  // tables do not define it.
  std::optional<ListLevel> find(int ls, int level) const;

 private:
  struct List {
    int id = 0;
    std::vector<ListLevel> levels;
  };
  enum class Last : std::uint8_t { None, List, Override };

  std::vector<List> lists_;
  std::map<int, int> overrides_;  // \ls number → \listid
  int overrideLs_ = 0;
  int overrideId_ = 0;
  bool overrideOpen_ = false;
  Last last_ = Last::None;
};

// The \pn destination of one paragraph: its numbering kind.
class ParagraphNumberingReader {
 public:
  void clear() { style_.reset(); }
  void word(std::string_view word);
  std::optional<QTextListFormat::Style> style() const { return style_; }

 private:
  std::optional<QTextListFormat::Style> style_;
};

// The list style of an RTF number format (\levelnfc).
QTextListFormat::Style listStyleOfNumberFormat(int numberFormat);
// The \levelnfc of a list style, the inverse of the above.
int numberFormatOfListStyle(QTextListFormat::Style style);

}  // namespace dodurada::rtf
