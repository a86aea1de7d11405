#pragma once
// Lines the view shows that are not the user's text: a calendar's events put
// under their day. Their block format carries kShownOnlyProperty (the name of
// what they come from); the writer leaves them out of every file, and the
// readers of a sheet's notes pass them by.

#include <QTextBlock>
#include <QTextFormat>

namespace dodurada::rtf {

inline constexpr int kShownOnlyProperty = QTextFormat::UserProperty + 0x5301;

inline bool isShownOnly(const QTextBlock& block) {
  return block.blockFormat().hasProperty(kShownOnlyProperty);
}

}  // namespace dodurada::rtf
