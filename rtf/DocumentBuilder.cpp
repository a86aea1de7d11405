#include "rtf/DocumentBuilder.hpp"

#include <utility>

#include "rtf/PictureResources.hpp"

namespace dodurada::rtf {

namespace {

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

void DocumentBuilder::paragraph(RtfParagraph&& paragraph) {
  placement_.addParagraph(convert(std::move(paragraph)));
}

void DocumentBuilder::cellParagraph(RtfParagraph&& paragraph) {
  placement_.addCellParagraph(convert(std::move(paragraph)));
}

std::optional<ListMembership> DocumentBuilder::listOf(const ParaProps& para) const {
  std::optional<ListMembership> list;
  std::optional<ListLevel> level;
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

Paragraph DocumentBuilder::convert(RtfParagraph&& from) {
  Paragraph paragraph;
  paragraph.mark = formats_.charFormat(from.mark);
  paragraph.list = listOf(from.para);
  paragraph.block = QtFormats::blockFormat(from.para, paragraph.list.has_value());
  // Without a list that draws it, the number stays as the text it was.
  std::vector<RtfRun> runs;
  if (!paragraph.list) runs = std::move(from.numberRuns);
  runs.insert(runs.end(), std::make_move_iterator(from.runs.begin()),
              std::make_move_iterator(from.runs.end()));
  for (RtfRun& run : runs) {
    if (run.picture != kNoPicture) {
      const QTextImageFormat& shown = pictures_[static_cast<std::size_t>(run.picture)];
      QTextImageFormat image = shown;
      image.merge(formats_.charFormat(run.props));
      image.setName(shown.name());
      paragraph.runs.push_back(Run{run.text, image});
    } else {
      replaceLoneSurrogates(run.text);
      paragraph.runs.push_back(Run{std::move(run.text), formats_.charFormat(run.props)});
    }
  }
  pictures_.clear();
  return paragraph;
}

}  // namespace dodurada::rtf
