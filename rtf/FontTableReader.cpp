#include "rtf/FontTableReader.hpp"

#include "rtf/CodePages.hpp"

namespace dodurada::rtf {

namespace {

constexpr std::size_t kMaxFonts = 16384;
constexpr qsizetype kMaxNameLength = 256;

}  // namespace

void FontTableReader::clear() {
  fonts_.clear();
  name_.clear();
  font_ = charset_ = codePage_ = 0;
}

void FontTableReader::word(std::string_view word, bool hasParameter, int parameter) {
  if (!hasParameter) return;
  if (word == "f") {
    font_ = parameter;
  } else if (word == "fcharset") {
    charset_ = parameter;
  } else if (word == "cpg") {
    codePage_ = parameter;
  }
}

void FontTableReader::text(QStringView text) {
  for (const QChar ch : text) {
    if (ch == u';') {
      commit();
    } else if (ch.unicode() >= 0x20 && ch != QChar::LineSeparator &&
               name_.size() < kMaxNameLength) {  // no font name holds a tab or line break
      name_.append(ch);
    }
  }
}

void FontTableReader::groupEnd() {
  if (!name_.isEmpty()) commit();
}

const FontEntry* FontTableReader::find(int font) const {
  const auto found = fonts_.find(font);
  return found != fonts_.end() ? &found->second : nullptr;
}

void FontTableReader::commit() {
  if (fonts_.size() < kMaxFonts || fonts_.contains(font_)) {
    fonts_[font_] =
        FontEntry{name_.trimmed(), codePage_ != 0 ? codePage_ : codePageOfCharset(charset_)};
  }
  name_.clear();
  charset_ = 0;
  codePage_ = 0;
}

}  // namespace dodurada::rtf
