/*
 * Collects one picture at a time: begin() clears the last one, control words fill in its kind and
 * sizes, and hexadecimal digits or raw \bin bytes are appended to its data in the order they
 * arrive. A first digit waits in pendingNibble_ for its partner, so a byte may be split between
 * two calls.
 */
#include "rtf/PictureReader.hpp"

#include <algorithm>

namespace dodurada::rtf {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void PictureReader::begin() {
  picture_ = Picture{};
  pendingNibble_ = -1;
}

void PictureReader::word(Properties& /*group*/, const WordEvent& event) {
  if (event.word() == Word::PictureKind) {
    // \wmetafile8 keeps its mapping mode, as it is written back with it.
    picture_.kind = QByteArray(event.name.data(), static_cast<qsizetype>(event.name.size()));
    if (event.hasParameter) picture_.kind += QByteArray::number(event.parameter);
    return;
  }
  if (!event.hasParameter) return;
  // A negative size counts as 0, which addPicture() takes as a goal size not given.
  const int positive = std::max(event.parameter, 0);
  switch (event.word()) {
    case Word::PictureWidth:
      picture_.width = positive;
      break;
    case Word::PictureHeight:
      picture_.height = positive;
      break;
    case Word::PictureGoalWidth:
      picture_.goalWidth = positive;
      break;
    case Word::PictureGoalHeight:
      picture_.goalHeight = positive;
      break;
    case Word::PictureScaleX:
      picture_.scaleX = positive;
      break;
    case Word::PictureScaleY:
      picture_.scaleY = positive;
      break;
    default:
      break;
  }
}

void PictureReader::bytes(Properties& /*group*/, QByteArrayView data, bool escaped) {
  if (escaped) return;
  for (const char c : data) {
    const int value = hexValue(c);
    if (value < 0) continue;
    if (pendingNibble_ < 0) {
      pendingNibble_ = value;
    } else {
      // '4' waits as 4, then 'a' makes 4 * 16 + 10 = 74, the byte 0x4a.
      picture_.data.append(static_cast<char>(pendingNibble_ * 16 + value));
      pendingNibble_ = -1;
    }
  }
}

void PictureReader::binary(QByteArrayView bytes) { picture_.data.append(bytes); }

}  // namespace dodurada::rtf
