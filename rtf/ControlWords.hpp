#pragma once
// The control words the RTF reader knows: for each, the property it stands
// for, its kind, and the value it takes when written without a number. The
// reader dispatches on the kind, and each destination on the property.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dodurada::rtf {

// What a word sets or does. Several words may share one: \up and \super.
enum class Word : std::uint8_t {
  // Paragraphs, cells and rows of the text.
  Par,
  Cell,
  Row,
  NestRow,
  SoftBreak,  // \sect, \page: a paragraph ends when it holds text
  InTable,
  RowDefaults,
  CellEdge,
  RowLeft,
  RowAutoFit,
  // Character properties.
  Plain,
  Bold,
  Italic,
  Underline,
  UnderlineNone,
  Strike,
  Hidden,
  Super,
  Sub,
  NoSuperSub,
  Font,
  FontSize,
  Colour,
  Highlight,
  // Paragraph properties.
  Pard,
  AlignLeft,
  AlignRight,
  AlignCentre,
  AlignJustify,
  LeftIndent,
  RightIndent,
  FirstIndent,
  ListOverride,
  ListLevel,
  // Characters and their encoding.
  Character,  // a symbol word: \tab, \line, \emdash …
  Unicode,
  UnicodeSkip,
  Bin,
  DefaultFont,
  AnsiCodePage,  // \ansicpg; \ansi, \mac, \pc and \pca give their code page as their value
  // The font and colour tables.
  FontCharset,
  FontCodePage,
  Red,
  Green,
  Blue,
  // The list tables and the older paragraph numbering.
  List,
  ListLevelEntry,
  ListId,
  ListOverrideEntry,
  LevelNumberFormat,
  NumberingStyle,  // \pndec …: the list style is the word's value
  // Pictures.
  PictureKind,
  PictureWidth,
  PictureHeight,
  PictureGoalWidth,
  PictureGoalHeight,
  PictureScaleX,
  PictureScaleY,
  // Destinations.
  FontTable,
  ColourTable,
  ListTable,
  Picture,
  Numbering,   // \pn
  NumberText,  // \listtext, \pntext
  Container,   // holds other destinations only: \shppict
  FieldResult,
  Object,
  Result,
  SkipDestination,
};
inline constexpr std::size_t kWordCount = static_cast<std::size_t>(Word::SkipDestination) + 1;

enum class WordKind : std::uint8_t {
  Toggle,       // on, or off with the number 0: \b, \b0
  Value,        // a number; without one, the default or nothing
  Flag,         // an action or a fixed setting: \par, \plain, \ql
  Symbol,       // a character of its own: \tab, \emdash
  Destination,  // opens a group of another kind of content
};

struct WordInfo {
  Word word;
  WordKind kind;
  // Value: the value without a number (none: the word then does nothing).
  // Flag: its fixed value. Symbol: the character.
  int defaultValue = 0;
  bool hasDefault = false;
};

// The word's entry, or nothing for a word this reader does not know.
const WordInfo* findWord(std::string_view name);

// A word as met in the data, with its number resolved.
struct WordEvent {
  const WordInfo& info;
  std::string_view name;
  bool hasParameter;
  int parameter;

  Word word() const { return info.word; }
  // Toggle: whether it turns the property on.
  bool on() const { return !hasParameter || parameter != 0; }
  // Value: the number, or the default; Flag and Symbol: the fixed value.
  int value() const {
    return hasParameter && info.kind != WordKind::Flag && info.kind != WordKind::Symbol
               ? parameter
               : info.defaultValue;
  }
  bool hasValue() const { return hasParameter || info.hasDefault; }
};

}  // namespace dodurada::rtf
