#include "rtf/ListTableReader.hpp"

#include <cstddef>

namespace dodurada::rtf {

namespace {

// Hostile files could define any number of them; real ones a few dozen.
constexpr std::size_t kMaxLists = 4096;
constexpr std::size_t kMaxOverrides = 4096;
constexpr std::size_t kMaxLevels = 9;  // RTF knows levels 0 to 8

}  // namespace

QTextListFormat::Style listStyleOfNumberFormat(int numberFormat) {
  switch (numberFormat) {
    case 0:
      return QTextListFormat::ListDecimal;
    case 1:
      return QTextListFormat::ListUpperRoman;
    case 2:
      return QTextListFormat::ListLowerRoman;
    case 3:
      return QTextListFormat::ListUpperAlpha;
    case 4:
      return QTextListFormat::ListLowerAlpha;
    default:
      return QTextListFormat::ListDisc;  // bullets (23) and all the others
  }
}

int numberFormatOfListStyle(QTextListFormat::Style style) {
  switch (style) {
    case QTextListFormat::ListDecimal:
      return 0;
    case QTextListFormat::ListUpperRoman:
      return 1;
    case QTextListFormat::ListLowerRoman:
      return 2;
    case QTextListFormat::ListUpperAlpha:
      return 3;
    case QTextListFormat::ListLowerAlpha:
      return 4;
    default:
      return 23;
  }
}

void ListTableReader::word(std::string_view word, bool hasParameter, int parameter) {
  if (word == "list") {
    if (lists_.size() < kMaxLists) lists_.emplace_back();
    last_ = lists_.size() < kMaxLists ? Last::List : Last::None;
    return;
  }
  if (word == "listoverride") {
    overrideOpen_ = true;
    overrideLs_ = overrideId_ = 0;
    last_ = Last::Override;
    return;
  }
  if (word == "listid" && hasParameter) {
    if (last_ == Last::List && !lists_.empty()) lists_.back().id = parameter;
    if (last_ == Last::Override) overrideId_ = parameter;
  } else if (word == "ls" && hasParameter && last_ == Last::Override) {
    overrideLs_ = parameter;
  }
  if (overrideOpen_ && last_ == Last::Override && overrideLs_ != 0 && overrideId_ != 0 &&
      (overrides_.size() < kMaxOverrides || overrides_.contains(overrideLs_))) {
    overrides_[overrideLs_] = overrideId_;
  }
  if (last_ != Last::List || lists_.empty()) return;
  std::vector<ListLevel>& levels = lists_.back().levels;
  if (word == "listlevel") {
    if (levels.size() < kMaxLevels) levels.emplace_back();
    return;
  }
  if (levels.empty() || !hasParameter) return;
  ListLevel& level = levels.back();
  if (word == "levelnfc" || word == "levelnfcn") {
    level.style = listStyleOfNumberFormat(parameter);
  } else if (word == "li" || word == "lin") {
    level.leftTwips = parameter;
  }
}

std::optional<ListLevel> ListTableReader::find(int ls, int level) const {
  const auto override = overrides_.find(ls);
  if (override == overrides_.end() || level < 0) return std::nullopt;
  for (const List& list : lists_) {
    if (list.id != override->second) continue;
    if (static_cast<std::size_t>(level) < list.levels.size())
      return list.levels[static_cast<std::size_t>(level)];
    return std::nullopt;
  }
  return std::nullopt;
}

void ParagraphNumberingReader::word(std::string_view word) {
  if (word == "pndec") {
    style_ = QTextListFormat::ListDecimal;
  } else if (word == "pnucrm") {
    style_ = QTextListFormat::ListUpperRoman;
  } else if (word == "pnlcrm") {
    style_ = QTextListFormat::ListLowerRoman;
  } else if (word == "pnucltr") {
    style_ = QTextListFormat::ListUpperAlpha;
  } else if (word == "pnlcltr") {
    style_ = QTextListFormat::ListLowerAlpha;
  } else if (word == "pnlvlblt") {
    style_ = QTextListFormat::ListDisc;
  }
}

}  // namespace dodurada::rtf
