#include "rtf/PictureReader.hpp"

#include <algorithm>
#include <array>

namespace dodurada::rtf {

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::array<std::string_view, 8> kKinds = {"pngblip", "jpegblip", "emfblip", "wmetafile",
                                                    "macpict", "dibitmap", "wbitmap", "pmmetafile"};

}  // namespace

void PictureReader::clear() {
  picture_ = Picture{};
  pendingNibble_ = -1;
}

void PictureReader::word(std::string_view word, bool hasParameter, int parameter) {
  for (const std::string_view kind : kKinds) {
    if (word == kind) {
      // \wmetafile8 keeps its mapping mode, as it is written back with it.
      picture_.kind = QByteArray(word.data(), static_cast<qsizetype>(word.size()));
      if (hasParameter) picture_.kind += QByteArray::number(parameter);
      return;
    }
  }
  if (!hasParameter) return;
  const int positive = std::max(parameter, 0);
  if (word == "picw") {
    picture_.width = positive;
  } else if (word == "pich") {
    picture_.height = positive;
  } else if (word == "picwgoal") {
    picture_.goalWidth = positive;
  } else if (word == "pichgoal") {
    picture_.goalHeight = positive;
  } else if (word == "picscalex") {
    picture_.scaleX = positive;
  } else if (word == "picscaley") {
    picture_.scaleY = positive;
  }
}

void PictureReader::hex(QByteArrayView text) {
  for (const char c : text) {
    const int value = hexValue(c);
    if (value < 0) continue;
    if (pendingNibble_ < 0) {
      pendingNibble_ = value;
    } else {
      picture_.data.append(static_cast<char>(pendingNibble_ * 16 + value));
      pendingNibble_ = -1;
    }
  }
}

void PictureReader::binary(QByteArrayView bytes) { picture_.data.append(bytes); }

}  // namespace dodurada::rtf
