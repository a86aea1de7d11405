#pragma once
// RTF properties in Qt's terms: character formats, made once for each set of
// properties and kept, and paragraph formats.

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <map>

#include "rtf/ColourTableReader.hpp"
#include "rtf/FontTableReader.hpp"
#include "rtf/TextProperties.hpp"

namespace dodurada::rtf {

class QtFormats {
 public:
  QtFormats(const FontTableReader& fonts, const ColourTableReader& colours,
            const DocumentSettings& settings)
      : fonts_(fonts), colours_(colours), settings_(settings) {}

  const QTextCharFormat& charFormat(const CharProps& props);
  // Formats made so far name colours of a table that a new one replaces.
  void forget() { formats_.clear(); }

  // Without a list, the paragraph's own left and first-line indents; a list
  // indents its items itself.
  static QTextBlockFormat blockFormat(const ParaProps& para, bool inList);

 private:
  QTextCharFormat make(const CharProps& props) const;

  const FontTableReader& fonts_;
  const ColourTableReader& colours_;
  const DocumentSettings& settings_;
  std::map<CharProps, QTextCharFormat> formats_;
};

}  // namespace dodurada::rtf
