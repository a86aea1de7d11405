#include "rtf/RtfWriter.hpp"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>
#include <vector>

#include "rtf/CodePages.hpp"
#include "rtf/ListStyles.hpp"
#include "rtf/PictureResources.hpp"
#include "rtf/ShownOnly.hpp"

namespace dodurada::rtf {

namespace {

constexpr double kPointsPerPixel = 72.0 / 96.0;
constexpr int kDefaultHalfPoints = 24;
constexpr int kListIndentTwips = 360;   // each list level indents a quarter inch
constexpr int kTableWidthTwips = 9638;  // the text width of an A4 page with 2 cm margins
constexpr int kListLevels = 9;

// Fonts, colours and lists in the order they are first used; index 0 of the
// colour table is the automatic colour, list numbers start at 1.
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

  int listIndex(const QTextList* list) {
    const auto found = lists_.constFind(list);
    if (found != lists_.cend()) return *found;
    const auto index = static_cast<int>(listOrder_.size()) + 1;
    lists_.insert(list, index);
    listOrder_.push_back(list->format().style());
    return index;
  }

  const std::vector<QString>& fonts() const { return fontOrder_; }
  const std::vector<QRgb>& colours() const { return colourOrder_; }
  const std::vector<QTextListFormat::Style>& lists() const { return listOrder_; }

 private:
  QHash<QString, int> fonts_;
  std::vector<QString> fontOrder_;
  QHash<QRgb, int> colours_;
  std::vector<QRgb> colourOrder_;
  QHash<const QTextList*, int> lists_;
  std::vector<QTextListFormat::Style> listOrder_;
};

void appendNumber(QByteArray& out, const char* word, long long value) {
  out += word;
  out += QByteArray::number(value);
}

long long twips(double pixels) { return std::llround(pixels * kTwipsPerPixel); }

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
      case 0xFFFC:  // an object's place: images are written by their format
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

bool hasBrush(const QTextCharFormat& format, int property) {
  return format.hasProperty(property) && format.brushProperty(property).style() != Qt::NoBrush;
}

class Writer {
 public:
  explicit Writer(const QTextDocument& document)
      : document_(document),
        defaultFont_(document.defaultFont()),
        tables_(familyOf(defaultFont_)) {}

  QByteArray write() {
    body_.reserve(document_.characterCount() * 2 + 64);
    frame(document_.rootFrame());
    return header() + body_ + "}\n";
  }

 private:
  // The words that set a run's format. The run's group starts from the plain
  // state, so styles are written only when on.
  QByteArray formatWords(const QTextCharFormat& format) {
    const QFont font = format.font().resolve(defaultFont_);
    QByteArray words;
    appendNumber(words, "\\f", tables_.fontIndex(familyOf(font)));
    appendNumber(words, "\\fs", halfPoints(font));
    if (font.bold()) words += "\\b";
    if (font.italic()) words += "\\i";
    if (font.underline()) words += "\\ul";
    if (font.strikeOut()) words += "\\strike";
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) words += "\\super";
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) words += "\\sub";
    const int colour = hasBrush(format, QTextFormat::ForegroundBrush)
                           ? tables_.colourIndex(format.foreground().color())
                           : 0;
    appendNumber(words, "\\cf", colour);
    if (hasBrush(format, QTextFormat::BackgroundBrush)) {
      appendNumber(words, "\\highlight", tables_.colourIndex(format.background().color()));
    }
    words += ' ';
    return words;
  }

  void frame(const QTextFrame* frame) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
      if (const QTextFrame* child = it.currentFrame()) {
        if (const auto* table = qobject_cast<const QTextTable*>(child)) {
          this->table(*table);
        } else {
          this->frame(child);  // other frames only group their blocks
        }
      } else if (it.currentBlock().isValid() && !isShownOnly(it.currentBlock())) {
        block(it.currentBlock(), false, "\\par");
      }
    }
  }

  void table(const QTextTable& table) {
    const int columns = table.columns();
    const QTextTableFormat format = table.format();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    // Right edges in twips: fixed widths as they are, the rest in shares of
    // the page's text width.
    std::vector<long long> edges;
    long long edge = 0;
    // Columns without widths fit their content; RTF still wants edges.
    const bool autoFit = constraints.isEmpty();
    for (int column = 0; column < columns; ++column) {
      long long width = kTableWidthTwips / std::max(columns, 1);
      if (column < constraints.size()) {
        const QTextLength length = constraints.at(column);
        if (length.type() == QTextLength::FixedLength) {
          width = twips(length.rawValue());
        } else if (length.type() == QTextLength::PercentageLength) {
          width = std::llround(kTableWidthTwips * length.rawValue() / 100.0);
        }
      }
      edge += std::max<long long>(width, 1);
      edges.push_back(edge);
    }
    for (int row = 0; row < table.rows(); ++row) {
      body_ += "\\trowd\\trgaph30\\trleft0";
      if (autoFit) body_ += "\\trautofit1";
      for (const long long right : edges) {
        // Thin borders all round, as the view draws them.
        body_ +=
            "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
            "\\clbrdrr\\brdrs\\brdrw10";
        appendNumber(body_, "\\cellx", right);
      }
      body_ += '\n';
      for (int column = 0; column < columns; ++column) {
        const QTextTableCell cell = table.cellAt(row, column);
        if (cell.row() != row || cell.column() != column) {
          // Covered by a merged cell: an empty cell keeps the row's shape.
          body_ += "\\pard\\plain\\intbl\\cell\n";
          continue;
        }
        std::vector<QTextBlock> blocks;
        cellBlocks(cell.begin(), blocks);
        if (blocks.empty()) {
          body_ += "\\pard\\plain\\intbl\\cell\n";
          continue;
        }
        // An empty last paragraph is ended by \par, as \cell right after a
        // \par ends the cell alone.
        const bool emptyLast = blocks.size() > 1 && blocks.back().length() <= 1;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
          const bool last = i + 1 == blocks.size();
          block(blocks[i], true, last && !emptyLast ? "\\cell" : "\\par");
        }
        if (emptyLast) body_ += "\\pard\\plain\\intbl\\cell\n";
      }
      body_ += "\\row\n";
    }
  }

  // A cell's blocks, those of tables inside it included: RTF rows do not nest
  // here, so an inner table becomes its cells' paragraphs.
  static void cellBlocks(QTextFrame::iterator it, std::vector<QTextBlock>& blocks) {
    for (; !it.atEnd(); ++it) {
      if (const QTextFrame* child = it.currentFrame()) {
        cellBlocks(child->begin(), blocks);
      } else if (it.currentBlock().isValid()) {
        blocks.push_back(it.currentBlock());
      }
    }
  }

  void paragraphWords(const QTextBlock& block, bool inTable) {
    const QTextBlockFormat format = block.blockFormat();
    // \plain first: some readers let it reset the paragraph's words too.
    body_ += "\\pard\\plain";
    if (inTable) body_ += "\\intbl";
    if (format.hasProperty(QTextFormat::BlockAlignment)) {
      const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
      if (alignment & Qt::AlignRight) {
        body_ += "\\qr";
      } else if (alignment & Qt::AlignHCenter) {
        body_ += "\\qc";
      } else if (alignment & Qt::AlignJustify) {
        body_ += "\\qj";
      } else {
        body_ += "\\ql";
      }
    }
    if (format.rightMargin() != 0) appendNumber(body_, "\\ri", twips(format.rightMargin()));
    if (const QTextList* list = block.textList()) {
      // The list's indent is where its items stand; the number hangs before.
      const int level = std::clamp(list->format().indent(), 1, kListLevels) - 1;
      appendNumber(body_, "\\ls", tables_.listIndex(list));
      appendNumber(body_, "\\ilvl", level);
      appendNumber(body_, "\\li", (level + 1) * kListIndentTwips * 2);
      appendNumber(body_, "\\fi-", kListIndentTwips);
      body_ += "{\\listtext ";
      const QTextListFormat::Style style = list->format().style();
      const bool bullet = style == QTextListFormat::ListDisc ||
                          style == QTextListFormat::ListCircle ||
                          style == QTextListFormat::ListSquare;
      const QString number = bullet ? QString(QChar(0x2022)) : list->itemText(block);
      appendText(body_, number);
      body_ += "\\tab}";
      return;
    }
    const double left = format.leftMargin() + format.indent() * document_.indentWidth();
    if (left != 0) appendNumber(body_, "\\li", twips(left));
    if (format.textIndent() != 0) appendNumber(body_, "\\fi", twips(format.textIndent()));
    body_ += ' ';
  }

  void block(const QTextBlock& block, bool inTable, const char* end) {
    paragraphWords(block, inTable);
    std::vector<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().isValid()) fragments.push_back(it.fragment());
    }
    if (fragments.empty()) {
      // An empty line keeps its format through the paragraph mark.
      body_ += '{';
      body_ += formatWords(block.charFormat());
      body_ += end;
      body_ += "}\n";
      return;
    }
    // Runs as written: neighbours whose formats differ only in what RTF does
    // not carry are one run, as a reader sees them.
    std::vector<std::pair<QByteArray, QByteArray>> runs;  // format words, content
    for (const QTextFragment& fragment : fragments) {
      const QTextCharFormat format = fragment.charFormat();
      QByteArray content;
      if (format.isImageFormat()) {
        // One picture for each object character of the fragment.
        for (qsizetype n = fragment.text().count(QChar::ObjectReplacementCharacter); n > 0; --n)
          content += picture(format.toImageFormat());
      } else {
        appendText(content, fragment.text());
      }
      QByteArray words = formatWords(format);
      if (!runs.empty() && runs.back().first == words && !format.isImageFormat()) {
        runs.back().second += content;
      } else {
        runs.emplace_back(std::move(words), std::move(content));
      }
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const bool last = i + 1 == runs.size();
      if (runs[i].second.isEmpty() && !last) continue;  // nothing the view shows either
      body_ += '{';
      body_ += runs[i].first;
      body_ += runs[i].second;
      // The mark takes the last run's format, as a word processor gives it.
      if (last) {
        body_ += end;
        body_ += "}\n";
      } else {
        body_ += '}';
      }
    }
  }

  QByteArray picture(const QTextImageFormat& format) {
    const std::optional<EncodedPicture> picture = encodePicture(document_, format);
    if (!picture) return {};  // nothing the view could draw either
    static constexpr char kHex[] = "0123456789abcdef";
    QByteArray out = "{\\pict\\";
    out += picture->kind;
    appendNumber(out, "\\picw", picture->width);
    appendNumber(out, "\\pich", picture->height);
    appendNumber(out, "\\picwgoal", picture->shownWidth * kTwipsPerPixel);
    appendNumber(out, "\\pichgoal", picture->shownHeight * kTwipsPerPixel);
    out += '\n';
    const QByteArray& data = picture->data;
    for (qsizetype i = 0; i < data.size(); ++i) {
      const auto byte = static_cast<unsigned char>(data[i]);
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
      if (i % 64 == 63) out += '\n';
    }
    out += "}";
    return out;
  }

  QByteArray header() const {
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036\\uc1\n{\\fonttbl";
    for (std::size_t i = 0; i < tables_.fonts().size(); ++i) {
      appendNumber(out, "{\\f", static_cast<long long>(i));
      out += "\\fnil\\fcharset0 ";
      // A semicolon ends the name, so one inside it is escaped.
      QByteArray name;
      appendText(name, tables_.fonts()[i]);
      out += name.replace(';', "\\'3b");
      out += ";}";
    }
    out += "}\n{\\colortbl;";
    for (const QRgb rgb : tables_.colours()) {
      appendNumber(out, "\\red", qRed(rgb));
      appendNumber(out, "\\green", qGreen(rgb));
      appendNumber(out, "\\blue", qBlue(rgb));
      out += ';';
    }
    out += "}\n";
    if (!tables_.lists().empty()) out += listTables();
    return out;
  }

  // Every list has nine levels of its style, as word processors expect; an
  // item's level follows its indent.
  QByteArray listTables() const {
    QByteArray out = "{\\*\\listtable\n";
    for (std::size_t i = 0; i < tables_.lists().size(); ++i) {
      const int numberFormat = numberFormatOfListStyle(tables_.lists()[i]);
      out += "{\\list\\listtemplateid";
      out += QByteArray::number(static_cast<long long>(i + 1));
      for (int level = 0; level < kListLevels; ++level) {
        appendNumber(out, "{\\listlevel\\levelnfc", numberFormat);
        appendNumber(out, "\\levelnfcn", numberFormat);
        out += "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
        if (numberFormat == 23) {
          out += "{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}";
        } else {
          out += "{\\leveltext\\'02\\'0";
          out += static_cast<char>('0' + level);
          out += ".;}{\\levelnumbers\\'01;}";
        }
        appendNumber(out, "\\fi-", kListIndentTwips);
        appendNumber(out, "\\li", (level + 1) * kListIndentTwips * 2);
        out += "}\n";
      }
      appendNumber(out, "\\listid", static_cast<long long>(i + 1));
      out += "}\n";
    }
    out += "}\n{\\*\\listoverridetable";
    for (std::size_t i = 0; i < tables_.lists().size(); ++i) {
      appendNumber(out, "{\\listoverride\\listid", static_cast<long long>(i + 1));
      appendNumber(out, "\\listoverridecount0\\ls", static_cast<long long>(i + 1));
      out += '}';
    }
    out += "}\n";
    return out;
  }

  const QTextDocument& document_;
  QFont defaultFont_;
  Tables tables_;
  QByteArray body_;
};

}  // namespace

QByteArray writeRtf(const QTextDocument& document) { return Writer(document).write(); }

}  // namespace dodurada::rtf
