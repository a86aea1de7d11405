#pragma once
// The \colortbl destination: entries of \red \green \blue ended by semicolons.
// An entry without components is the automatic colour and has no colour here.

#include <QColor>
#include <QStringView>
#include <map>
#include <string_view>

namespace dodurada::rtf {

class ColourTableReader {
 public:
  void clear();
  void word(std::string_view word, int parameter);
  void text(QStringView text);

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
