#pragma once
// The control words the RTF reader acts on, and what each one means to it.

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace dodurada::rtf {

enum class Word : std::uint8_t {
  Par,
  Line,
  Tab,
  Cell,
  NestCell,
  Row,
  NestRow,
  SoftBreak,
  Plain,
  Pard,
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
  ListTable,
  Picture,
  Numbering,
  NumberText,
  Container,  // a destination that only holds others: \shppict
  SkipDestination,
  Object,
  Result,
  FieldResult,
  Bin,
  Symbol,
  AlignLeft,
  AlignRight,
  AlignCentre,
  AlignJustify,
  LeftIndent,
  RightIndent,
  FirstIndent,
  ListOverride,
  ListLevel,
  InTable,
  RowDefaults,
  CellEdge,
  RowLeft,
  RowAutoFit,
};

struct WordInfo {
  Word word;
  char16_t symbol = 0;
};

// Every known word; the reader ignores other words and skips the destinations
// they open when marked with \*.
const std::unordered_map<std::string_view, WordInfo>& controlWords();

}  // namespace dodurada::rtf
