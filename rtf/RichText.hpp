#pragma once
// Formatted text read from a file, held apart from any QTextDocument so that a
// document is only touched once the whole file has been read.

#include <QString>
#include <QTextCharFormat>
#include <vector>

class QTextDocument;

namespace dodurada::rtf {

struct RichRun {
  QString text;    // no paragraph separators
  int format = 0;  // index into RichText::formats
};

struct RichParagraph {
  std::vector<RichRun> runs;
  int mark = 0;  // format of the paragraph mark, which an empty line shows
};

struct RichText {
  std::vector<QTextCharFormat> formats{QTextCharFormat{}};
  std::vector<RichParagraph> paragraphs;
};

// Replaces the document's content: one block per paragraph. The document's
// default font and text options stay; undo history is cleared, as when the
// text is set anew.
void fillDocument(const RichText& text, QTextDocument& document);

}  // namespace dodurada::rtf
