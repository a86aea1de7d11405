#pragma once
// The \fonttbl destination: for every font number its family name and the
// code page its \fcharset or \cpg names.

#include <QString>
#include <map>

#include "rtf/DestinationReader.hpp"

namespace dodurada::rtf {

struct FontEntry {
  QString family;
  int codePage = 0;  // 0: the document's
};

class FontTableReader final : public DestinationReader {
 public:
  // Names are in the document's code page.
  explicit FontTableReader(const DocumentSettings& settings) : settings_(settings) {}

  void begin() override;
  void word(Properties& group, const WordEvent& event) override;
  // A semicolon ends an entry.
  void text(Properties& group, QStringView text) override;
  void bytes(Properties& group, QByteArrayView data, bool escaped) override;
  // An entry may end with its group instead of a semicolon: {\f0 Arial}.
  void groupEnd(bool ends) override;

  const std::map<int, FontEntry>& fonts() const { return fonts_; }
  const FontEntry* find(int font) const;

 private:
  void commit();

  const DocumentSettings& settings_;
  std::map<int, FontEntry> fonts_;
  int font_ = 0;
  int charset_ = 0;
  int codePage_ = 0;
  QString name_;
};

}  // namespace dodurada::rtf
