#pragma once
// The main text's destination, and the \listtext number before a list item:
// character and paragraph properties, the text itself in the code page of its
// font, and the words that end paragraphs, cells and rows.

#include <QStringDecoder>
#include <optional>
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
  int codePage(const CharProps& props) const;
  void keep(Properties& group, QStringView characters);
  // Bytes of a double-byte code page: false when the system cannot decode it.
  bool doubleBytes(Properties& group, int codePage, QByteArrayView data);
  // A lead byte waiting for its trail ends with anything but bytes.
  void endCharacter() {
    if (wide_) wide_->resetState();
  }

  Target target_;
  ParagraphAssembler& assembler_;
  RowDefinition& row_;
  DocumentSettings& settings_;
  const FontTableReader& fonts_;
  // The decoder of the double-byte code page last met, which keeps a lead
  // byte until its trail comes (often "\'83V": the trail is plain text).
  std::optional<QStringDecoder> wide_;
  int wideCodePage_ = 0;
};

}  // namespace dodurada::rtf
