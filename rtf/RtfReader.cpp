#include "rtf/RtfReader.hpp"

#include <QFont>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "rtf/CodePages.hpp"
#include "rtf/ColourTableReader.hpp"
#include "rtf/ControlWords.hpp"
#include "rtf/DocumentBuilder.hpp"
#include "rtf/FontTableReader.hpp"
#include "rtf/ListTableReader.hpp"
#include "rtf/PictureReader.hpp"
#include "rtf/PictureResources.hpp"
#include "rtf/RtfTokenizer.hpp"

namespace dodurada::rtf {

namespace {

constexpr int kDocumentDefaultFont = -1;  // the font \deff names
constexpr int kAutomaticColour = -1;      // text without \cf: no colour of its own
constexpr std::size_t kMaxGroupDepth = 4096;
constexpr std::size_t kMaxCellEdges = 64;
constexpr int kMaxUnicodeSkip = 255;
constexpr int kDefaultHalfPoints = 24;  // 12 pt, RTF's default size
constexpr int kMaxHalfPoints = 3276;    // 1638 pt, the largest size word processors offer
constexpr int kMaxIndentTwips = 31680;  // 22 inches, the widest page word processors offer
constexpr int kMaxRowTwips = 64 * kMaxIndentTwips;

enum class Destination : std::uint8_t {
  Text,
  Skip,
  FontTable,
  ColourTable,
  ListTable,
  Picture,
  Numbering,   // \pn: the older paragraph numbering
  NumberText,  // \listtext, \pntext: the number as plain text, for older readers
};

enum class Vertical : std::uint8_t { Normal, Super, Sub };
enum class Alignment : std::uint8_t { None, Left, Right, Centre, Justify };

struct CharProps {
  int font = kDocumentDefaultFont;
  int halfPoints = kDefaultHalfPoints;
  int colour = kAutomaticColour;
  int background = kAutomaticColour;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  Vertical vertical = Vertical::Normal;

  auto operator<=>(const CharProps&) const = default;
};

struct ParaProps {
  Alignment alignment = Alignment::None;
  int left = 0;  // twips
  int right = 0;
  int first = 0;
  int ls = 0;
  int level = 0;
  std::optional<QTextListFormat::Style> oldNumbering;  // from \pn
  bool inTable = false;
};

struct GroupState {
  CharProps chars;
  ParaProps para;
  int unicodeSkip = 1;
  Destination destination = Destination::Text;
  bool inObject = false;
};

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

// Non-characters are for a program's own use, never for exchanged text.
bool isNonCharacter(char16_t unit) {
  return (unit >= 0xFDD0 && unit <= 0xFDEF) || unit == 0xFFFE || unit == 0xFFFF;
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

int clampIndent(int twips) { return std::clamp(twips, -kMaxIndentTwips, kMaxIndentTwips); }

// One run of the paragraph being read: text, or a picture.
struct PendingRun {
  QString text;
  int props = 0;
  int picture = -1;  // index into the paragraph's pictures
};

class Parser {
 public:
  Parser(QByteArrayView data, qsizetype start, QTextDocument& document, qsizetype maxCharacters)
      : tokens_(data, start), builder_(document), maxCharacters_(maxCharacters) {}

  ReadResult parse() {
    while (!done_) {
      const Token token = tokens_.next();
      switch (token.kind) {
        case Token::Kind::End:
          done_ = true;
          break;
        case Token::Kind::GroupStart:
          openGroup();
          break;
        case Token::Kind::GroupEnd:
          closeGroup();
          break;
        case Token::Kind::Word:
          controlWord(token);
          break;
        case Token::Kind::Symbol:
          controlSymbol(token.symbol);
          break;
        case Token::Kind::Byte:
          byte(token.byte);
          break;
        case Token::Kind::Text:
          text(token.text);
          break;
      }
    }
    if (tooLong_) {
      builder_.finish();
      return ReadResult::TooLong;
    }
    finish();
    return ReadResult::Read;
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
    if (stack_.empty()) return;
    const Destination closing = state().destination;
    if (stack_.size() == 1) closingState_ = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) {
      done_ = true;  // what follows the document's group is not RTF
      return;
    }
    const Destination parent = state().destination;
    // Each font of the table may stand in a group of its own, which ends it:
    // {\f0 Arial}{\f1 Times}.
    if (closing == Destination::FontTable) fonts_.groupEnd();
    if (closing == parent) return;
    // A destination's group ends: what it read goes to the enclosing one.
    switch (closing) {
      case Destination::Picture:
        if (parent == Destination::Text) addPicture();
        break;
      case Destination::Numbering:
        if (const auto style = numbering_.style()) state().para.oldNumbering = style;
        break;
      default:
        break;
    }
  }

  void controlWord(const Token& token) {
    const auto& words = controlWords();
    const auto found = words.find(token.word);
    const WordInfo* info = found != words.end() ? &found->second : nullptr;
    if (info != nullptr && info->word == Word::Bin) {
      // Binary data is never text, wherever it stands.
      const QByteArrayView bytes = tokens_.takeBinary(token.hasParameter ? token.parameter : 0);
      if (skipPending_ > 0) --skipPending_;
      if (!stack_.empty() && state().destination == Destination::Picture) pictures_.binary(bytes);
      return;
    }
    if (skipPending_ > 0) {  // a control word stands for one character after \u
      --skipPending_;
      return;
    }
    if (stack_.empty()) return;
    GroupState& group = state();
    if (starPending_) {
      starPending_ = false;
      // \* marks a destination to skip unless it is one this reader knows.
      if (info == nullptr || !isStarrable(info->word)) {
        group.destination = Destination::Skip;
        return;
      }
    }
    if (group.destination == Destination::Skip) {
      if (info != nullptr && info->word == Word::Result && group.inObject)
        group.destination = Destination::Text;
      return;
    }
    if (info != nullptr && info->word == Word::Unicode) {
      if (!token.hasParameter) return;
      const int unit = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
      putChar(unit >= 0 && unit <= 0xFFFF ? static_cast<char16_t>(unit) : u'\uFFFD');
      skipPending_ = group.unicodeSkip;
      return;
    }
    if (info != nullptr && info->word == Word::UnicodeSkip) {
      if (token.hasParameter) group.unicodeSkip = std::clamp(token.parameter, 0, kMaxUnicodeSkip);
      return;
    }
    switch (group.destination) {
      case Destination::FontTable:
        fonts_.word(token.word, token.hasParameter, token.parameter);
        return;
      case Destination::ColourTable:
        colours_.word(token.word, token.parameter);
        return;
      case Destination::ListTable:
        lists_.word(token.word, token.hasParameter, token.parameter);
        return;
      case Destination::Picture:
        pictures_.word(token.word, token.hasParameter, token.parameter);
        return;
      case Destination::Numbering:
        numbering_.word(token.word);
        return;
      case Destination::Text:
      case Destination::NumberText:
        if (info != nullptr) textWord(*info, token.hasParameter, token.parameter);
        return;
      case Destination::Skip:
        return;
    }
  }

  static bool isStarrable(Word word) {
    return word == Word::FieldResult || word == Word::ListTable || word == Word::Numbering ||
           word == Word::Container || word == Word::NumberText;
  }

  void textWord(const WordInfo& info, bool hasParameter, int parameter) {
    GroupState& group = state();
    CharProps& chars = group.chars;
    ParaProps& para = group.para;
    const bool on = !hasParameter || parameter != 0;
    switch (info.word) {
      case Word::Par:
        endParagraph();
        break;
      case Word::Line:
        putChar(u'\u2028');
        break;
      case Word::Tab:
      case Word::NestCell:  // a table inside a cell stays text of that cell
        putChar(u'\t');
        break;
      case Word::Symbol:
        putChar(info.symbol);
        break;
      case Word::Cell:
        endCell();
        break;
      case Word::NestRow:
        if (paragraphHasContent()) endParagraph();
        break;
      case Word::Row:
        endRow();
        break;
      case Word::SoftBreak:
        if (paragraphHasContent()) endParagraph();
        break;
      case Word::Plain:
        chars = CharProps{};
        break;
      case Word::Pard:
        para = ParaProps{};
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
      case Word::Super:
        chars.vertical = on ? Vertical::Super : Vertical::Normal;
        break;
      case Word::Sub:
        chars.vertical = on ? Vertical::Sub : Vertical::Normal;
        break;
      case Word::NoSuperSub:
        chars.vertical = Vertical::Normal;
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
      case Word::Highlight:
        chars.background = hasParameter && parameter > 0 ? parameter : kAutomaticColour;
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
        fonts_.clear();
        break;
      case Word::ColourTable:
        group.destination = Destination::ColourTable;
        colours_.clear();
        formats_.clear();  // formats made so far named the old colours
        break;
      case Word::ListTable:
        group.destination = Destination::ListTable;
        break;
      case Word::Picture:
        group.destination = Destination::Picture;
        pictures_.clear();
        break;
      case Word::Numbering:
        group.destination = Destination::Numbering;
        numbering_.clear();
        break;
      case Word::NumberText:
        group.destination = Destination::NumberText;
        break;
      case Word::SkipDestination:
        group.destination = Destination::Skip;
        break;
      case Word::Object:
        // Only the object's \result, its rendering, is shown.
        group.destination = Destination::Skip;
        group.inObject = true;
        break;
      case Word::AlignLeft:
        para.alignment = Alignment::Left;
        break;
      case Word::AlignRight:
        para.alignment = Alignment::Right;
        break;
      case Word::AlignCentre:
        para.alignment = Alignment::Centre;
        break;
      case Word::AlignJustify:
        para.alignment = Alignment::Justify;
        break;
      case Word::LeftIndent:
        if (hasParameter) para.left = clampIndent(parameter);
        break;
      case Word::RightIndent:
        if (hasParameter) para.right = clampIndent(parameter);
        break;
      case Word::FirstIndent:
        if (hasParameter) para.first = clampIndent(parameter);
        break;
      case Word::ListOverride:
        if (hasParameter) para.ls = parameter;
        break;
      case Word::ListLevel:
        if (hasParameter) para.level = std::clamp(parameter, 0, 8);
        break;
      case Word::InTable:
        para.inTable = on;
        break;
      case Word::RowDefaults:
        cellEdges_.clear();
        rowLeft_ = 0;
        autoFit_ = false;
        break;
      case Word::RowAutoFit:
        autoFit_ = on;
        break;
      case Word::CellEdge:
        if (hasParameter && cellEdges_.size() < kMaxCellEdges)
          cellEdges_.push_back(static_cast<int>(std::clamp<std::int64_t>(
              std::int64_t{parameter} - rowLeft_, -kMaxRowTwips, kMaxRowTwips)));
        break;
      case Word::RowLeft:
        if (hasParameter) rowLeft_ = clampIndent(parameter);
        break;
      default:
        break;
    }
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
        if (!stack_.empty() && state().destination == Destination::Text) endParagraph();
        break;
      default:
        break;  // \- (optional hyphen), \: and \| show nothing
    }
  }

  void byte(unsigned char value) {
    starPending_ = false;
    if (skipPending_ > 0) {
      --skipPending_;
      return;
    }
    if (stack_.empty()) return;
    const Destination destination = state().destination;
    const UpperHalf& table =
        destination == Destination::Text || destination == Destination::NumberText
            ? currentTable()
            : tableOrWindows1252(ansiCodePage_);
    putChar(decodeByte(table, value));
  }

  void text(QByteArrayView bytes) {
    starPending_ = false;
    if (skipPending_ > 0) {
      const qsizetype skipped = std::min<qsizetype>(skipPending_, bytes.size());
      skipPending_ -= static_cast<int>(skipped);
      bytes = bytes.sliced(skipped);
    }
    if (bytes.isEmpty() || stack_.empty()) return;
    switch (state().destination) {
      case Destination::Text:
      case Destination::NumberText:
        if (!state().chars.hidden) appendBytes(bytes);
        return;
      case Destination::FontTable:
      case Destination::ColourTable: {
        const UpperHalf& table = tableOrWindows1252(ansiCodePage_);
        for (const char c : bytes) putChar(decodeByte(table, static_cast<unsigned char>(c)));
        return;
      }
      case Destination::Picture:
        pictures_.hex(bytes);
        return;
      case Destination::ListTable:
      case Destination::Numbering:
      case Destination::Skip:
        return;
    }
  }

  void putChar(char16_t unit) {
    if (stack_.empty()) return;
    // Characters that would split a paragraph or carry nothing visible.
    if ((unit < 0x20 && unit != u'\t') || unit == 0x7F || unit == 0xFFFC) return;
    if (unit == 0x2029) unit = 0x2028;
    if (isNonCharacter(unit)) unit = 0xFFFD;
    GroupState& group = state();
    switch (group.destination) {
      case Destination::Text:
        if (!group.chars.hidden) appendText(runs_, unit);
        return;
      case Destination::NumberText:
        if (!group.chars.hidden) appendText(numberRuns_, unit);
        return;
      case Destination::FontTable:
        fonts_.text(QStringView(&unit, 1));
        return;
      case Destination::ColourTable:
        colours_.text(QStringView(&unit, 1));
        return;
      default:
        return;
    }
  }

  void appendText(std::vector<PendingRun>& runs, char16_t unit) {
    const int props = formatIndex(state().chars);
    if (runs.empty() || runs.back().props != props || runs.back().picture >= 0) {
      runs.push_back(PendingRun{QString(), props, -1});
    }
    runs.back().text.append(QChar(unit));
    count(1);
  }

  // A stretch of text bytes, decoded in one go: the bulk of most files.
  void appendBytes(QByteArrayView bytes) {
    std::vector<PendingRun>& runs = state().destination == Destination::Text ? runs_ : numberRuns_;
    const int props = formatIndex(state().chars);
    if (runs.empty() || runs.back().props != props || runs.back().picture >= 0) {
      runs.push_back(PendingRun{QString(), props, -1});
    }
    QString& text = runs.back().text;
    const UpperHalf& table = currentTable();
    text.reserve(text.size() + bytes.size());
    for (const char c : bytes) {
      const char16_t unit = decodeByte(table, static_cast<unsigned char>(c));
      // Control characters would split a paragraph or show nothing.
      if ((unit >= 0x20 && unit != 0x7F) || unit == u'\t') text.append(QChar(unit));
    }
    count(bytes.size());
  }

  void count(qsizetype characters) {
    characters_ += characters;
    if (characters_ > maxCharacters_) {
      tooLong_ = true;
      done_ = true;
    }
  }

  void addPicture() {
    // Without a kind the data cannot be told what it is, nor written back.
    if (state().chars.hidden || pictures_.picture().data.isEmpty() ||
        pictures_.picture().kind.isEmpty()) {
      return;
    }
    pendingPictures_.push_back(rtf::addPicture(builder_.document(), pictures_.picture()));
    runs_.push_back(PendingRun{QString(QChar::ObjectReplacementCharacter),
                               formatIndex(state().chars),
                               static_cast<int>(pendingPictures_.size()) - 1});
    count(1);
  }

  bool paragraphHasContent() const { return !runs_.empty(); }

  int formatIndex(const CharProps& chars) {
    if (!props_.empty() && props_[lastProps_] == chars) return static_cast<int>(lastProps_);
    const auto [where, added] = propsIndex_.try_emplace(chars, static_cast<int>(props_.size()));
    if (added) props_.push_back(chars);
    lastProps_ = static_cast<std::size_t>(where->second);
    return where->second;
  }

  const QTextCharFormat& format(int index) {
    const auto found = formats_.find(index);
    if (found != formats_.end()) return found->second;
    return formats_.emplace(index, toFormat(props_[static_cast<std::size_t>(index)])).first->second;
  }

  Paragraph takeParagraph() {
    Paragraph paragraph;
    const ParaProps& para = state().para;
    paragraph.mark = format(formatIndex(state().chars));
    std::optional<ListLevel> level;
    if (para.ls > 0) level = lists_.find(para.ls, para.level);
    if (level) {
      paragraph.list = ListMembership{ListKey{para.ls, para.level}, QTextListFormat()};
      paragraph.list->format.setStyle(level->style);
    } else if (para.oldNumbering) {
      paragraph.list = ListMembership{ListKey{0, *para.oldNumbering}, QTextListFormat()};
      paragraph.list->format.setStyle(*para.oldNumbering);
    }
    if (paragraph.list) {
      // The list draws the numbers and indents its items.
      paragraph.list->format.setIndent(para.level + 1);
      numberRuns_.clear();
    } else {
      if (para.left != 0) paragraph.block.setLeftMargin(para.left / double{kTwipsPerPixel});
      if (para.first != 0) paragraph.block.setTextIndent(para.first / double{kTwipsPerPixel});
    }
    if (para.right != 0) paragraph.block.setRightMargin(para.right / double{kTwipsPerPixel});
    switch (para.alignment) {
      case Alignment::None:
        break;
      case Alignment::Left:
        paragraph.block.setAlignment(Qt::AlignLeft);
        break;
      case Alignment::Right:
        paragraph.block.setAlignment(Qt::AlignRight);
        break;
      case Alignment::Centre:
        paragraph.block.setAlignment(Qt::AlignHCenter);
        break;
      case Alignment::Justify:
        paragraph.block.setAlignment(Qt::AlignJustify);
        break;
    }
    // Without a list that draws it, the number stays as the text it was.
    std::vector<PendingRun> runs = std::move(numberRuns_);
    runs.insert(runs.end(), std::make_move_iterator(runs_.begin()),
                std::make_move_iterator(runs_.end()));
    for (PendingRun& run : runs) {
      if (run.picture >= 0) {
        QTextImageFormat image = pendingPictures_[static_cast<std::size_t>(run.picture)];
        image.merge(format(run.props));
        image.setName(pendingPictures_[static_cast<std::size_t>(run.picture)].name());
        paragraph.runs.push_back(Run{run.text, image});
      } else {
        replaceLoneSurrogates(run.text);
        paragraph.runs.push_back(Run{std::move(run.text), format(run.props)});
      }
    }
    runs_.clear();
    numberRuns_.clear();
    pendingPictures_.clear();
    count(1);
    return paragraph;
  }

  void endParagraph() {
    const bool inTable = state().para.inTable;
    const Paragraph paragraph = takeParagraph();
    if (inTable) {
      builder_.addCellParagraph(paragraph);
    } else {
      builder_.addParagraph(paragraph);
    }
    anyParagraph_ = true;
  }

  void endCell() {
    // A cell whose last paragraph ended with \par: \cell adds no empty one.
    if (!paragraphHasContent() && numberRuns_.empty() && builder_.cellHasParagraphs()) {
      builder_.endCell();
      return;
    }
    builder_.addCellParagraph(takeParagraph());
    builder_.endCell();
    anyParagraph_ = true;
  }

  void endRow() {
    if (paragraphHasContent()) endCell();
    // Columns that fit their content have no width of their own.
    builder_.endRow(autoFit_ ? std::vector<int>{} : cellEdges_);
  }

  const UpperHalf& currentTable() const {
    const int font = stack_.back().chars.font;
    int codePage = ansiCodePage_;
    const FontEntry* entry = fonts_.find(font == kDocumentDefaultFont ? defaultFont_ : font);
    if (entry != nullptr && entry->codePage != 0) codePage = entry->codePage;
    return tableOrWindows1252(codePage);
  }

  QTextCharFormat toFormat(const CharProps& chars) const {
    QTextCharFormat format;
    const FontEntry* font =
        fonts_.find(chars.font == kDocumentDefaultFont ? defaultFont_ : chars.font);
    if (font != nullptr && !font->family.isEmpty()) {
      format.setFontFamilies(QStringList{font->family});
    }
    format.setFontPointSize(chars.halfPoints / 2.0);
    format.setFontWeight(chars.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(chars.italic);
    format.setFontUnderline(chars.underline);
    format.setFontStrikeOut(chars.strike);
    if (const QColor* colour = colours_.find(chars.colour)) format.setForeground(*colour);
    if (const QColor* colour = colours_.find(chars.background)) format.setBackground(*colour);
    if (chars.vertical == Vertical::Super) {
      format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (chars.vertical == Vertical::Sub) {
      format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    }
    return format;
  }

  void finish() {
    // The last \par ends the last paragraph; text after it is one more.
    if (stack_.empty()) stack_.push_back(closingState_);
    if (paragraphHasContent() || !numberRuns_.empty() || !anyParagraph_) endParagraph();
    builder_.finish();
  }

  Tokenizer tokens_;
  DocumentBuilder builder_;
  qsizetype maxCharacters_;
  qsizetype characters_ = 0;
  bool tooLong_ = false;

  std::vector<GroupState> stack_;
  GroupState closingState_;
  std::size_t overflow_ = 0;  // groups nested beyond kMaxGroupDepth: they no longer scope state
  bool done_ = false;
  bool starPending_ = false;
  int skipPending_ = 0;  // characters still to skip after \u

  int ansiCodePage_ = kWindows1252;
  int defaultFont_ = 0;
  FontTableReader fonts_;
  ColourTableReader colours_;
  ListTableReader lists_;
  PictureReader pictures_;
  ParagraphNumberingReader numbering_;

  std::vector<int> cellEdges_;
  int rowLeft_ = 0;
  bool autoFit_ = false;

  std::vector<CharProps> props_;  // by format index
  std::map<CharProps, int> propsIndex_;
  std::size_t lastProps_ = 0;
  std::map<int, QTextCharFormat> formats_;

  std::vector<PendingRun> runs_;
  std::vector<PendingRun> numberRuns_;
  std::vector<QTextImageFormat> pendingPictures_;
  bool anyParagraph_ = false;
};

}  // namespace

bool looksLikeRtf(QByteArrayView data) { return rtfStart(data).has_value(); }

ReadResult readRtf(QByteArrayView data, QTextDocument& out, qsizetype maxCharacters) {
  const std::optional<qsizetype> start = rtfStart(data);
  if (!start) return ReadResult::NotRtf;
  return Parser(data, *start, out, maxCharacters).parse();
}

bool readRtf(QByteArrayView data, QTextDocument& out) {
  return readRtf(data, out, std::numeric_limits<qsizetype>::max()) != ReadResult::NotRtf;
}

}  // namespace dodurada::rtf
