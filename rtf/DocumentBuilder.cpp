/*
 * Turns the reader's paragraphs into Qt formats and runs and hands them to placement_, as body or
 * cell text. A picture is registered first and its runs refer to it by the number picture()
 * returned. Those numbers last only until the next paragraph is converted, which empties
 * pictures_.
 */
#include "rtf/DocumentBuilder.hpp"

#include <utility>

#include "rtf/PictureResources.hpp"

namespace dodurada::rtf {

namespace {

// These keep the two sources of lists apart in a ListKey, where an override number and a list
// style could otherwise be confused.
constexpr int kListTable = 0;
constexpr int kOldNumbering = 1;

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// \u can name half of a pair without the other half; such a half becomes U+FFFD
// so that the document only ever holds well-formed text.
void replaceLoneSurrogates(QString& text) {
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = text.at(i).unicode();
    // A whole pair is stepped over: D83D DE00 stays, while D83D followed by a letter becomes
    // U+FFFD and the letter is kept.
    if (isHighSurrogate(unit) && i + 1 < size && isLowSurrogate(text.at(i + 1).unicode())) {
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
}

}  // namespace

DocumentBuilder::DocumentBuilder(QTextDocument& document, const FontTableReader& fonts,
                                 const ColourTableReader& colours, const ListTableReader& lists,
                                 const DocumentSettings& settings, const ReadLimits& limits)
    : document_(document),
      placement_(document, limits),
      formats_(fonts, colours, settings),
      lists_(lists) {}

int DocumentBuilder::picture(const Picture& picture) {
  placement_.addPicture();
  pictures_.push_back(addPicture(document_, picture));
  return static_cast<int>(pictures_.size()) - 1;
}

void DocumentBuilder::paragraph(RtfParagraph& paragraph) {
  placement_.addParagraph(convert(paragraph));
}

void DocumentBuilder::cellParagraph(RtfParagraph& paragraph) {
  placement_.addCellParagraph(convert(paragraph));
}

std::optional<ListMembership> DocumentBuilder::listOf(const ParaProps& para) const {
  std::optional<ListMembership> list;
  std::optional<ListLevel> level;
  // Only positive overrides are looked up. One that is not found leaves level empty, so the older
  // numbering still gets its turn.
  if (para.ls > 0) level = lists_.find(para.ls, para.level);
  if (level) {
    list = ListMembership{ListKey{kListTable, para.ls, para.level}, QTextListFormat()};
    list->format.setStyle(level->style);
  } else if (para.oldNumbering) {
    list = ListMembership{ListKey{kOldNumbering, *para.oldNumbering, 0}, QTextListFormat()};
    list->format.setStyle(*para.oldNumbering);
  }
  // The list draws the numbers and indents its items.
  if (list) list->format.setIndent(para.level + 1);
  return list;
}

// Empties the text of the runs in `from` and returns the shared converted_, which the next call
// overwrites.
const Paragraph& DocumentBuilder::convert(RtfParagraph& from) {
  Paragraph& paragraph = converted_;
  paragraph.runs.clear();
  paragraph.mark = formats_.charFormat(from.mark);
  paragraph.list = listOf(from.para);
  paragraph.block = QtFormats::blockFormat(from.para, paragraph.list.has_value());
  // Without a list that draws it, the number stays as the text it was.
  if (!paragraph.list) addRuns(from.numberRuns);
  addRuns(from.runs);
  // Only after both addRuns calls, which look pictures up by number; the next paragraph's pictures
  // count from 0 again.
  pictures_.clear();
  return paragraph;
}

void DocumentBuilder::addRuns(std::vector<RtfRun>& runs) {
  for (RtfRun& run : runs) {
    if (run.picture != kNoPicture) {
      const QTextImageFormat& shown = pictures_[static_cast<std::size_t>(run.picture)];
      QTextImageFormat image = shown;
      image.merge(formats_.charFormat(run.props));
      // Set after the merge so that the image keeps the name of its own resource.
      image.setName(shown.name());
      converted_.runs.push_back(Run{run.text, image});
    } else {
      if (run.surrogates) replaceLoneSurrogates(run.text);
      converted_.runs.push_back(Run{std::move(run.text), formats_.charFormat(run.props)});
    }
  }
}

}  // namespace dodurada::rtf
