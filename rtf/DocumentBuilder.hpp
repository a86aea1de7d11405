#pragma once
// Builds the document from the main text's events: turns RTF properties into
// Qt formats, tells which list each paragraph belongs to, adds pictures as
// document resources, and has DocumentPlacement put it all in place.

#include <QTextImageFormat>
#include <vector>

#include "rtf/DocumentPlacement.hpp"
#include "rtf/ListTableReader.hpp"
#include "rtf/QtFormats.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/TextEvents.hpp"

namespace dodurada::rtf {

class DocumentBuilder final : public TextEvents {
 public:
  // Empties the document; its default font and text options stay. The tables
  // are read as the file goes on; formats are made from them when needed.
  DocumentBuilder(QTextDocument& document, const FontTableReader& fonts,
                  const ColourTableReader& colours, const ListTableReader& lists,
                  const DocumentSettings& settings, const ReadLimits& limits = {});

  int picture(const Picture& picture) override;
  void paragraph(RtfParagraph& paragraph) override;
  void cellParagraph(RtfParagraph& paragraph) override;
  bool cellHasParagraphs() const override { return placement_.cellHasParagraphs(); }
  void endCell() override { placement_.endCell(); }
  void endRow(const std::vector<int>& cellEdges) override { placement_.endRow(cellEdges); }

  // A colour table starts: formats made so far named the old colours.
  void newColourTable() { formats_.forget(); }
  void finish() { placement_.finish(); }
  bool beyondLimits() const { return placement_.beyondLimits(); }

 private:
  // The paragraph in Qt's terms, in a buffer reused from one to the next. The
  // runs' text is taken from `paragraph`.
  const Paragraph& convert(RtfParagraph& paragraph);
  void addRuns(std::vector<RtfRun>& runs);
  std::optional<ListMembership> listOf(const ParaProps& para) const;

  QTextDocument& document_;
  DocumentPlacement placement_;
  QtFormats formats_;
  const ListTableReader& lists_;
  std::vector<QTextImageFormat> pictures_;  // of the paragraph being read
  Paragraph converted_;
};

}  // namespace dodurada::rtf
