// The reader's driver: keeps the stack of groups, skips what \uc and \* tell it
// to skip, and routes every token to the destination in force, by the kind of
// its word. What each destination does with it is the destination's own.
#include "rtf/RtfReader.hpp"

#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "rtf/Characters.hpp"
#include "rtf/ColourTableReader.hpp"
#include "rtf/ControlWords.hpp"
#include "rtf/DocumentBuilder.hpp"
#include "rtf/FontTableReader.hpp"
#include "rtf/ListTableReader.hpp"
#include "rtf/ParagraphAssembler.hpp"
#include "rtf/PictureReader.hpp"
#include "rtf/RtfTokenizer.hpp"
#include "rtf/TextReader.hpp"
#include "rtf/UnicodeFallback.hpp"

namespace dodurada::rtf {

namespace {

// Each open group holds a copy of the properties, so this also bounds the memory that nested
// braces can take.
constexpr std::size_t kMaxGroupDepth = 4096;
constexpr int kMaxUnicodeSkip = 255;

// The offset of "{\rtf", after an optional UTF-8 byte order mark and blanks: a mark and one
// newline give 4. Nothing when other bytes come first.
std::optional<qsizetype> rtfStart(QByteArrayView data) {
  qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  while (i < data.size() &&
         (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) {
    ++i;
  }
  if (!data.sliced(i).startsWith("{\\rtf")) return std::nullopt;
  return i;
}

// Destinations a \* does not send to be skipped: the reader knows them.
bool readUnderStar(Word word) {
  // After \*, a word that is not listed here sends its group to be skipped, even if the reader
  // knows that word without the star.
  return word == Word::FieldResult || word == Word::ListTable || word == Word::Numbering ||
         word == Word::Container || word == Word::NumberText;
}

// A control symbol's character; nothing for those that show nothing
// (\- optional hyphen, \: and \|) and for the paragraph end \<newline>.
std::optional<char16_t> symbolCharacter(char symbol) {
  switch (symbol) {
    case '\\':
    case '{':
    case '}':
      return static_cast<char16_t>(symbol);
    case '~':
      return u'\u00A0';
    case '_':
      return u'\u2011';
    case '\t':
      return u'\t';
    default:
      return std::nullopt;
  }
}

// What a '{' copies from the enclosing group and the matching '}' drops again, so that changes
// inside a group end with it.
struct Group {
  Properties props;
  // Points to one of the Driver's own readers and owns nothing.
  DestinationReader* destination = nullptr;
  int unicodeSkip = 1;
  bool inObject = false;  // only the object's \result shows
};

// Reads one document in a single pass. Groups point at the readers that are members here, so a
// Driver must stay where it was built while it reads.
class Driver {
 public:
  Driver(QByteArrayView data, qsizetype start, QTextDocument& document, const ReadLimits& limits)
      : tokens_(data, start),
        builder_(document, fonts_, colours_, lists_, settings_, limits),
        assembler_(builder_, limits.characters) {}

  // Reading ends at the end of the tokens, at the close of the document's group or at a limit.
  // Past the character limit the unfinished paragraph is not handed on, but the builder is
  // finished either way.
  ReadResult read() {
    while (!done_ && !assembler_.full() && !builder_.beyondLimits()) next(tokens_.next());
    const ReadResult result = assembler_.full() ? ReadResult::TooLong : ReadResult::Read;
    if (result == ReadResult::Read) {
      // The last \par ends the last paragraph; text after it is one more.
      assembler_.finish(stack_.empty() ? closing_.props : stack_.back().props);
    }
    builder_.finish();
    return result;
  }

 private:
  void next(const Token& token) {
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
        // A \'hh byte goes on as a view of one byte marked as escaped, which lets a destination
        // such as the picture data tell it from plain text.
        bytes(QByteArrayView(&token.byte, 1), true);
        break;
      case Token::Kind::Text:
        bytes(token.text, false);
        break;
    }
  }

  Group& group() { return stack_.back(); }
  bool inText() const {
    return !stack_.empty() &&
           (stack_.back().destination == &text_ || stack_.back().destination == &numberText_);
  }

  void openGroup() {
    fallback_.end();
    star_ = false;
    if (stack_.size() >= kMaxGroupDepth) {
      ++overflow_;  // deeper groups no longer scope state
      return;
    }
    // The document's group starts with default properties in the main text; the others inherit
    // everything.
    stack_.push_back(stack_.empty() ? Group{Properties{}, &text_} : stack_.back());
  }

  void closeGroup() {
    fallback_.end();
    star_ = false;
    // Braces beyond the depth limit are only counted, so that each '}' still pairs with its own
    // '{' and the stack stays in step.
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) return;
    // Kept after the pop: the code below compares it with the enclosing group, and read() takes
    // the last paragraph's properties from it once the stack is empty.
    closing_ = stack_.back();
    stack_.pop_back();
    if (stack_.empty()) {
      done_ = true;  // what follows the document's group is not RTF
      return;
    }
    // A nested group with the same destination, such as "{\b x}" in the text, only restores
    // properties; the destination itself ends when the enclosing group has another one.
    const bool ends = closing_.destination != group().destination;
    closing_.destination->groupEnd(ends);
    if (!ends) return;
    // A destination's group ends: what it read goes to the enclosing one.
    if (closing_.destination == &pictures_ && group().destination == &text_) {
      assembler_.addPicture(pictures_.picture(), group().props.chars);
    } else if (closing_.destination == &numbering_ && numbering_.style()) {
      group().props.para.oldNumbering = numbering_.style();
    }
  }

  void word(const Token& token) {
    const WordInfo* info = findWord(token.word);
    // \bin comes before the other tests: its raw bytes must be taken off the input even in skipped
    // groups, or braces among them would be read as RTF.
    if (info != nullptr && info->word == Word::Bin) return binary(token);
    if (fallback_.skipsOne()) return;
    if (stack_.empty()) return;
    // The star is cleared as it is tested, so it bears on the next word alone.
    if (std::exchange(star_, false) && (info == nullptr || !readUnderStar(info->word))) {
      group().destination = &skipped_;
      return;
    }
    if (group().destination == &skipped_) {
      // `inObject` is copied into inner groups, so "{\object ... {\result ...}}" brings the text
      // back in the inner group while the rest of the object stays skipped.
      if (info != nullptr && info->word == Word::Result && group().inObject)
        group().destination = &text_;
      return;
    }
    if (info == nullptr) return;
    const WordEvent event{*info, token.word, token.hasParameter, token.parameter};
    // These two act on the driver's own state, so they work alike in each destination that is not
    // skipped.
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
    if (info->kind == WordKind::Destination) {
      // Destinations open only from text: a \pict inside a font table is ignored.
      if (inText()) openDestination(info->word);
      return;
    }
    group().destination->word(group().props, event);
  }

  void openDestination(Word word) {
    DestinationReader* opened = nullptr;
    switch (word) {
      case Word::FontTable:
        opened = &fonts_;
        break;
      case Word::ColourTable:
        opened = &colours_;
        // The builder is told before begin() starts the new table.
        builder_.newColourTable();
        break;
      case Word::ListTable:
        opened = &lists_;
        break;
      case Word::Picture:
        opened = &pictures_;
        break;
      case Word::Numbering:
        opened = &numbering_;
        break;
      case Word::NumberText:
        opened = &numberText_;
        break;
      case Word::Object:
        // Marks the object's group itself, so that groups opened inside it inherit the mark.
        group().inObject = true;
        opened = &skipped_;
        break;
      case Word::SkipDestination:
        opened = &skipped_;
        break;
      default:
        return;  // \shppict, \fldrslt, \result: their content is text
    }
    // begin() prepares the reader before any content of the group can reach it.
    opened->begin();
    group().destination = opened;
  }

  void binary(const Token& token) {
    // Binary data is never text, wherever it stands.
    const QByteArrayView data = tokens_.takeBinary(token.hasParameter ? token.parameter : 0);
    // The whole \bin word with its data counts as one replacement character, so the count goes
    // down here as well.
    fallback_.skipsOne();
    if (!stack_.empty() && group().destination == &pictures_) pictures_.binary(data);
  }

  void unicode(int parameter) {
    const int unit = parameter < 0 ? parameter + 65536 : parameter;
    character(unit >= 0 && unit <= 0xFFFF ? static_cast<char16_t>(unit) : u'\uFFFD');
    // Started only now, so that the skipping meets what follows the character and not the
    // character itself.
    fallback_.start(group().unicodeSkip);
  }

  void character(char16_t unit) {
    if (stack_.empty()) return;
    if (const auto kept = keptCharacter(unit)) {
      const char16_t shown = *kept;
      group().destination->text(group().props, QStringView(&shown, 1));
    }
  }

  void symbol(char symbol) {
    if (fallback_.skipsOne()) return;
    // Any other symbol clears the star, so \* must stand right before its word.
    star_ = symbol == '*';
    if (star_) return;
    if (const auto shown = symbolCharacter(symbol)) {
      character(*shown);
    } else if ((symbol == '\r' || symbol == '\n') && !stack_.empty() &&
               group().destination == &text_) {
      // A backslash before a line break ends a paragraph as \par does, but only in the main text.
      assembler_.endParagraph(group().props);
    }
  }

  void bytes(QByteArrayView data, bool escaped) {
    star_ = false;
    // Replacement characters are taken off the front; the stretch may be used up entirely.
    data = fallback_.after(data);
    if (data.isEmpty() || stack_.empty()) return;
    group().destination->bytes(group().props, data, escaped);
  }

  // Members are built in this order, so what the builder, the assembler and the text readers hold
  // by reference exists before them and outlives them.
  Tokenizer tokens_;
  DocumentSettings settings_;
  FontTableReader fonts_{settings_};
  ColourTableReader colours_;
  ListTableReader lists_;
  PictureReader pictures_;
  ParagraphNumberingReader numbering_;
  SkippedDestination skipped_;
  DocumentBuilder builder_;
  ParagraphAssembler assembler_;
  RowDefinition row_;
  TextReader text_{TextReader::Target::Text, assembler_, row_, settings_, fonts_};
  // A second reader of the same type: the address tells the number's text from the main text.
  TextReader numberText_{TextReader::Target::NumberText, assembler_, row_, settings_, fonts_};

  std::vector<Group> stack_;
  Group closing_;             // the last group closed: the document's, at the end
  std::size_t overflow_ = 0;  // groups nested beyond kMaxGroupDepth
  bool done_ = false;
  bool star_ = false;  // \* came just before
  UnicodeFallback fallback_;
};

}  // namespace

bool looksLikeRtf(QByteArrayView data) { return rtfStart(data).has_value(); }

ReadResult readRtf(QByteArrayView data, QTextDocument& out, const ReadLimits& limits) {
  const std::optional<qsizetype> start = rtfStart(data);
  // `out` is left untouched when the data is not RTF.
  if (!start) return ReadResult::NotRtf;
  return Driver(data, *start, out, limits).read();
}

ReadResult readRtf(QByteArrayView data, QTextDocument& out, qsizetype maxCharacters) {
  ReadLimits limits;
  limits.characters = maxCharacters;
  return readRtf(data, out, limits);
}

bool readRtf(QByteArrayView data, QTextDocument& out) {
  // A document cut short at the limit still counts as read.
  return readRtf(data, out, ReadLimits{}) != ReadResult::NotRtf;
}

}  // namespace dodurada::rtf
