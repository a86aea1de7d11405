/*
 * Turns control words, decoded characters and raw bytes of the main text into changes of the
 * group's properties and calls on the paragraph assembler. A word is first looked up in a table of
 * setters; one without a setter ends a paragraph, cell or row, adds a character, or changes the
 * row definition or document settings, both held by reference. Bytes are decoded in the code page
 * of the current font, taken afresh on each call. A double-byte decoder lives on between calls, so
 * whatever is not a byte must reset it first.
 */
#include "rtf/TextReader.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "rtf/Characters.hpp"

namespace dodurada::rtf {

namespace {

constexpr int kMaxHalfPoints = 3276;    // 1638 pt, the largest size word processors offer
constexpr int kMaxIndentTwips = 31680;  // 22 inches, the widest page word processors offer
constexpr int kMaxRowTwips = 64 * kMaxIndentTwips;
constexpr std::size_t kMaxCellEdges = 64;

// Negative values are kept, as a hanging first line needs them.
int clampIndent(int twips) { return std::clamp(twips, -kMaxIndentTwips, kMaxIndentTwips); }

using Setter = void (*)(Properties&, const WordEvent&);

// What each property word does to the group's properties.
constexpr std::array<std::pair<Word, Setter>, 23> kSetters = {{
    {Word::Plain, [](Properties& p, const WordEvent&) { p.chars = CharProps{}; }},
    {Word::Bold, [](Properties& p, const WordEvent& e) { p.chars.bold = e.on(); }},
    {Word::Italic, [](Properties& p, const WordEvent& e) { p.chars.italic = e.on(); }},
    {Word::Underline, [](Properties& p, const WordEvent& e) { p.chars.underline = e.on(); }},
    {Word::UnderlineNone, [](Properties& p, const WordEvent&) { p.chars.underline = false; }},
    {Word::Strike, [](Properties& p, const WordEvent& e) { p.chars.strike = e.on(); }},
    {Word::Hidden, [](Properties& p, const WordEvent& e) { p.chars.hidden = e.on(); }},
    {Word::Super,
     [](Properties& p, const WordEvent& e) {
       // \super0 returns to the normal position whatever was in force, so it also ends a \sub.
       p.chars.vertical = e.on() ? Vertical::Super : Vertical::Normal;
     }},
    {Word::Sub,
     [](Properties& p, const WordEvent& e) {
       p.chars.vertical = e.on() ? Vertical::Sub : Vertical::Normal;
     }},
    {Word::NoSuperSub,
     [](Properties& p, const WordEvent&) { p.chars.vertical = Vertical::Normal; }},
    {Word::Font, [](Properties& p, const WordEvent& e) { p.chars.font = e.value(); }},
    {Word::FontSize,
     [](Properties& p, const WordEvent& e) {
       // A size of zero or less leaves the earlier one in force.
       if (e.value() > 0) p.chars.halfPoints = std::min(e.value(), kMaxHalfPoints);
     }},
    {Word::Colour, [](Properties& p, const WordEvent& e) { p.chars.colour = e.value(); }},
    {Word::Highlight,
     [](Properties& p, const WordEvent& e) {
       // Highlight 0 means no highlight and not entry 0 of the colour table.
       p.chars.background = e.value() > 0 ? e.value() : kAutomaticColour;
     }},
    {Word::Pard, [](Properties& p, const WordEvent&) { p.para = ParaProps{}; }},
    {Word::AlignLeft, [](Properties& p, const WordEvent&) { p.para.alignment = Alignment::Left; }},
    {Word::AlignRight,
     [](Properties& p, const WordEvent&) { p.para.alignment = Alignment::Right; }},
    {Word::AlignCentre,
     [](Properties& p, const WordEvent&) { p.para.alignment = Alignment::Centre; }},
    {Word::AlignJustify,
     [](Properties& p, const WordEvent&) { p.para.alignment = Alignment::Justify; }},
    {Word::LeftIndent,
     [](Properties& p, const WordEvent& e) { p.para.left = clampIndent(e.value()); }},
    {Word::RightIndent,
     [](Properties& p, const WordEvent& e) { p.para.right = clampIndent(e.value()); }},
    {Word::FirstIndent,
     [](Properties& p, const WordEvent& e) { p.para.first = clampIndent(e.value()); }},
    {Word::ListOverride, [](Properties& p, const WordEvent& e) { p.para.ls = e.value(); }},
}};

// The setters by word, for a lookup without search; the table above is the
// readable form. \ilvl and \intbl need a clamp and a toggle of their own.
const std::array<Setter, kWordCount>& setters() {
  // Built on the first call and shared by all readers. Words without a setter keep a null entry,
  // which sends them on to structureWord().
  static const std::array<Setter, kWordCount> byWord = [] {
    std::array<Setter, kWordCount> made{};
    for (const auto& [word, setter] : kSetters) made[static_cast<std::size_t>(word)] = setter;
    made[static_cast<std::size_t>(Word::ListLevel)] = [](Properties& p, const WordEvent& e) {
      // RTF lists have nine levels, 0 to 8.
      p.para.level = std::clamp(e.value(), 0, 8);
    };
    made[static_cast<std::size_t>(Word::InTable)] = [](Properties& p, const WordEvent& e) {
      p.para.inTable = e.on();
    };
    return made;
  }();
  return byWord;
}

}  // namespace

void TextReader::word(Properties& group, const WordEvent& event) {
  endCharacter();
  // A value word without its number, and no default, changes nothing.
  if (event.info.kind == WordKind::Value && !event.hasValue()) return;
  if (const Setter setter = setters()[static_cast<std::size_t>(event.word())]) {
    setter(group, event);
    return;
  }
  structureWord(group, event);
}

void TextReader::structureWord(Properties& group, const WordEvent& event) {
  switch (event.word()) {
    case Word::Character: {
      const char16_t character = static_cast<char16_t>(event.value());
      text(group, QStringView(&character, 1));
      break;
    }
    case Word::Par:
      assembler_.endParagraph(group);
      break;
    case Word::Cell:
      assembler_.endCell(group);
      break;
    case Word::Row:
      // Columns that fit their content have no width of their own.
      assembler_.endRow(group, row_.autoFit ? std::vector<int>{} : row_.cellEdges);
      break;
    case Word::NestRow:
    case Word::SoftBreak:
      // A break straight after \par finds no content and adds no empty paragraph.
      if (assembler_.hasContent()) assembler_.endParagraph(group);
      break;
    case Word::RowDefaults:
      row_ = RowDefinition{};
      break;
    case Word::RowAutoFit:
      row_.autoFit = event.on();
      break;
    case Word::CellEdge:
      // Edges beyond the limit are dropped, while the row itself is still read.
      if (row_.cellEdges.size() < kMaxCellEdges) {
        // Edges are stored from the row's left edge, so \trleft has to come before the \cellx
        // words it applies to: with \trleft-108, \cellx4212 gives 4212 + 108 = 4320. The
        // subtraction is done in 64 bits because an extreme \cellx could overflow an int before
        // the clamp.
        row_.cellEdges.push_back(static_cast<int>(std::clamp<std::int64_t>(
            std::int64_t{event.value()} - row_.left, -kMaxRowTwips, kMaxRowTwips)));
      }
      break;
    case Word::RowLeft:
      row_.left = clampIndent(event.value());
      break;
    case Word::DefaultFont:
      settings_.defaultFont = event.value();
      break;
    case Word::AnsiCodePage:
      settings_.ansiCodePage = event.value();
      break;
    default:
      break;
  }
}

// For characters that are already decoded. Decoded bytes go to keep() directly, since the reset
// here would lose a lead byte still waiting for its trail.
void TextReader::text(Properties& group, QStringView characters) {
  endCharacter();
  keep(group, characters);
}

void TextReader::keep(Properties& group, QStringView characters) {
  for (const QChar character : characters) {
    // Works on single UTF-16 units, so the halves of a surrogate pair reach the assembler in
    // separate calls.
    if (const auto kept = keptCharacter(character.unicode())) {
      const char16_t unit = *kept;
      assembler_.append(target_, group.chars, QStringView(&unit, 1));
    }
  }
}

void TextReader::bytes(Properties& group, QByteArrayView data, bool escaped) {
  const int page = codePage(group.chars);
  // Tried before endCharacter(), because a waiting lead byte must survive until this data is
  // decoded. If the system has no decoder for the page, the bytes are read one by one through a
  // single-byte table.
  if (isDoubleByte(page) && doubleBytes(group, page, data)) return;
  endCharacter();
  const UpperHalf& table = tableOrWindows1252(page);
  if (!escaped) {
    assembler_.appendBytes(target_, group.chars, table, data);
    return;
  }
  // Escaped bytes can stand for control characters, so each is decoded and filtered by keep()
  // instead of going on as a stretch.
  for (const char byte : data) {
    const char16_t unit = decodeByte(table, static_cast<unsigned char>(byte));
    keep(group, QStringView(&unit, 1));
  }
}

bool TextReader::doubleBytes(Properties& group, int codePage, QByteArrayView data) {
  // With page 932, the byte 0x83 alone decodes to nothing and stays in the decoder; the "V" of the
  // next call completes it to U+30B7. A change of page replaces the decoder and drops a waiting
  // byte.
  if (!wide_ || wideCodePage_ != codePage) {
    wide_.emplace(doubleByteDecoderName(codePage));
    wideCodePage_ = codePage;
  }
  if (!wide_->isValid()) return false;
  QString decoded = (*wide_)(data);
  // Control characters would split a paragraph or show nothing.
  decoded.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t') || c == u'\x7F'; });
  keep(group, decoded);
  return true;
}

int TextReader::codePage(const CharProps& props) const {
  int codePage = settings_.ansiCodePage;
  const FontEntry* entry =
      fonts_.find(props.font == kDocumentDefaultFont ? settings_.defaultFont : props.font);
  // Page 0 in an entry means the font names none, and the document's page stands, as it does for a
  // font missing from the table.
  if (entry != nullptr && entry->codePage != 0) codePage = entry->codePage;
  return codePage;
}

}  // namespace dodurada::rtf
