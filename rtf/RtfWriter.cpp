#include "rtf/RtfWriter.hpp"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <algorithm>
#include <cmath>
#include <vector>

#include "rtf/CodePages.hpp"

namespace dodurada::rtf {

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0;
constexpr int kDefaultHalfPoints = 24;

// Fonts and colours in the order they are first used; index 0 of the colour
// table is the automatic colour.
class Tables {
 public:
  explicit Tables(const QString& defaultFamily) { fontIndex(defaultFamily); }

  int fontIndex(const QString& family) {
    const auto found = fonts_.constFind(family);
    if (found != fonts_.cend()) return *found;
    const auto index = static_cast<int>(fontOrder_.size());
    fonts_.insert(family, index);
    fontOrder_.push_back(family);
    return index;
  }

  int colourIndex(const QColor& colour) {
    const QRgb rgb = colour.rgb() | 0xFF000000u;
    const auto found = colours_.constFind(rgb);
    if (found != colours_.cend()) return *found;
    const auto index = static_cast<int>(colourOrder_.size()) + 1;
    colours_.insert(rgb, index);
    colourOrder_.push_back(rgb);
    return index;
  }

  const std::vector<QString>& fonts() const { return fontOrder_; }
  const std::vector<QRgb>& colours() const { return colourOrder_; }

 private:
  QHash<QString, int> fonts_;
  std::vector<QString> fontOrder_;
  QHash<QRgb, int> colours_;
  std::vector<QRgb> colourOrder_;
};

void appendNumber(QByteArray& out, const char* word, long long value) {
  out += word;
  out += QByteArray::number(value);
}

// Text as RTF: ASCII as it is, Windows-1252 characters as \'hh, the rest as
// \uN? (one signed 16-bit unit at a time, so pairs stay pairs).
void appendText(QByteArray& out, QStringView text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const QChar ch : text) {
    const char16_t unit = ch.unicode();
    switch (unit) {
      case u'\\':
      case u'{':
      case u'}':
        out += '\\';
        out += static_cast<char>(unit);
        continue;
      case u'\t':
        out += "\\tab ";
        continue;
      case 0x2028:  // a line break inside the paragraph
        out += "\\line ";
        continue;
      case 0xFFFC:  // an embedded object: not carried
        continue;
      default:
        break;
    }
    if (unit < 0x20) continue;
    if (unit < 0x7F) {
      out += static_cast<char>(unit);
    } else if (const auto byte = encodeWindows1252(unit); byte && *byte >= 0x80) {
      out += "\\'";
      out += kHex[*byte >> 4];
      out += kHex[*byte & 0x0F];
    } else {
      appendNumber(out, "\\u", static_cast<short>(unit));
      out += '?';
    }
  }
}

int halfPoints(const QFont& font) {
  double points = font.pointSizeF();
  if (points <= 0 && font.pixelSize() > 0) points = font.pixelSize() * kPointsPerPixel;
  return points > 0 ? std::max(1, static_cast<int>(std::lround(points * 2))) : kDefaultHalfPoints;
}

QString familyOf(const QFont& font) {
  const QStringList families = font.families();
  return families.isEmpty() ? font.family() : families.first();
}

// The control words that set a run's format. The run's group starts from the
// plain state, so styles are written only when on.
QByteArray formatWords(const QTextCharFormat& format, const QFont& defaultFont, Tables& tables) {
  const QFont font = format.font().resolve(defaultFont);
  QByteArray words;
  appendNumber(words, "\\f", tables.fontIndex(familyOf(font)));
  appendNumber(words, "\\fs", halfPoints(font));
  if (font.bold()) words += "\\b";
  if (font.italic()) words += "\\i";
  if (font.underline()) words += "\\ul";
  if (font.strikeOut()) words += "\\strike";
  const QBrush foreground = format.foreground();
  const int colour =
      format.hasProperty(QTextFormat::ForegroundBrush) && foreground.style() != Qt::NoBrush
          ? tables.colourIndex(foreground.color())
          : 0;
  appendNumber(words, "\\cf", colour);
  words += ' ';
  return words;
}

}  // namespace

QByteArray writeRtf(const QTextDocument& document) {
  const QFont defaultFont = document.defaultFont();
  Tables tables(familyOf(defaultFont));
  QByteArray body;
  body.reserve(document.characterCount() * 2 + 64);

  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    body += "\\pard\\plain ";
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().isValid()) fragments.push_back(it.fragment());
    }
    if (fragments.empty()) {
      // An empty line keeps its format through the paragraph mark.
      body += '{';
      body += formatWords(block.charFormat(), defaultFont, tables);
      body += "\\par}\n";
      continue;
    }
    for (std::size_t i = 0; i < fragments.size(); ++i) {
      body += '{';
      body += formatWords(fragments[i].charFormat(), defaultFont, tables);
      appendText(body, fragments[i].text());
      // The mark takes the last run's format, as a word processor gives it.
      body += i + 1 == fragments.size() ? "\\par}\n" : "}";
    }
  }

  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036\\uc1\n{\\fonttbl";
  for (std::size_t i = 0; i < tables.fonts().size(); ++i) {
    appendNumber(out, "{\\f", static_cast<long long>(i));
    out += "\\fnil\\fcharset0 ";
    // A semicolon ends the name, so one inside it is escaped.
    QByteArray name;
    appendText(name, tables.fonts()[i]);
    out += name.replace(';', "\\'3b");
    out += ";}";
  }
  out += "}\n{\\colortbl;";
  for (const QRgb rgb : tables.colours()) {
    appendNumber(out, "\\red", qRed(rgb));
    appendNumber(out, "\\green", qGreen(rgb));
    appendNumber(out, "\\blue", qBlue(rgb));
    out += ';';
  }
  out += "}\n";
  out += body;
  out += "}\n";
  return out;
}

}  // namespace dodurada::rtf
