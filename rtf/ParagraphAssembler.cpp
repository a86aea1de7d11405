#include "rtf/ParagraphAssembler.hpp"

#include <utility>

namespace dodurada::rtf {

QString& ParagraphAssembler::runText(Target target, const CharProps& props) {
  std::vector<RtfRun>& into = runs(target);
  if (into.empty() || into.back().props != props || into.back().picture != kNoPicture) {
    into.push_back(RtfRun{QString(), props, kNoPicture});
  }
  return into.back().text;
}

void ParagraphAssembler::append(Target target, const CharProps& props, QStringView characters) {
  if (props.hidden || characters.isEmpty()) return;
  runText(target, props).append(characters);
  budget_.spend(characters.size());
}

void ParagraphAssembler::appendBytes(Target target, const CharProps& props, const UpperHalf& table,
                                     QByteArrayView bytes) {
  if (props.hidden || bytes.isEmpty()) return;
  QString& text = runText(target, props);
  // Decoded straight into the run's storage, which grows by steps: a run
  // made of many short pieces is not copied again for each.
  const qsizetype start = text.size();
  text.resize(start + bytes.size());
  char16_t* const first = reinterpret_cast<char16_t*>(text.data()) + start;
  char16_t* out = first;
  for (const char c : bytes) {
    const char16_t unit = decodeByte(table, static_cast<unsigned char>(c));
    // Control characters would split a paragraph or show nothing.
    if ((unit >= 0x20 && unit != 0x7F) || unit == u'\t') *out++ = unit;
  }
  text.truncate(start + (out - first));
  budget_.spend(bytes.size());
}

void ParagraphAssembler::addPicture(const Picture& picture, const CharProps& props) {
  // Without a kind the data cannot be told what it is, nor written back.
  if (props.hidden || picture.data.isEmpty() || picture.kind.isEmpty()) return;
  const int number = events_.picture(picture);
  runs_.push_back(RtfRun{QString(QChar::ObjectReplacementCharacter), props, number});
  budget_.spend(1);
}

RtfParagraph ParagraphAssembler::take(const Properties& group) {
  RtfParagraph paragraph{std::move(numberRuns_), std::move(runs_), group.para, group.chars};
  runs_.clear();
  numberRuns_.clear();
  budget_.spend(1);
  return paragraph;
}

void ParagraphAssembler::endParagraph(const Properties& group) {
  const bool inTable = group.para.inTable;
  RtfParagraph paragraph = take(group);
  if (inTable) {
    events_.cellParagraph(std::move(paragraph));
  } else {
    events_.paragraph(std::move(paragraph));
  }
  anyParagraph_ = true;
}

void ParagraphAssembler::endCell(const Properties& group) {
  // A cell whose last paragraph ended with \par: \cell adds no empty one.
  if (!hasContent() && numberRuns_.empty() && events_.cellHasParagraphs()) {
    events_.endCell();
    return;
  }
  events_.cellParagraph(take(group));
  events_.endCell();
  anyParagraph_ = true;
}

void ParagraphAssembler::endRow(const Properties& group, const std::vector<int>& cellEdges) {
  if (hasContent()) endCell(group);
  events_.endRow(cellEdges);
}

void ParagraphAssembler::finish(const Properties& group) {
  if (hasContent() || !numberRuns_.empty() || !anyParagraph_) endParagraph(group);
}

}  // namespace dodurada::rtf
