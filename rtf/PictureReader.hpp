#pragma once
// The \pict destination: the picture's kind, its data (hexadecimal digits or
// \bin bytes) and the size it is shown at.

#include <QByteArray>

#include "rtf/DestinationReader.hpp"

namespace dodurada::rtf {

struct Picture {
  QByteArray kind;  // the control word naming the data: "pngblip", "emfblip", "wmetafile8" …
  QByteArray data;
  int width = 0;  // \picw, \pich: the picture's own size (pixels or metafile units)
  int height = 0;
  int goalWidth = 0;  // \picwgoal, \pichgoal: the wanted size in twips
  int goalHeight = 0;
  int scaleX = 100;  // percent
  int scaleY = 100;
};

class PictureReader final : public DestinationReader {
 public:
  void begin() override;
  void word(Properties& group, const WordEvent& event) override;
  void text(Properties&, QStringView) override {}
  // Hexadecimal digits; anything else between them, \'hh included, is ignored.
  void bytes(Properties& group, QByteArrayView data, bool escaped) override;
  // The bytes of a \bin word.
  void binary(QByteArrayView bytes);
  const Picture& picture() const { return picture_; }

 private:
  Picture picture_;
  int pendingNibble_ = -1;
};

}  // namespace dodurada::rtf
