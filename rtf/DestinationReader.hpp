#pragma once
// A reader of one kind of destination: the main text, a table of fonts,
// colours or lists, a picture. The reader's driver routes to it the words,
// characters and bytes met while its destination is in force, with the
// properties of the current group.

#include <QByteArrayView>
#include <QStringView>

#include "rtf/ControlWords.hpp"
#include "rtf/TextProperties.hpp"

namespace dodurada::rtf {

class DestinationReader {
 public:
  virtual ~DestinationReader() = default;

  // The destination opens: forget what an earlier one of its kind held.
  virtual void begin() {}
  // A word other than a destination's.
  virtual void word(Properties& group, const WordEvent& event) = 0;
  // Characters already decoded: \u, control symbols, symbol words.
  virtual void text(Properties& group, QStringView characters) = 0;
  // Bytes of the file: a stretch of plain text, or one \'hh.
  virtual void bytes(Properties& group, QByteArrayView data, bool escaped) = 0;
  // A group of this destination closes; `ends` when the destination itself ends.
  virtual void groupEnd(bool ends) { (void)ends; }
};

// Destinations whose content the document does not show.
class SkippedDestination final : public DestinationReader {
 public:
  void word(Properties&, const WordEvent&) override {}
  void text(Properties&, QStringView) override {}
  void bytes(Properties&, QByteArrayView, bool) override {}
};

}  // namespace dodurada::rtf
