#pragma once
// What the main text of an RTF file is made of, as the reader meets it:
// paragraphs of runs, cells, rows with the edges of their cells, and pictures,
// with their properties as the file states them. A builder turns them into a
// document.

#include <QString>
#include <vector>

#include "rtf/PictureReader.hpp"
#include "rtf/TextProperties.hpp"

namespace dodurada::rtf {

inline constexpr int kNoPicture = -1;

// Text in one set of character properties, or one picture.
struct RtfRun {
  QString text;  // a picture's is U+FFFC
  CharProps props;
  int picture = kNoPicture;  // what TextEvents::picture returned
  bool surrogates = false;   // may hold halves of pairs, which \u can name alone
};

struct RtfParagraph {
  // The list number as text (\listtext), for readers that cannot draw lists.
  std::vector<RtfRun> numberRuns;
  std::vector<RtfRun> runs;
  ParaProps para;
  CharProps mark;  // the properties of the paragraph mark
};

class TextEvents {
 public:
  virtual ~TextEvents() = default;

  // A picture of the paragraph being read; the run that shows it names the
  // number returned, until the paragraph ends.
  virtual int picture(const Picture& picture) = 0;
  // A paragraph outside any table; a row still open is closed first. The
  // receiver may take its runs' text; the paragraph is emptied afterwards.
  virtual void paragraph(RtfParagraph& paragraph) = 0;
  // A paragraph of the cell being read, handed on in the same way.
  virtual void cellParagraph(RtfParagraph& paragraph) = 0;
  virtual bool cellHasParagraphs() const = 0;
  virtual void endCell() = 0;
  // `cellEdges`: the right edges of the row's cells in twips from its left
  // edge; none when the columns fit their content.
  virtual void endRow(const std::vector<int>& cellEdges) = 0;
};

}  // namespace dodurada::rtf
