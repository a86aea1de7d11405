#pragma once
// The text of an RTF file's paragraphs and nothing else, for a search of many
// files: no formats, no document. Tables of fonts, colours and lists, the
// pictures' data, hidden text, list numbers and every destination the full
// reader skips are skipped here too; the font table is read only for its code
// pages. \par, \cell, \row, \sect and \page end paragraphs (a cell's
// paragraphs are marked as in a table), \tab and \line read as spaces.

#include <QByteArrayView>
#include <QtGlobal>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "rtf/RtfReader.hpp"

namespace dodurada::rtf {

// The paragraphs of a file, in order, as UTF-8 in one buffer.
struct ParagraphTexts {
  struct Span {
    std::size_t start = 0;
    std::size_t size = 0;
    bool inTable = false;  // a cell's paragraph
  };
  std::string text;
  std::vector<Span> paragraphs;

  std::string_view paragraph(std::size_t i) const {
    return std::string_view(text).substr(paragraphs[i].start, paragraphs[i].size);
  }
  void clear() {
    text.clear();
    paragraphs.clear();
  }
};

// Replaces `out` with the paragraphs of the RTF data. NotRtf when the data is
// not RTF; TooLong once the text passes `maxCharacters` (paragraph ends count
// one each, as the full reader counts them), `out` then holding part of it.
ReadResult readParagraphTexts(QByteArrayView data, ParagraphTexts& out,
                              qsizetype maxCharacters = std::numeric_limits<qsizetype>::max());

}  // namespace dodurada::rtf
