#include "rtf/ColourTableReader.hpp"

#include <algorithm>

namespace dodurada::rtf {

namespace {

constexpr int kMaxColours = 16384;

}  // namespace

void ColourTableReader::clear() {
  colours_.clear();
  count_ = 0;
  red_ = green_ = blue_ = 0;
  set_ = false;
}

void ColourTableReader::word(std::string_view word, int parameter) {
  const int component = std::clamp(parameter, 0, 255);
  if (word == "red") {
    red_ = component;
  } else if (word == "green") {
    green_ = component;
  } else if (word == "blue") {
    blue_ = component;
  } else {
    return;
  }
  set_ = true;
}

void ColourTableReader::text(QStringView text) {
  for (const QChar ch : text) {
    if (ch != u';') continue;
    if (count_ < kMaxColours) {
      if (set_) colours_[count_] = QColor(red_, green_, blue_);
      ++count_;
    }
    red_ = green_ = blue_ = 0;
    set_ = false;
  }
}

const QColor* ColourTableReader::find(int index) const {
  const auto found = colours_.find(index);
  return found != colours_.end() ? &found->second : nullptr;
}

}  // namespace dodurada::rtf
