/*
 * Gathers lists, their levels and the overrides that point at them from a flat run of words, then
 * answers lookups by override number and level. What was opened last, a list or an override,
 * decides where the following words go. Ids are matched only at lookup, so an override may be read
 * before its list.
 */
#include "rtf/ListTableReader.hpp"

#include <cstddef>

#include "rtf/ListStyles.hpp"

namespace dodurada::rtf {

namespace {

// Hostile files could define any number of them; real ones a few dozen.
constexpr std::size_t kMaxLists = 4096;
constexpr std::size_t kMaxOverrides = 4096;
constexpr std::size_t kMaxLevels = 9;  // RTF knows levels 0 to 8

}  // namespace

void ListTableReader::word(Properties& /*group*/, const WordEvent& event) {
  switch (event.word()) {
    case Word::List:
      if (lists_.size() < kMaxLists) lists_.emplace_back();
      last_ = lists_.size() < kMaxLists ? Last::List : Last::None;
      return;
    case Word::ListOverrideEntry:
      overrideOpen_ = true;
      // Zero means not yet seen; without this reset a number from the previous override could pair
      // with one from this entry.
      overrideLs_ = overrideId_ = 0;
      last_ = Last::Override;
      return;
    default:
      overrideWord(event);
      levelWord(event);
      return;
  }
}

void ListTableReader::overrideWord(const WordEvent& event) {
  if (event.word() == Word::ListId && event.hasParameter) {
    if (last_ == Last::List && !lists_.empty()) lists_.back().id = event.parameter;
    if (last_ == Last::Override) overrideId_ = event.parameter;
  } else if (event.word() == Word::ListOverride && event.hasParameter && last_ == Last::Override) {
    overrideLs_ = event.parameter;
  }
  // The two numbers may come in either order, so the pair is stored once both are nonzero: an id
  // of 7 alone stores nothing, then \ls2 maps 2 to 7.
  if (overrideOpen_ && last_ == Last::Override && overrideLs_ != 0 && overrideId_ != 0 &&
      (overrides_.size() < kMaxOverrides || overrides_.contains(overrideLs_))) {
    overrides_[overrideLs_] = overrideId_;
  }
}

void ListTableReader::levelWord(const WordEvent& event) {
  if (last_ != Last::List || lists_.empty()) return;
  std::vector<ListLevel>& levels = lists_.back().levels;
  if (event.word() == Word::ListLevelEntry) {
    if (levels.size() < kMaxLevels) levels.emplace_back();
    return;
  }
  // An indent or number format ahead of the list's first level has no level to go to and is
  // dropped.
  if (levels.empty() || !event.hasParameter) return;
  ListLevel& level = levels.back();
  if (event.word() == Word::LevelNumberFormat) {
    level.style = listStyleOfNumberFormat(event.parameter);
  } else if (event.word() == Word::LeftIndent) {
    level.leftTwips = event.parameter;
  }
}

std::optional<ListLevel> ListTableReader::find(int ls, int level) const {
  const auto override = overrides_.find(ls);
  if (override == overrides_.end() || level < 0) return std::nullopt;
  // The first list with the id decides: if it lacks the level, a later list with the same id is
  // not tried.
  for (const List& list : lists_) {
    if (list.id != override->second) continue;
    if (static_cast<std::size_t>(level) < list.levels.size())
      return list.levels[static_cast<std::size_t>(level)];
    return std::nullopt;
  }
  return std::nullopt;
}

void ParagraphNumberingReader::word(Properties& /*group*/, const WordEvent& event) {
  if (event.word() == Word::NumberingStyle)
    style_ = static_cast<QTextListFormat::Style>(event.value());
}

}  // namespace dodurada::rtf
