/*
 * Collects font entries piece by piece: control words set the number, charset and code page, text
 * builds the name, and a semicolon or the end of a group stores them together. The three numbers
 * must therefore come before the end of the name they describe.
 */
#include "rtf/FontTableReader.hpp"

#include "rtf/Characters.hpp"
#include "rtf/CodePages.hpp"

namespace dodurada::rtf {

namespace {

constexpr std::size_t kMaxFonts = 16384;
constexpr qsizetype kMaxNameLength = 256;

}  // namespace

void FontTableReader::begin() {
  fonts_.clear();
  name_.clear();
  font_ = charset_ = codePage_ = 0;
}

void FontTableReader::word(Properties& /*group*/, const WordEvent& event) {
  if (!event.hasParameter) return;
  switch (event.word()) {
    case Word::Font:
      font_ = event.parameter;
      break;
    case Word::FontCharset:
      charset_ = event.parameter;
      break;
    case Word::FontCodePage:
      codePage_ = event.parameter;
      break;
    default:
      break;
  }
}

void FontTableReader::text(Properties& /*group*/, QStringView text) {
  for (const QChar ch : text) {
    if (ch == u';') {
      commit();
    } else if (ch.unicode() >= 0x20 && ch != QChar::LineSeparator &&
               name_.size() < kMaxNameLength) {  // no font name holds a tab or line break
      name_.append(ch);
    }
  }
}

void FontTableReader::bytes(Properties& group, QByteArrayView data, bool /*escaped*/) {
  text(group, decodeKept(tableOrWindows1252(settings_.ansiCodePage), data));
}

void FontTableReader::groupEnd(bool /*ends*/) {
  // The group of an entry, or of the whole table: either ends a pending name.
  if (!name_.isEmpty()) commit();
}

const FontEntry* FontTableReader::find(int font) const {
  const auto found = fonts_.find(font);
  return found != fonts_.end() ? &found->second : nullptr;
}

void FontTableReader::commit() {
  // A full table takes no new numbers, but an entry already there can still be replaced. A nonzero
  // code page wins over the charset.
  if (fonts_.size() < kMaxFonts || fonts_.contains(font_)) {
    fonts_[font_] =
        FontEntry{name_.trimmed(), codePage_ != 0 ? codePage_ : codePageOfCharset(charset_)};
  }
  name_.clear();
  charset_ = 0;
  codePage_ = 0;
}

}  // namespace dodurada::rtf
