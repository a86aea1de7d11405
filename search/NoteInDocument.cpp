#include "search/NoteInDocument.hpp"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/day_lines.hpp"
#include "rtf/ShownOnly.hpp"
#include "search/NoteSearch.hpp"
#include "search/TextFolding.hpp"

namespace dodurada::search {

namespace {

// A block's text with one UTF-16 unit per character the reader would give a
// byte or more: pictures, tabs and line breaks become spaces, so offsets map
// back to the block.
std::string blockText(const QTextBlock& block) {
  QString text = block.text();
  for (QChar& c : text) {
    if (c == QChar::ObjectReplacementCharacter || c == QChar::LineSeparator || c == u'\t' ||
        c == QChar::ParagraphSeparator) {
      c = u' ';
    }
  }
  return text.toStdString();
}

bool inTable(const QTextBlock& block) { return QTextCursor(block).currentTable() != nullptr; }

}  // namespace

rtf::ParagraphTexts paragraphsOf(const QTextDocument& document) {
  rtf::ParagraphTexts out;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (rtf::isShownOnly(block)) continue;  // a calendar's line is no note
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    text.replace(QChar::LineSeparator, u' ').replace(u'\t', u' ');
    const std::size_t start = out.text.size();
    out.text += text.toStdString();
    out.paragraphs.push_back({start, out.text.size() - start, inTable(block)});
  }
  return out;
}

NoteMatch noteMatch(const QTextDocument& document, DaySerial firstDay, const SheetForm& form,
                    int day, const QString& query) {
  const std::vector<std::string> words = searchWords(query);
  if (words.empty()) return {};
  std::vector<QTextBlock> blocks;
  std::vector<std::string> texts;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (rtf::isShownOnly(block)) continue;  // a calendar's line is no note
    blocks.push_back(block);
    texts.push_back(blockText(block));
  }
  const std::size_t count = texts.size();
  std::vector<std::string_view> views(texts.begin(), texts.end());
  const auto mayBeDayLine = std::make_unique<bool[]>(count);
  for (std::size_t i = 0; i < count; ++i) mayBeDayLine[i] = !inTable(blocks[i]);
  const std::vector<ParagraphPlace> places =
      placeParagraphs(views, firstDay, form, std::span<const bool>(mayBeDayLine.get(), count));

  for (std::size_t i = 0; i < count; ++i) {
    const ParagraphPlace& place = places[i];
    if (place.day != day || place.kind == ParagraphPlace::Kind::Heading) continue;
    const std::size_t noteStart = place.kind == ParagraphPlace::Kind::DayLine ? place.noteStart : 0;
    const std::string_view note = std::string_view(texts[i]).substr(noteStart);
    std::string folded;
    std::vector<std::uint32_t> sources;
    appendFolded(note, folded, sources);
    std::size_t first = std::string::npos;
    std::size_t last = 0;  // folded, past the end of the last word found
    for (const std::string& word : words) {
      const std::size_t at = folded.find(word);
      if (at == std::string::npos) continue;
      first = std::min(first, at);
      last = std::max(last, at + word.size());
    }
    if (first == std::string::npos) continue;
    // A word may end inside a character that folds to several bytes (œ to
    // oe): the whole character counts.
    std::size_t endByte = note.size();
    for (std::size_t k = last; k < sources.size(); ++k) {
      if (sources[k] != sources[last - 1]) {
        endByte = sources[k];
        break;
      }
    }
    const auto position = [&](std::size_t byte) {
      return blocks[i].position() +
             static_cast<int>(
                 QString::fromUtf8(texts[i].data(), static_cast<qsizetype>(noteStart + byte))
                     .size());
    };
    return {position(sources[first]), position(endByte)};
  }
  return {};
}

}  // namespace dodurada::search
