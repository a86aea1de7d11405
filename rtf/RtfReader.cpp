#include "rtf/RtfReader.hpp"

#include <QColor>
#include <QFont>
#include <QLatin1String>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rtf/CodePages.hpp"

namespace dodurada::rtf {

namespace {

constexpr int kDocumentDefaultFont = -1;  // the font \deff names
constexpr int kAutomaticColour = -1;      // text without \cf: no colour of its own
constexpr std::size_t kMaxGroupDepth = 4096;
constexpr std::size_t kMaxTableEntries = 16384;
constexpr qsizetype kMaxFontNameLength = 256;
constexpr std::size_t kMaxWordLength = 32;
constexpr int kMaxUnicodeSkip = 255;
constexpr int kDefaultHalfPoints = 24;  // 12 pt, RTF's default size
constexpr int kMaxHalfPoints = 3276;    // 1638 pt, the largest size word processors offer
constexpr std::int64_t kParameterCeiling = std::int64_t{1} << 40;

enum class Destination : std::uint8_t { Text, Skip, FontTable, ColourTable };

struct CharProps {
  int font = kDocumentDefaultFont;
  int halfPoints = kDefaultHalfPoints;
  int colour = kAutomaticColour;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;

  auto operator<=>(const CharProps&) const = default;
};

struct GroupState {
  CharProps chars;
  int unicodeSkip = 1;
  Destination destination = Destination::Text;
  bool inObject = false;
};

struct FontEntry {
  QString family;
  int codePage = 0;  // 0: the document's
};

enum class Word : std::uint8_t {
  Par,
  Line,
  Tab,
  Cell,
  Row,
  SoftBreak,
  Plain,
  Bold,
  Italic,
  Underline,
  UnderlineNone,
  Strike,
  Hidden,
  Font,
  FontSize,
  Colour,
  Unicode,
  UnicodeSkip,
  DefaultFont,
  AnsiCodePage,
  Ansi,
  Mac,
  Pc,
  Pca,
  FontTable,
  ColourTable,
  SkipDestination,
  Object,
  Result,
  FieldResult,
  Bin,
  Symbol,
  FontCharset,
  FontCodePage,
  Red,
  Green,
  Blue,
};

struct WordInfo {
  Word word;
  char16_t symbol = 0;
};

const std::unordered_map<std::string_view, WordInfo>& controlWords() {
  static const auto* const words = [] {
    auto* map = new std::unordered_map<std::string_view, WordInfo>{
        {"par", {Word::Par}},
        {"line", {Word::Line}},
        {"tab", {Word::Tab}},
        {"cell", {Word::Cell}},
        {"nestcell", {Word::Cell}},
        {"row", {Word::Row}},
        {"nestrow", {Word::Row}},
        {"sect", {Word::SoftBreak}},
        {"page", {Word::SoftBreak}},
        {"plain", {Word::Plain}},
        {"b", {Word::Bold}},
        {"i", {Word::Italic}},
        {"ulnone", {Word::UnderlineNone}},
        {"strike", {Word::Strike}},
        {"striked", {Word::Strike}},
        {"v", {Word::Hidden}},
        {"f", {Word::Font}},
        {"fs", {Word::FontSize}},
        {"cf", {Word::Colour}},
        {"u", {Word::Unicode}},
        {"uc", {Word::UnicodeSkip}},
        {"deff", {Word::DefaultFont}},
        {"ansicpg", {Word::AnsiCodePage}},
        {"ansi", {Word::Ansi}},
        {"mac", {Word::Mac}},
        {"pc", {Word::Pc}},
        {"pca", {Word::Pca}},
        {"fonttbl", {Word::FontTable}},
        {"colortbl", {Word::ColourTable}},
        {"object", {Word::Object}},
        {"result", {Word::Result}},
        {"fldrslt", {Word::FieldResult}},
        {"bin", {Word::Bin}},
        {"fcharset", {Word::FontCharset}},
        {"cpg", {Word::FontCodePage}},
        {"red", {Word::Red}},
        {"green", {Word::Green}},
        {"blue", {Word::Blue}},
        {"bullet", {Word::Symbol, u'\u2022'}},
        {"emdash", {Word::Symbol, u'\u2014'}},
        {"endash", {Word::Symbol, u'\u2013'}},
        {"lquote", {Word::Symbol, u'\u2018'}},
        {"rquote", {Word::Symbol, u'\u2019'}},
        {"ldblquote", {Word::Symbol, u'\u201C'}},
        {"rdblquote", {Word::Symbol, u'\u201D'}},
        {"emspace", {Word::Symbol, u'\u2003'}},
        {"enspace", {Word::Symbol, u'\u2002'}},
        {"qmspace", {Word::Symbol, u'\u2005'}},
        {"zwj", {Word::Symbol, u'\u200D'}},
        {"zwnj", {Word::Symbol, u'\u200C'}},
        {"ltrmark", {Word::Symbol, u'\u200E'}},
        {"rtlmark", {Word::Symbol, u'\u200F'}},
    };
    // Every way of underlining counts as underlined; \ulc (its colour) does not.
    for (std::string_view underline :
         {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
          "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
          "ulwave"}) {
      map->emplace(underline, WordInfo{Word::Underline});
    }
    // Destinations that hold no visible text of the document.
    for (std::string_view skipped : {"pict",         "nonshppict",
                                     "shp",          "shpinst",
                                     "info",         "stylesheet",
                                     "header",       "headerl",
                                     "headerr",      "headerf",
                                     "footer",       "footerl",
                                     "footerr",      "footerf",
                                     "footnote",     "fldinst",
                                     "themedata",    "colorschememapping",
                                     "datastore",    "latentstyles",
                                     "listtable",    "listoverridetable",
                                     "revtbl",       "rsidtbl",
                                     "xmlnstbl",     "filetbl",
                                     "pgdsctbl",     "generator",
                                     "template",     "txe",
                                     "xe",           "tc",
                                     "bkmkstart",    "bkmkend",
                                     "annotation",   "atnid",
                                     "atnauthor",    "atnref",
                                     "atndate",      "private",
                                     "comment",      "docvar",
                                     "userprops",    "pn",
                                     "nonesttables", "fontemb",
                                     "fontfile",     "objdata",
                                     "objclass",     "objname",
                                     "ftnsep",       "ftnsepc",
                                     "aftnsep",      "aftnsepc",
                                     "falt",         "panose",
                                     "leveltext",    "levelnumbers",
                                     "background",   "do",
                                     "picprop",      "blipuid",
                                     "formfield",    "datafield",
                                     "mmathPr",      "wgrffmtfilter"}) {
      map->emplace(skipped, WordInfo{Word::SkipDestination});
    }
    return map;
  }();
  return *words;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Printable ASCII that needs no decoding: read in one stretch.
bool isPlainText(char c) { return c >= 0x20 && c < 0x7F && c != '\\' && c != '{' && c != '}'; }

bool isHighSurrogate(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLowSurrogate(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// \u can name half of a pair without the other half; such a half becomes U+FFFD
// so that the document only ever holds well-formed text.
void replaceLoneSurrogates(QString& text) {
  const qsizetype size = text.size();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t unit = text.at(i).unicode();
    if (isHighSurrogate(unit) && i + 1 < size && isLowSurrogate(text.at(i + 1).unicode())) {
      ++i;
    } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
      text[i] = QChar::ReplacementCharacter;
    }
  }
}

std::optional<qsizetype> rtfStart(QByteArrayView data) {
  qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (i < data.size() &&
         (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
    ++i;
  }
  if (!data.sliced(i).startsWith("{\\rtf")) return std::nullopt;
  return i;
}

class Parser {
 public:
  explicit Parser(QByteArrayView data) : data_(data) {}

  RichText parse(qsizetype start) {
    pos_ = start;
    while (pos_ < data_.size() && !done_) {
      switch (data_[pos_]) {
        case '{':
          ++pos_;
          openGroup();
          break;
        case '}':
          ++pos_;
          closeGroup();
          break;
        case '\\':
          control();
          break;
        case '\r':
        case '\n':
          ++pos_;  // line ends only lay out the file
          break;
        default:
          text();
          break;
      }
    }
    finish();
    return std::move(out_);
  }

 private:
  GroupState& state() { return stack_.back(); }

  void openGroup() {
    skipPending_ = 0;
    starPending_ = false;
    if (stack_.size() >= kMaxGroupDepth) {
      ++overflow_;
      return;
    }
    stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
  }

  void closeGroup() {
    skipPending_ = 0;
    starPending_ = false;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    // A font entry may end with its group instead of a semicolon.
    if (state().destination == Destination::FontTable && !entryName_.isEmpty()) commitFont();
    stack_.pop_back();
    if (stack_.empty()) done_ = true;  // what follows the document's group is not RTF
  }

  void control() {
    ++pos_;  // the backslash
    if (pos_ >= data_.size()) return;
    const char first = data_[pos_];
    if (isLetter(first)) {
      controlWord();
    } else if (first == '\'') {
      ++pos_;
      hexEscape();
    } else {
      ++pos_;
      controlSymbol(first);
    }
  }

  void controlWord() {
    const qsizetype start = pos_;
    while (pos_ < data_.size() && isLetter(data_[pos_])) ++pos_;
    const auto length = static_cast<std::size_t>(pos_ - start);
    bool negative = false;
    if (pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
      negative = true;
      ++pos_;
    }
    bool hasParameter = false;
    std::int64_t value = 0;
    while (pos_ < data_.size() && isDigit(data_[pos_])) {
      hasParameter = true;
      if (value < kParameterCeiling) value = value * 10 + (data_[pos_] - '0');
      ++pos_;
    }
    if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
    value = std::clamp<std::int64_t>(negative ? -value : value, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
    // No control word is longer; an overlong one is simply unknown.
    const std::string_view word = length <= kMaxWordLength
                                      ? std::string_view(data_.data() + start, length)
                                      : std::string_view();
    applyWord(word, hasParameter, static_cast<int>(value));
  }

  void applyWord(std::string_view word, bool hasParameter, int parameter) {
    const auto& words = controlWords();
    const auto found = words.find(word);
    const WordInfo* info = found != words.end() ? &found->second : nullptr;
    if (info != nullptr && info->word == Word::Bin) {
      // Binary data is never text, wherever it stands.
      if (hasParameter && parameter > 0)
        pos_ += std::min<qsizetype>(parameter, data_.size() - pos_);
      if (skipPending_ > 0) --skipPending_;
      return;
    }
    if (skipPending_ > 0) {  // a control word stands for one character after \u
      --skipPending_;
      return;
    }
    GroupState& group = state();
    if (starPending_) {
      starPending_ = false;
      // \* marks a destination to skip unless it is one this reader knows.
      if (info == nullptr || info->word != Word::FieldResult) {
        group.destination = Destination::Skip;
        return;
      }
    }
    if (info == nullptr) return;
    if (group.destination == Destination::Skip) {
      if (info->word == Word::Result && group.inObject) group.destination = Destination::Text;
      return;
    }
    if (info->word == Word::Unicode) {
      if (!hasParameter) return;
      const int unit = parameter < 0 ? parameter + 65536 : parameter;
      putChar(unit >= 0 && unit <= 0xFFFF ? static_cast<char16_t>(unit) : u'\uFFFD');
      skipPending_ = group.unicodeSkip;
      return;
    }
    if (info->word == Word::UnicodeSkip) {
      if (hasParameter) group.unicodeSkip = std::clamp(parameter, 0, kMaxUnicodeSkip);
      return;
    }
    switch (group.destination) {
      case Destination::FontTable:
        fontTableWord(info->word, hasParameter, parameter);
        return;
      case Destination::ColourTable:
        colourTableWord(info->word, parameter);
        return;
      case Destination::Text:
        textWord(*info, hasParameter, parameter);
        return;
      case Destination::Skip:
        return;
    }
  }

  void textWord(const WordInfo& info, bool hasParameter, int parameter) {
    GroupState& group = state();
    CharProps& chars = group.chars;
    const bool on = !hasParameter || parameter != 0;
    switch (info.word) {
      case Word::Par:
        endParagraph();
        break;
      case Word::Line:
        putChar(u'\u2028');
        break;
      case Word::Tab:
        putChar(u'\t');
        break;
      case Word::Symbol:
        putChar(info.symbol);
        break;
      case Word::Cell:
        // Cells of a row share its paragraph, a tab apart.
        if (paragraphHasText_) cellTabPending_ = true;
        break;
      case Word::Row:
      case Word::SoftBreak:
        if (paragraphHasText_) endParagraph();
        break;
      case Word::Plain:
        chars = CharProps{};
        break;
      case Word::Bold:
        chars.bold = on;
        break;
      case Word::Italic:
        chars.italic = on;
        break;
      case Word::Underline:
        chars.underline = on;
        break;
      case Word::UnderlineNone:
        chars.underline = false;
        break;
      case Word::Strike:
        chars.strike = on;
        break;
      case Word::Hidden:
        chars.hidden = on;
        break;
      case Word::Font:
        if (hasParameter) chars.font = parameter;
        break;
      case Word::FontSize:
        if (hasParameter && parameter > 0) chars.halfPoints = std::min(parameter, kMaxHalfPoints);
        break;
      case Word::Colour:
        chars.colour = hasParameter ? parameter : 0;
        break;
      case Word::DefaultFont:
        if (hasParameter) defaultFont_ = parameter;
        break;
      case Word::AnsiCodePage:
        if (hasParameter) ansiCodePage_ = parameter;
        break;
      case Word::Ansi:
        ansiCodePage_ = kWindows1252;
        break;
      case Word::Mac:
        ansiCodePage_ = 10000;
        break;
      case Word::Pc:
        ansiCodePage_ = 437;
        break;
      case Word::Pca:
        ansiCodePage_ = 850;
        break;
      case Word::FontTable:
        group.destination = Destination::FontTable;
        entryName_.clear();
        break;
      case Word::ColourTable:
        group.destination = Destination::ColourTable;
        colours_.clear();
        colourCount_ = 0;
        resetColourEntry();
        break;
      case Word::SkipDestination:
        group.destination = Destination::Skip;
        break;
      case Word::Object:
        // Only the object's \result, its rendering as text, is shown.
        group.destination = Destination::Skip;
        group.inObject = true;
        break;
      default:
        break;
    }
  }

  void fontTableWord(Word word, bool hasParameter, int parameter) {
    if (!hasParameter) return;
    switch (word) {
      case Word::Font:
        entryFont_ = parameter;
        break;
      case Word::FontCharset:
        entryCharset_ = parameter;
        break;
      case Word::FontCodePage:
        entryCodePage_ = parameter;
        break;
      default:
        break;
    }
  }

  void colourTableWord(Word word, int parameter) {
    const int component = std::clamp(parameter, 0, 255);
    switch (word) {
      case Word::Red:
        red_ = component;
        break;
      case Word::Green:
        green_ = component;
        break;
      case Word::Blue:
        blue_ = component;
        break;
      default:
        return;
    }
    colourSet_ = true;
  }

  void controlSymbol(char symbol) {
    if (skipPending_ > 0) {
      --skipPending_;
      return;
    }
    if (symbol == '*') {
      starPending_ = true;
      return;
    }
    starPending_ = false;
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        putChar(static_cast<char16_t>(symbol));
        break;
      case '~':
        putChar(u'\u00A0');
        break;
      case '_':
        putChar(u'\u2011');
        break;
      case '\t':
        putChar(u'\t');
        break;
      case '\r':
      case '\n':
        if (state().destination == Destination::Text) endParagraph();
        break;
      default:
        break;  // \- (optional hyphen), \: and \| show nothing
    }
  }

  void hexEscape() {
    starPending_ = false;
    if (pos_ + 1 >= data_.size()) {
      pos_ = data_.size();
      return;
    }
    const int high = hexValue(data_[pos_]);
    const int low = hexValue(data_[pos_ + 1]);
    if (high < 0 || low < 0) return;  // a broken escape shows nothing; what follows reads as usual
    pos_ += 2;
    if (skipPending_ > 0) {
      --skipPending_;
      return;
    }
    const auto byte = static_cast<unsigned char>(high * 16 + low);
    const UpperHalf& table = state().destination == Destination::Text
                                 ? currentTable()
                                 : tableOrWindows1252(ansiCodePage_);
    putChar(decodeByte(table, byte));
  }

  void text() {
    starPending_ = false;
    if (skipPending_ > 0) {
      --skipPending_;
      ++pos_;
      return;
    }
    const GroupState& group = state();
    const char c = data_[pos_];
    switch (group.destination) {
      case Destination::Text: {
        if (group.chars.hidden) {
          ++pos_;
          return;
        }
        qsizetype end = pos_;
        while (end < data_.size() && isPlainText(data_[end])) ++end;
        if (end > pos_) {
          runText().append(QLatin1String(data_.data() + pos_, end - pos_));
          pos_ = end;
          return;
        }
        ++pos_;
        putChar(decodeByte(currentTable(), static_cast<unsigned char>(c)));
        return;
      }
      case Destination::FontTable:
        ++pos_;
        if (c == ';') {
          commitFont();
        } else {
          putChar(decodeByte(tableOrWindows1252(ansiCodePage_), static_cast<unsigned char>(c)));
        }
        return;
      case Destination::ColourTable:
        ++pos_;
        if (c == ';') commitColour();
        return;
      case Destination::Skip:
        // Picture data and the like: run to the next group or control.
        ++pos_;
        while (pos_ < data_.size() && data_[pos_] != '{' && data_[pos_] != '}' &&
               data_[pos_] != '\\') {
          ++pos_;
        }
        return;
    }
  }

  void putChar(char16_t unit) {
    // Characters that would split a paragraph or carry nothing visible.
    if ((unit < 0x20 && unit != u'\t') || unit == 0x7F || unit == 0xFDD0 || unit == 0xFDD1 ||
        unit == 0xFFFC) {
      return;
    }
    if (unit == 0x2029) unit = 0x2028;
    GroupState& group = state();
    if (group.destination == Destination::Text) {
      if (!group.chars.hidden) runText().append(QChar(unit));
    } else if (group.destination == Destination::FontTable) {
      if (entryName_.size() < kMaxFontNameLength) entryName_.append(QChar(unit));
    }
  }

  // The run that the next text joins, started anew when the formatting changed.
  QString& runText() {
    const CharProps& chars = state().chars;
    if (paragraph_.runs.empty() || chars != runProps_) {
      runProps_ = chars;
      paragraph_.runs.push_back(RichRun{QString(), formatIndex(chars)});
    }
    paragraphHasText_ = true;
    QString& text = paragraph_.runs.back().text;
    if (cellTabPending_) {
      cellTabPending_ = false;
      text.append(u'\t');
    }
    return text;
  }

  int formatIndex(const CharProps& chars) {
    const auto [where, added] = propsIndex_.try_emplace(chars, static_cast<int>(props_.size()));
    if (added) props_.push_back(chars);
    return where->second;
  }

  void endParagraph() {
    paragraph_.mark = formatIndex(state().chars);
    for (RichRun& run : paragraph_.runs) replaceLoneSurrogates(run.text);
    out_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = RichParagraph{};
    paragraphHasText_ = false;
    cellTabPending_ = false;
  }

  const UpperHalf& currentTable() const {
    const int font = stack_.back().chars.font;
    int codePage = ansiCodePage_;
    const auto entry = fonts_.find(font == kDocumentDefaultFont ? defaultFont_ : font);
    if (entry != fonts_.end() && entry->second.codePage != 0) codePage = entry->second.codePage;
    return tableOrWindows1252(codePage);
  }

  void commitFont() {
    if (fonts_.size() < kMaxTableEntries || fonts_.contains(entryFont_)) {
      fonts_[entryFont_] =
          FontEntry{entryName_.trimmed(),
                    entryCodePage_ != 0 ? entryCodePage_ : codePageOfCharset(entryCharset_)};
    }
    entryName_.clear();
    entryCharset_ = 0;
    entryCodePage_ = 0;
  }

  void resetColourEntry() {
    red_ = green_ = blue_ = 0;
    colourSet_ = false;
  }

  void commitColour() {
    // An entry without components is the automatic colour: no colour of its own.
    if (colourCount_ < static_cast<int>(kMaxTableEntries)) {
      if (colourSet_) colours_[colourCount_] = QColor(red_, green_, blue_);
      ++colourCount_;
    }
    resetColourEntry();
  }

  QTextCharFormat toFormat(const CharProps& chars) const {
    QTextCharFormat format;
    const auto font = fonts_.find(chars.font == kDocumentDefaultFont ? defaultFont_ : chars.font);
    if (font != fonts_.end() && !font->second.family.isEmpty()) {
      format.setFontFamilies(QStringList{font->second.family});
    }
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    if (const auto colour = colours_.find(chars.colour); colour != colours_.end()) {
      format.setForeground(colour->second);
    }
    return format;
  }

  void finish() {
    // The last \par ends the last paragraph; text after it is one more.
    if (paragraphHasText_ || out_.paragraphs.empty()) {
      if (!stack_.empty()) {
        endParagraph();
      } else {
        paragraph_.mark = formatIndex(runProps_);
        for (RichRun& run : paragraph_.runs) replaceLoneSurrogates(run.text);
        out_.paragraphs.push_back(std::move(paragraph_));
      }
    }
    out_.formats.clear();
    out_.formats.reserve(props_.size());
    for (const CharProps& chars : props_) out_.formats.push_back(toFormat(chars));
  }

  QByteArrayView data_;
  qsizetype pos_ = 0;
  std::vector<GroupState> stack_;
  std::size_t overflow_ = 0;  // groups nested beyond kMaxGroupDepth: they no longer scope state
  bool done_ = false;
  bool starPending_ = false;
  int skipPending_ = 0;  // characters still to skip after \u

  int ansiCodePage_ = kWindows1252;
  int defaultFont_ = 0;
  std::map<int, FontEntry> fonts_;
  std::map<int, QColor> colours_;  // an index absent here has the automatic colour
  int colourCount_ = 0;

  int entryFont_ = 0;
  int entryCharset_ = 0;
  int entryCodePage_ = 0;
  QString entryName_;
  int red_ = 0;
  int green_ = 0;
  int blue_ = 0;
  bool colourSet_ = false;

  std::vector<CharProps> props_;  // by format index
  std::map<CharProps, int> propsIndex_;
  CharProps runProps_;

  RichText out_;
  RichParagraph paragraph_;
  bool paragraphHasText_ = false;
  bool cellTabPending_ = false;
};

}  // namespace

bool looksLikeRtf(QByteArrayView data) { return rtfStart(data).has_value(); }

std::optional<RichText> parseRtf(QByteArrayView data) {
  const std::optional<qsizetype> start = rtfStart(data);
  if (!start) return std::nullopt;
  return Parser(data).parse(*start);
}

bool readRtf(QByteArrayView data, QTextDocument& out) {
  std::optional<RichText> text = parseRtf(data);
  if (!text) return false;
  fillDocument(*text, out);
  return true;
}

}  // namespace dodurada::rtf
