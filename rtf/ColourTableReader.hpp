#pragma once
// The \colortbl destination: entries of \red \green \blue ended by semicolons.
// An entry without components is the automatic colour and has no colour here.

#include <QColor>
#include <map>

#include "rtf/DestinationReader.hpp"

namespace dodurada::rtf {

class ColourTableReader final : public DestinationReader {
 public:
  void begin() override;
  void word(Properties& group, const WordEvent& event) override;
  void text(Properties& group, QStringView text) override;
  void bytes(Properties& group, QByteArrayView data, bool escaped) override;

  // The colour of an index, nothing for the automatic colour or a missing entry.
  const QColor* find(int index) const;
  int size() const { return count_; }

 private:
  std::map<int, QColor> colours_;
  int count_ = 0;
  int red_ = 0;
  int green_ = 0;
  int blue_ = 0;
  bool set_ = false;
};

}  // namespace dodurada::rtf
