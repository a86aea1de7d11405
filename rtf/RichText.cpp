#include "rtf/RichText.hpp"

#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cstddef>

namespace dodurada::rtf {

namespace {

const QTextCharFormat& formatAt(const RichText& text, int index) {
  return text.formats.at(static_cast<std::size_t>(index));
}

}  // namespace

void fillDocument(const RichText& text, QTextDocument& document) {
  const bool undo = document.isUndoRedoEnabled();
  // Without undo records the insertion neither doubles memory nor lets an
  // undo step bring back half a file.
  document.setUndoRedoEnabled(false);
  document.clear();
  QTextCursor cursor(&document);
  // One edit block: outside one, every insertion lays out its paragraph again
  // to place the cursor, which grows with the square of a paragraph's runs.
  cursor.beginEditBlock();
  bool first = true;
  for (const RichParagraph& paragraph : text.paragraphs) {
    const QTextCharFormat& mark = formatAt(text, paragraph.mark);
    if (first) {
      cursor.setBlockFormat(QTextBlockFormat{});
      cursor.setBlockCharFormat(mark);
      cursor.setCharFormat(mark);
    } else {
      cursor.insertBlock(QTextBlockFormat{}, mark);
    }
    for (const RichRun& run : paragraph.runs)
      cursor.insertText(run.text, formatAt(text, run.format));
    first = false;
  }
  cursor.endEditBlock();
  document.setUndoRedoEnabled(undo);
  document.setModified(false);
}

}  // namespace dodurada::rtf
