#include "rtf/ParagraphAssembler.hpp"

#include <QLatin1StringView>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace dodurada::rtf {

namespace {

bool isSurrogate(char16_t unit) { return (unit & 0xF800) == 0xD800; }

bool isPrintableAscii(unsigned char byte) { return static_cast<unsigned char>(byte - 0x20) < 0x5F; }

// The end of the printable ASCII at the start of [first, end), which every
// code page decodes as Latin-1: eight bytes at a time, then one by one.
const char* printableAsciiEnd(const char* first, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  while (end - first >= 8) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, first, sizeof eight);
    // A high bit is set where a byte is at least 0x80, below 0x20 or 0x7F.
    if (((eight | (eight - 0x20 * kOnes) | (eight + kOnes)) & kHigh) != 0) break;
    first += 8;
  }
  while (first != end && isPrintableAscii(static_cast<unsigned char>(*first))) ++first;
  return first;
}

}  // namespace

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
  if (std::any_of(characters.begin(), characters.end(),
                  [](QChar c) { return isSurrogate(c.unicode()); })) {
    runs(target).back().surrogates = true;
  }
  budget_.spend(characters.size());
}

void ParagraphAssembler::appendBytes(Target target, const CharProps& props, const UpperHalf& table,
                                     QByteArrayView bytes) {
  if (props.hidden || bytes.isEmpty()) return;
  QString& text = runText(target, props);
  // Printable ASCII goes in whole stretches, widened by Qt's bulk Latin-1
  // conversion; only the other bytes are looked up one by one.
  const char* next = bytes.data();
  const char* const end = next + bytes.size();
  while (next != end) {
    const char* const plain = printableAsciiEnd(next, end);
    if (plain != next) text.append(QLatin1StringView(next, plain - next));
    if (plain == end) break;
    const char16_t unit = decodeByte(table, static_cast<unsigned char>(*plain));
    // Control characters would split a paragraph or show nothing.
    if ((unit >= 0x20 && unit != 0x7F) || unit == u'\t') text.append(QChar(unit));
    next = plain + 1;
  }
  budget_.spend(bytes.size());
}

void ParagraphAssembler::addPicture(const Picture& picture, const CharProps& props) {
  // Without a kind the data cannot be told what it is, nor written back.
  if (props.hidden || picture.data.isEmpty() || picture.kind.isEmpty()) return;
  const int number = events_.picture(picture);
  paragraph_.runs.push_back(RtfRun{QString(QChar::ObjectReplacementCharacter), props, number});
  budget_.spend(1);
}

RtfParagraph& ParagraphAssembler::take(const Properties& group) {
  paragraph_.para = group.para;
  paragraph_.mark = group.chars;
  budget_.spend(1);
  return paragraph_;
}

void ParagraphAssembler::clear() {
  paragraph_.runs.clear();
  paragraph_.numberRuns.clear();
}

void ParagraphAssembler::endParagraph(const Properties& group) {
  if (group.para.inTable) {
    events_.cellParagraph(take(group));
  } else {
    events_.paragraph(take(group));
  }
  clear();
  anyParagraph_ = true;
}

void ParagraphAssembler::endCell(const Properties& group) {
  // A cell whose last paragraph ended with \par: \cell adds no empty one.
  if (!hasContent() && paragraph_.numberRuns.empty() && events_.cellHasParagraphs()) {
    events_.endCell();
    return;
  }
  events_.cellParagraph(take(group));
  clear();
  events_.endCell();
  anyParagraph_ = true;
}

void ParagraphAssembler::endRow(const Properties& group, const std::vector<int>& cellEdges) {
  if (hasContent()) endCell(group);
  events_.endRow(cellEdges);
}

void ParagraphAssembler::finish(const Properties& group) {
  if (hasContent() || !paragraph_.numberRuns.empty() || !anyParagraph_) endParagraph(group);
}

}  // namespace dodurada::rtf
