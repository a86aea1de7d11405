#pragma once
// The \fonttbl destination: for every font number its family name and the
// code page its \fcharset or \cpg names.

#include <QString>
#include <QStringView>
#include <map>
#include <string_view>

namespace dodurada::rtf {

struct FontEntry {
  QString family;
  int codePage = 0;  // 0: the document's
};

class FontTableReader {
 public:
  void clear();
  void word(std::string_view word, bool hasParameter, int parameter);
  // Characters of the table, already decoded; a semicolon ends an entry.
  void text(QStringView text);
  // An entry may end with its group instead of a semicolon.
  void groupEnd();

  const std::map<int, FontEntry>& fonts() const { return fonts_; }
  const FontEntry* find(int font) const;

 private:
  void commit();

  std::map<int, FontEntry> fonts_;
  int font_ = 0;
  int charset_ = 0;
  int codePage_ = 0;
  QString name_;
};

}  // namespace dodurada::rtf
