#pragma once
// Gathers the main text into runs and hands whole paragraphs, cells and rows
// on, counting characters against the reader's limit.

#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>
#include <vector>

#include "rtf/CharacterBudget.hpp"
#include "rtf/CodePages.hpp"
#include "rtf/TextEvents.hpp"

namespace dodurada::rtf {

class ParagraphAssembler {
 public:
  enum class Target : std::uint8_t { Text, NumberText };

  ParagraphAssembler(TextEvents& events, qsizetype maxCharacters)
      : events_(events), budget_(maxCharacters) {}

  // Characters the document keeps, in the group's properties.
  void append(Target target, const CharProps& props, QStringView characters);
  // A stretch of plain bytes in the code page of `table`: the bulk of a file.
  void appendBytes(Target target, const CharProps& props, const UpperHalf& table,
                   QByteArrayView bytes);
  void addPicture(const Picture& picture, const CharProps& props);

  bool hasContent() const { return !paragraph_.runs.empty(); }
  void endParagraph(const Properties& group);
  void endCell(const Properties& group);
  void endRow(const Properties& group, const std::vector<int>& cellEdges);
  // The end of the file: text after the last \par is one more paragraph.
  void finish(const Properties& group);

  // The text has passed the limit: reading stops.
  bool full() const { return budget_.exhausted(); }

 private:
  std::vector<RtfRun>& runs(Target target) {
    return target == Target::Text ? paragraph_.runs : paragraph_.numberRuns;
  }
  QString& runText(Target target, const CharProps& props);
  // The paragraph read so far, handed on; `clear` readies it for the next.
  RtfParagraph& take(const Properties& group);
  void clear();

  TextEvents& events_;
  CharacterBudget budget_;
  // Kept from one paragraph to the next, so that its lists keep their room.
  RtfParagraph paragraph_;
  bool anyParagraph_ = false;
};

}  // namespace dodurada::rtf
