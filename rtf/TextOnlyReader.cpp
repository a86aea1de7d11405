// A driver of its own over the tokenizer and the word table: the full
// reader's rules for groups, \*, \uc and \bin, with only the text kept.
#include "rtf/TextOnlyReader.hpp"

#include <QStringDecoder>
#include <optional>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "rtf/Characters.hpp"
#include "rtf/CodePages.hpp"
#include "rtf/ControlWords.hpp"
#include "rtf/RtfTokenizer.hpp"
#include "rtf/TextProperties.hpp"
#include "rtf/UnicodeFallback.hpp"

namespace dodurada::rtf {

namespace {

// A deeper group is counted instead of stacked, so a file of nothing but opening braces cannot
// make the stack grow without end.
constexpr std::size_t kMaxGroupDepth = 4096;
constexpr int kMaxUnicodeSkip = 255;
constexpr std::size_t kMaxFonts = 16384;

// Gives the offset of the opening brace, or nothing when the data is not RTF. A UTF-8 byte order
// mark and blanks may stand before it: with the mark and one CR LF in front, the result is 5.
std::optional<qsizetype> rtfStart(QByteArrayView data) {
  qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (i < data.size() &&
         (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
    ++i;
  }
  if (!data.sliced(i).startsWith("{\\rtf")) return std::nullopt;
  return i;
}

// Being on this list means the word goes on to its ordinary handling, not that its text is kept: a
// list table passes here and is then skipped by openDestination().
bool readUnderStar(Word word) {
  return word == Word::FieldResult || word == Word::ListTable || word == Word::Numbering ||
         word == Word::Container || word == Word::NumberText;
}

enum class Destination : std::uint8_t { Text, Fonts, Skipped };

// What a brace scopes. A new group starts as a copy of the one around it, and closing it brings
// the outer values back, so a skipped destination also covers the groups nested in it.
struct Group {
  // The default font stays symbolic until codePage() looks it up, so a \deff read after the group
  // was opened still counts.
  int font = kDocumentDefaultFont;
  int unicodeSkip = 1;
  Destination destination = Destination::Text;
  bool hidden = false;
  bool inTable = false;
  bool inObject = false;
};

// Expects a whole code point, not half of a surrogate pair; character() and flushSurrogate() put
// U+FFFD in place of lone halves. U+20AC takes the three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80
// | 0x2C give E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

// Runs once over one file. Each token goes through next() to a handler, which changes the group on
// top of the stack, adds UTF-8 to the buffer or closes a paragraph's span. The fallback, the star,
// the held surrogate and the double-byte decoder carry state from one token to the next, so the
// handlers must clear them at the right moments.
class TextOnlyDriver {
 public:
  TextOnlyDriver(QByteArrayView data, qsizetype start, ParagraphTexts& out, qsizetype budget)
      : tokens_(data, start), out_(out), budget_(budget) {}

  ReadResult read() {
    out_.clear();
    while (!done_ && budget_ >= 0) next(tokens_.next());
    // A budget of exactly zero is still within the limit. Below it, reading stops at once and the
    // paragraph in progress gets no span.
    if (budget_ < 0) return ReadResult::TooLong;
    flushSurrogate();
    // Text after the last \par still makes a paragraph, but a file that ends with \par gets no
    // empty one after it. A file without text or paragraph ends yields a single empty paragraph.
    // The stack may be empty by now, so closeGroup() has saved whether the outermost group was in
    // a table.
    if (out_.text.size() > start_ || out_.paragraphs.empty()) endParagraph(lastInTable_);
    return ReadResult::Read;
  }

 private:
  void next(const Token& token) {
    // A lead byte waiting for its trail ends with anything but bytes.
    if (wide_ && token.kind != Token::Kind::Byte && token.kind != Token::Kind::Text) {
      wide_->resetState();
    }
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
        word(token);
        break;
      case Token::Kind::Symbol:
        symbol(token.symbol);
        break;
      case Token::Kind::Byte:
        bytes(QByteArrayView(&token.byte, 1));
        break;
      case Token::Kind::Text:
        bytes(token.text);
        break;
    }
  }

  Group& group() { return stack_.back(); }
  bool inText() const { return !stack_.empty() && stack_.back().destination == Destination::Text; }
  // Hidden text is dropped, yet paragraph ends inside it still count, because those do not test
  // this.
  bool showsText() const { return inText() && !stack_.back().hidden; }

  void openGroup() {
    fallback_.end();
    star_ = false;
    if (stack_.size() >= kMaxGroupDepth) {
      // Words in such a group act on the deepest stacked one. closeGroup() uses up this count
      // before it pops, so braces and stack stay in step.
      ++overflow_;
      return;
    }
    stack_.push_back(stack_.empty() ? Group{} : stack_.back());
  }

  void closeGroup() {
    fallback_.end();
    star_ = false;
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;
    const Group closing = stack_.back();
    stack_.pop_back();
    // The outermost brace ends the document; whatever follows it in the data is not read.
    if (stack_.empty()) {
      lastInTable_ = closing.inTable;
      done_ = true;
      return;
    }
    // An entry may end with its group instead of a semicolon: {\f0 Arial}.
    if (closing.destination == Destination::Fonts) commitFont();
  }

  void word(const Token& token) {
    const WordInfo* info = findWord(token.word);
    if (info != nullptr && info->word == Word::Bin) {
      // Binary data is never text, wherever it stands.
      tokens_.takeBinary(token.hasParameter ? token.parameter : 0);
      fallback_.skipsOne();
      return;
    }
    // The fallback is checked before the star and the destination, because a word that belongs to
    // it must have no effect beyond using up its place.
    if (fallback_.skipsOne() || stack_.empty()) return;
    // The star holds for the next word alone, so it is cleared whether or not that word is known.
    // An unknown word after it skips the rest of its group.
    if (std::exchange(star_, false) && (info == nullptr || !readUnderStar(info->word))) {
      group().destination = Destination::Skipped;
      return;
    }
    if (group().destination == Destination::Skipped) {
      // An object is skipped except for its result. In {\object{\*\objdata 01}{\result x}} the
      // inner groups inherit both the skipping and inObject; \result turns its own group back to
      // text, so x is read. Outside an object, \result in a skipped group changes nothing.
      if (info != nullptr && info->word == Word::Result && group().inObject)
        group().destination = Destination::Text;
      return;
    }
    if (info == nullptr) return;
    const WordEvent event{*info, token.word, token.hasParameter, token.parameter};
    if (group().destination == Destination::Fonts) return fontWord(event);
    switch (info->word) {
      case Word::Unicode:
        if (token.hasParameter) unicode(token.parameter);
        return;
      case Word::UnicodeSkip:
        if (token.hasParameter)
          group().unicodeSkip = std::clamp(token.parameter, 0, kMaxUnicodeSkip);
        return;
      default:
        break;
    }
    if (info->kind == WordKind::Destination) return openDestination(info->word);
    textWord(event);
  }

  void openDestination(Word word) {
    switch (word) {
      case Word::FontTable:
        group().destination = Destination::Fonts;
        // A font table replaces the one before it, so numbers it does not name fall back to the
        // document's code page.
        fonts_.clear();
        pendingFont_ = false;
        break;
      case Word::Object:
        group().inObject = true;
        group().destination = Destination::Skipped;
        break;
      case Word::ColourTable:
      case Word::ListTable:
      case Word::Picture:
      case Word::Numbering:
      case Word::NumberText:
      case Word::SkipDestination:
        group().destination = Destination::Skipped;
        break;
      default:
        break;  // \shppict, \fldrslt, \result: their content is text
    }
  }

  // The words of an entry are gathered in fields and stored by commitFont() once the entry ends,
  // since the charset and code page come after the font number.
  void fontWord(const WordEvent& event) {
    if (!event.hasParameter) return;
    switch (event.word()) {
      case Word::Font:
        font_ = event.parameter;
        pendingFont_ = true;
        break;
      case Word::FontCharset:
        charset_ = event.parameter;
        break;
      case Word::FontCodePage:
        fontCodePage_ = event.parameter;
        break;
      default:
        break;
    }
  }

  void commitFont() {
    // Both a semicolon and the end of a group lead here. For {\f0 Arial;} the semicolon stores the
    // entry and the brace then finds nothing pending.
    if (!pendingFont_) return;
    // When the table is full, a known number can still be redefined, while a new one is dropped
    // and its text read in the document's code page.
    if (fonts_.size() < kMaxFonts || fonts_.contains(font_)) {
      // A code page stated outright wins over the one its charset implies.
      fonts_[font_] = fontCodePage_ != 0 ? fontCodePage_ : codePageOfCharset(charset_);
    }
    pendingFont_ = false;
    // Cleared so that an entry without a charset does not take over that of the entry before it.
    charset_ = fontCodePage_ = 0;
    table_ = nullptr;  // the code pages may have changed
  }

  void textWord(const WordEvent& event) {
    if (event.info.kind == WordKind::Value && !event.hasValue()) return;
    switch (event.word()) {
      case Word::Character:
        character(static_cast<char16_t>(event.value()));
        break;
      case Word::Par:
        endParagraph(group().inTable);
        break;
      case Word::Cell:
        // A cell counts as in a table even without \intbl, and an empty cell still gives an empty
        // paragraph.
        endParagraph(true);
        break;
      case Word::Row:
      case Word::NestRow:
      case Word::SoftBreak:
        // These end a paragraph only if it has text: \row normally follows a \cell that has
        // already closed it, and a break right after \par must not add an empty one.
        if (out_.text.size() > start_) endParagraph(event.word() != Word::SoftBreak);
        break;
      case Word::Plain:
        group().font = kDocumentDefaultFont;
        group().hidden = false;
        break;
      case Word::Hidden:
        group().hidden = event.on();
        break;
      case Word::Font:
        group().font = event.value();
        break;
      case Word::Pard:
        group().inTable = false;
        break;
      case Word::InTable:
        group().inTable = event.on();
        break;
      case Word::DefaultFont:
        defaultFont_ = event.value();
        // Makes codePage() look the table up again; its cache compares font numbers and would miss
        // a change of the default font's or the document's page.
        table_ = nullptr;
        break;
      case Word::AnsiCodePage:
        ansiCodePage_ = event.value();
        table_ = nullptr;
        break;
      default:
        break;
    }
  }

  void symbol(char symbol) {
    if (fallback_.skipsOne()) return;
    // A star inside a fallback has already been skipped above, so it does not mark the next word.
    star_ = symbol == '*';
    if (star_) return;
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        character(static_cast<char16_t>(symbol));
        break;
      case '~':
        character(u'\u00A0');
        break;
      case '_':
        character(u'\u2011');
        break;
      case '\t':
        character(u'\t');
        break;
      case '\r':
      case '\n':
        // A backslash before a line end means \par. word() has turned away skipped groups before
        // \par gets to textWord(), but symbols arrive unfiltered, so the destination is tested
        // here.
        if (inText()) endParagraph(group().inTable);
        break;
      default:
        break;
    }
  }

  void unicode(int parameter) {
    const int unit = parameter < 0 ? parameter + 65536 : parameter;
    character(unit >= 0 && unit <= 0xFFFF ? static_cast<char16_t>(unit) : u'\uFFFD');
    fallback_.start(group().unicodeSkip);
  }

  // One character of the text, as the document would keep it; tabs and line
  // breaks read as spaces.
  void character(char16_t unit) {
    if (!showsText()) return;
    if (group().destination == Destination::Fonts) return;
    const auto kept = keptCharacter(unit);
    if (!kept) return;
    unit = *kept;
    if (unit == u'\t' || unit == u'\u2028') unit = u' ';
    // Counts UTF-16 units, so a surrogate pair costs two.
    --budget_;
    // The first half waits for the next unit, which may come from another token. One already
    // waiting has no partner and becomes U+FFFD first.
    if (isHighSurrogate(unit)) {
      flushSurrogate();
      highSurrogate_ = unit;
      return;
    }
    if (isLowSurrogate(unit) && highSurrogate_ != 0) {
      // For D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      appendUtf8(out_.text,
                 0x10000 + ((char32_t{highSurrogate_} - 0xD800) << 10) + (char32_t{unit} - 0xDC00));
      highSurrogate_ = 0;
      return;
    }
    flushSurrogate();
    appendUtf8(out_.text, isLowSurrogate(unit) ? char32_t{0xFFFD} : char32_t{unit});
  }

  void flushSurrogate() {
    if (highSurrogate_ == 0) return;
    appendUtf8(out_.text, 0xFFFD);
    highSurrogate_ = 0;
  }

  void bytes(QByteArrayView data) {
    star_ = false;
    data = fallback_.after(data);
    if (data.isEmpty() || stack_.empty()) return;
    if (group().destination == Destination::Fonts) {
      // A semicolon ends an entry; the names themselves are not needed.
      if (data.contains(';')) commitFont();
      return;
    }
    if (!showsText()) return;
    flushSurrogate();
    // Must come before the test of page_, which this call brings up to date.
    const UpperHalf& table = codePage();
    if (isDoubleByte(page_) && doubleBytes(data)) return;
    if (wide_) wide_->resetState();
    // Charged for the whole stretch at once, dropped bytes included; the double-byte path above is
    // charged in character() instead.
    budget_ -= data.size();
    const char* next = data.data();
    const char* const end = next + data.size();
    while (next != end) {
      // Printable ASCII, the bulk of any note, goes in whole stretches.
      const char* plain = next;
      while (plain != end && static_cast<unsigned char>(*plain - 0x20) < 0x5F) ++plain;
      // Bytes 0x20 to 0x7E are the same in UTF-8 and are copied as they stand; the one that
      // stopped the scan is decoded below.
      out_.text.append(next, static_cast<std::size_t>(plain - next));
      if (plain == end) break;
      const char16_t unit = decodeByte(table, static_cast<unsigned char>(*plain));
      if (unit == u'\t') {
        out_.text.push_back(' ');
      } else if (const auto kept = keptCharacter(unit)) {
        appendUtf8(out_.text, *kept == u'\u2028' ? char32_t{' '} : char32_t{*kept});
      }
      next = plain + 1;
    }
  }

  // Bytes of a double-byte code page, decoded with their lead bytes; false
  // when the system has no decoder for it.
  bool doubleBytes(QByteArrayView data) {
    // The decoder is kept between calls, so a lead byte from one \'hh escape can meet its trail in
    // the next token. Another code page needs a fresh one.
    if (!wide_ || widePage_ != page_) {
      wide_.emplace(doubleByteDecoderName(page_));
      widePage_ = page_;
    }
    if (!wide_->isValid()) return false;
    const QString decoded = (*wide_)(data);
    for (const QChar unit : decoded) {
      // Control characters would split a paragraph or show nothing.
      if ((unit.unicode() < 0x20 && unit != u'\t') || unit == u'\x7F') continue;
      character(unit.unicode());
    }
    return true;
  }

  const UpperHalf& codePage() {
    const int font = group().font == kDocumentDefaultFont ? defaultFont_ : group().font;
    if (table_ == nullptr || font != tableFont_) {
      int page = ansiCodePage_;
      const auto found = fonts_.find(font);
      // A font that is not in the table, or has page 0, uses the document's code page.
      if (found != fonts_.end() && found->second != 0) page = found->second;
      table_ = &tableOrWindows1252(page);
      page_ = page;
      tableFont_ = font;
    }
    return *table_;
  }

  void endParagraph(bool inTable) {
    // Has to run before the size is taken, so that the U+FFFD of an unpaired half falls in this
    // paragraph and not the next.
    flushSurrogate();
    // Spans lie end to end with nothing between them: "abc\par de\par" gives start 0, size 3 and
    // start 3, size 2.
    out_.paragraphs.push_back({start_, out_.text.size() - start_, inTable});
    start_ = out_.text.size();
    --budget_;
  }

  // The code page of the font in force, and the decoder of the last
  // double-byte one met.
  int page_ = 0;
  std::optional<QStringDecoder> wide_;
  int widePage_ = 0;
  Tokenizer tokens_;
  ParagraphTexts& out_;
  qsizetype budget_;
  std::size_t start_ = 0;  // where the paragraph being read starts in the text
  std::vector<Group> stack_;
  // Open groups beyond kMaxGroupDepth, which have no entry in stack_.
  std::size_t overflow_ = 0;
  bool done_ = false;
  bool star_ = false;
  bool lastInTable_ = false;
  char16_t highSurrogate_ = 0;
  UnicodeFallback fallback_;

  int ansiCodePage_ = kWindows1252;
  int defaultFont_ = 0;
  std::map<int, int> fonts_;  // font number → code page, 0 for the document's
  int font_ = 0;
  int charset_ = 0;
  int fontCodePage_ = 0;
  bool pendingFont_ = false;
  const UpperHalf* table_ = nullptr;  // the code page of `tableFont_`
  int tableFont_ = 0;
};

}  // namespace

ReadResult readParagraphTexts(QByteArrayView data, ParagraphTexts& out, qsizetype maxCharacters) {
  const std::optional<qsizetype> start = rtfStart(data);
  // Returns before the driver clears `out`, so data that is not RTF leaves the caller's old
  // contents in place.
  if (!start) return ReadResult::NotRtf;
  return TextOnlyDriver(data, *start, out, maxCharacters).read();
}

}  // namespace dodurada::rtf
