/*
 * Gathers colour components until a semicolon ends the entry, then files them under the next
 * index, so a colour's index is the count of semicolons before its own.
 */
#include "rtf/ColourTableReader.hpp"

#include <algorithm>

namespace dodurada::rtf {

namespace {

constexpr int kMaxColours = 16384;

}  // namespace

void ColourTableReader::begin() {
  colours_.clear();
  count_ = 0;
  red_ = green_ = blue_ = 0;
  set_ = false;
}

void ColourTableReader::word(Properties& /*group*/, const WordEvent& event) {
  const int component = std::clamp(event.value(), 0, 255);
  switch (event.word()) {
    case Word::Red:
      red_ = component;
      break;
    case Word::Green:
      green_ = component;
      break;
    case Word::Blue:
      blue_ = component;
      break;
    // Other words return before set_, so they cannot turn an automatic entry into black.
    default:
      return;
  }
  set_ = true;
}

void ColourTableReader::text(Properties& /*group*/, QStringView text) {
  for (const QChar ch : text) {
    if (ch != u';') continue;
    if (count_ < kMaxColours) {
      // An automatic entry takes an index but no map entry: after ";\red255;" count_ is 2, find(0)
      // gives nullptr and find(1) red.
      if (set_) colours_[count_] = QColor(red_, green_, blue_);
      ++count_;
    }
    red_ = green_ = blue_ = 0;
    set_ = false;
  }
}

void ColourTableReader::bytes(Properties& group, QByteArrayView data, bool /*escaped*/) {
  // Only the semicolons count, and they read the same in every code page.
  for (const char c : data) {
    if (c == ';') text(group, u";");
  }
}

const QColor* ColourTableReader::find(int index) const {
  const auto found = colours_.find(index);
  return found != colours_.end() ? &found->second : nullptr;
}

}  // namespace dodurada::rtf
