#pragma once
// The main text's destination, and the \listtext number before a list item:
// character and paragraph properties, the text itself in the code page of its
// font, and the words that end paragraphs, cells and rows.

#include <vector>

#include "rtf/DestinationReader.hpp"
#include "rtf/FontTableReader.hpp"
#include "rtf/ParagraphAssembler.hpp"

namespace dodurada::rtf {

// The cells of the row being defined: \trowd, \cellx, \trleft, \trautofit.
struct RowDefinition {
  std::vector<int> cellEdges;  // twips from the row's left edge
  int left = 0;
  bool autoFit = false;
};

class TextReader final : public DestinationReader {
 public:
  using Target = ParagraphAssembler::Target;

  TextReader(Target target, ParagraphAssembler& assembler, RowDefinition& row,
             DocumentSettings& settings, const FontTableReader& fonts)
      : target_(target), assembler_(assembler), row_(row), settings_(settings), fonts_(fonts) {}

  void word(Properties& group, const WordEvent& event) override;
  void text(Properties& group, QStringView characters) override;
  void bytes(Properties& group, QByteArrayView data, bool escaped) override;

 private:
  // The words that are not properties of the group.
  void structureWord(Properties& group, const WordEvent& event);
  const UpperHalf& codePage(const CharProps& props) const;

  Target target_;
  ParagraphAssembler& assembler_;
  RowDefinition& row_;
  DocumentSettings& settings_;
  const FontTableReader& fonts_;
};

}  // namespace dodurada::rtf
