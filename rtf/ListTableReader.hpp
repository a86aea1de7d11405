#pragma once
// List definitions: the \listtable and \listoverridetable destinations, which
// paragraphs name through \ls and \ilvl, and the older \pn paragraph numbering
// that writers still add for older readers.

#include <QTextListFormat>
#include <map>
#include <optional>
#include <vector>

#include "rtf/DestinationReader.hpp"

namespace dodurada::rtf {

// What a list level looks like in the view.
struct ListLevel {
  QTextListFormat::Style style = QTextListFormat::ListDisc;
  int leftTwips = 0;  // \li of the level: where its text starts
};

class ListTableReader final : public DestinationReader {
 public:
  // Words of both tables; nested groups need no telling apart, as every level
  // and override starts with its own word.
  void word(Properties& group, const WordEvent& event) override;
  void text(Properties&, QStringView) override {}
  void bytes(Properties&, QByteArrayView, bool) override {}

  // The level `level` of the list that override `ls` names; nothing when the
  // tables do not define it.
  std::optional<ListLevel> find(int ls, int level) const;

 private:
  struct List {
    int id = 0;
    std::vector<ListLevel> levels;
  };
  enum class Last : std::uint8_t { None, List, Override };

  void overrideWord(const WordEvent& event);
  void levelWord(const WordEvent& event);

  std::vector<List> lists_;
  std::map<int, int> overrides_;  // \ls number → \listid
  int overrideLs_ = 0;
  int overrideId_ = 0;
  bool overrideOpen_ = false;
  Last last_ = Last::None;
};

// The \pn destination of one paragraph: its numbering kind.
class ParagraphNumberingReader final : public DestinationReader {
 public:
  void begin() override { style_.reset(); }
  void word(Properties& group, const WordEvent& event) override;
  void text(Properties&, QStringView) override {}
  void bytes(Properties&, QByteArrayView, bool) override {}
  std::optional<QTextListFormat::Style> style() const { return style_; }

 private:
  std::optional<QTextListFormat::Style> style_;
};

}  // namespace dodurada::rtf
