/*
 * Builds the table of known control words at the first lookup and answers each lookup from it.
 * Control runs from findWord to one shared WordIndex, whose constructor has addWords fill a flat
 * list, sorts it by length, first letter and name, and records where each bucket starts and ends.
 * The list must stay unchanged after that, because the bucket ranges and the pointers handed out
 * both refer to places in it. Names match case for case, and an unknown name gives nullptr.
 */
#include "rtf/ControlWords.hpp"

#include <QTextListFormat>
#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <vector>

namespace dodurada::rtf {

namespace {

using Entry = std::pair<std::string_view, WordInfo>;
using Table = std::vector<Entry>;

// No default is needed: WordEvent::on() takes a missing number as on, so \b and \b1 turn the
// property on and \b0 turns it off.
constexpr WordInfo toggle(Word word) { return {word, WordKind::Toggle}; }
// Without a default, hasValue() is false for the bare word while value() still returns 0, so only
// hasValue() tells \fs from \fs0.
constexpr WordInfo value(Word word) { return {word, WordKind::Value}; }
// The bare word counts as having this value: \cf reads as \cf0.
constexpr WordInfo value(Word word, int byDefault) {
  return {word, WordKind::Value, byDefault, true};
}
// A number written after the word is ignored by value(), so \ansi0 still gives 1252.
constexpr WordInfo flag(Word word, int fixed = 0) { return {word, WordKind::Flag, fixed, true}; }
// The UTF-16 unit travels in defaultValue, and value() returns it whatever number follows the
// word.
constexpr WordInfo symbol(char16_t character) {
  return {Word::Character, WordKind::Symbol, character, true};
}
constexpr WordInfo destination(Word word) { return {word, WordKind::Destination}; }

// The names are views of string literals, which live as long as the program, so the table can keep
// them without copying. When a name appears twice the earlier row wins, so the order of the rows
// and of the loops below matters.
void addWords(Table& table) {
  table.assign({
      // Paragraphs, cells and rows.
      {"par", flag(Word::Par)},
      {"cell", flag(Word::Cell)},
      {"row", flag(Word::Row)},
      {"nestrow", flag(Word::NestRow)},
      {"sect", flag(Word::SoftBreak)},
      {"page", flag(Word::SoftBreak)},
      {"intbl", toggle(Word::InTable)},
      {"trowd", flag(Word::RowDefaults)},
      {"cellx", value(Word::CellEdge)},
      {"trleft", value(Word::RowLeft)},
      {"trautofit", toggle(Word::RowAutoFit)},
      // Character properties.
      {"plain", flag(Word::Plain)},
      {"b", toggle(Word::Bold)},
      {"i", toggle(Word::Italic)},
      {"ulnone", flag(Word::UnderlineNone)},
      {"strike", toggle(Word::Strike)},
      {"striked", toggle(Word::Strike)},
      {"v", toggle(Word::Hidden)},
      {"super", toggle(Word::Super)},
      {"up", toggle(Word::Super)},
      {"sub", toggle(Word::Sub)},
      {"dn", toggle(Word::Sub)},
      {"nosupersub", flag(Word::NoSuperSub)},
      {"f", value(Word::Font)},
      {"fs", value(Word::FontSize)},
      {"cf", value(Word::Colour, 0)},
      {"highlight", value(Word::Highlight, 0)},
      {"cb", value(Word::Highlight, 0)},
      {"chcbpat", value(Word::Highlight, 0)},
      // Paragraph properties.
      {"pard", flag(Word::Pard)},
      {"ql", flag(Word::AlignLeft)},
      {"qr", flag(Word::AlignRight)},
      {"qc", flag(Word::AlignCentre)},
      {"qj", flag(Word::AlignJustify)},
      {"qd", flag(Word::AlignJustify)},
      {"li", value(Word::LeftIndent)},
      {"lin", value(Word::LeftIndent)},
      {"ri", value(Word::RightIndent)},
      {"rin", value(Word::RightIndent)},
      {"fi", value(Word::FirstIndent)},
      {"ls", value(Word::ListOverride)},
      {"ilvl", value(Word::ListLevel)},
      // Characters and their encoding.
      {"tab", symbol(u'\t')},
      {"nestcell", symbol(u'\t')},  // a table inside a cell stays text of that cell
      {"line", symbol(u'\u2028')},
      {"bullet", symbol(u'\u2022')},
      {"emdash", symbol(u'\u2014')},
      {"endash", symbol(u'\u2013')},
      {"lquote", symbol(u'\u2018')},
      {"rquote", symbol(u'\u2019')},
      {"ldblquote", symbol(u'\u201C')},
      {"rdblquote", symbol(u'\u201D')},
      {"emspace", symbol(u'\u2003')},
      {"enspace", symbol(u'\u2002')},
      {"qmspace", symbol(u'\u2005')},
      {"zwj", symbol(u'\u200D')},
      {"zwnj", symbol(u'\u200C')},
      {"ltrmark", symbol(u'\u200E')},
      {"rtlmark", symbol(u'\u200F')},
      {"u", value(Word::Unicode)},
      {"uc", value(Word::UnicodeSkip)},
      {"bin", value(Word::Bin, 0)},
      {"deff", value(Word::DefaultFont)},
      {"ansicpg", value(Word::AnsiCodePage)},
      {"ansi", flag(Word::AnsiCodePage, 1252)},
      {"mac", flag(Word::AnsiCodePage, 10000)},
      {"pc", flag(Word::AnsiCodePage, 437)},
      {"pca", flag(Word::AnsiCodePage, 850)},
      // Font and colour tables.
      {"fcharset", value(Word::FontCharset)},
      {"cpg", value(Word::FontCodePage)},
      {"red", value(Word::Red, 0)},
      {"green", value(Word::Green, 0)},
      {"blue", value(Word::Blue, 0)},
      // List tables and the older numbering.
      {"list", flag(Word::List)},
      {"listlevel", flag(Word::ListLevelEntry)},
      {"listid", value(Word::ListId)},
      {"listoverride", flag(Word::ListOverrideEntry)},
      {"levelnfc", value(Word::LevelNumberFormat)},
      {"levelnfcn", value(Word::LevelNumberFormat)},
      {"pndec", flag(Word::NumberingStyle, QTextListFormat::ListDecimal)},
      {"pnucrm", flag(Word::NumberingStyle, QTextListFormat::ListUpperRoman)},
      {"pnlcrm", flag(Word::NumberingStyle, QTextListFormat::ListLowerRoman)},
      {"pnucltr", flag(Word::NumberingStyle, QTextListFormat::ListUpperAlpha)},
      {"pnlcltr", flag(Word::NumberingStyle, QTextListFormat::ListLowerAlpha)},
      {"pnlvlblt", flag(Word::NumberingStyle, QTextListFormat::ListDisc)},
      // Pictures.
      {"picw", value(Word::PictureWidth)},
      {"pich", value(Word::PictureHeight)},
      {"picwgoal", value(Word::PictureGoalWidth)},
      {"pichgoal", value(Word::PictureGoalHeight)},
      {"picscalex", value(Word::PictureScaleX)},
      {"picscaley", value(Word::PictureScaleY)},
      // Destinations.
      {"fonttbl", destination(Word::FontTable)},
      {"colortbl", destination(Word::ColourTable)},
      {"listtable", destination(Word::ListTable)},
      {"listoverridetable", destination(Word::ListTable)},
      {"pict", destination(Word::Picture)},
      {"pn", destination(Word::Numbering)},
      {"listtext", destination(Word::NumberText)},
      {"pntext", destination(Word::NumberText)},
      {"shppict", destination(Word::Container)},
      {"fldrslt", destination(Word::FieldResult)},
      {"object", destination(Word::Object)},
      {"result", destination(Word::Result)},
  });
  // The kinds of picture data; the word's number, if any, is part of the kind.
  for (std::string_view kind : {"pngblip", "jpegblip", "emfblip", "wmetafile", "macpict",
                                "dibitmap", "wbitmap", "pmmetafile"}) {
    // No default, so a bare \pngblip has no value and the destination must go by the name, while
    // \wmetafile8 has the value 8.
    table.emplace_back(kind, value(Word::PictureKind));
  }
  // Every way of underlining counts as underlined; \ulc (its colour) does not.
  for (std::string_view underline :
       {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth", "ulthd",
        "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"}) {
    table.emplace_back(underline, toggle(Word::Underline));
  }
  // Destinations that hold no visible text of the document.
  for (std::string_view skipped : {"nonshppict",
                                   "shp",
                                   "shpinst",
                                   "info",
                                   "stylesheet",
                                   "header",
                                   "headerl",
                                   "headerr",
                                   "headerf",
                                   "footer",
                                   "footerl",
                                   "footerr",
                                   "footerf",
                                   "footnote",
                                   "fldinst",
                                   "themedata",
                                   "colorschememapping",
                                   "datastore",
                                   "latentstyles",
                                   "revtbl",
                                   "rsidtbl",
                                   "xmlnstbl",
                                   "filetbl",
                                   "pgdsctbl",
                                   "generator",
                                   "template",
                                   "txe",
                                   "xe",
                                   "tc",
                                   "bkmkstart",
                                   "bkmkend",
                                   "annotation",
                                   "atnid",
                                   "atnauthor",
                                   "atnref",
                                   "atndate",
                                   "private",
                                   "comment",
                                   "docvar",
                                   "userprops",
                                   "nonesttables",
                                   "fontemb",
                                   "fontfile",
                                   "objdata",
                                   "objclass",
                                   "objname",
                                   "ftnsep",
                                   "ftnsepc",
                                   "aftnsep",
                                   "aftnsepc",
                                   "falt",
                                   "panose",
                                   "leveltext",
                                   "levelnumbers",
                                   "background",
                                   "do",
                                   "picprop",
                                   "blipuid",
                                   "formfield",
                                   "datafield",
                                   "mmathPr",
                                   "wgrffmtfilter",
                                   "listname",
                                   "listpicture"}) {
    // Listing a word here differs from leaving it out: findWord then returns a destination entry
    // for it instead of nullptr.
    table.emplace_back(skipped, destination(Word::SkipDestination));
  }
}

// The index has one row of buckets for each length from 1 to this. A longer name added to the
// table would make bucketOf write past the array, so raise this first; the longest name now,
// colorschememapping, has 18 letters.
constexpr std::size_t kLongestWord = 32;
// Lower and upper case letters have separate buckets, since control words are case-sensitive.
constexpr std::size_t kLetters = 52;

// ASCII only, whatever the locale. It guards letterIndex, whose result for another character would
// fall outside the buckets.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Maps a to z onto 0 to 25 and A to Z onto 26 to 51. The caller must have made sure that c is a
// letter.
std::size_t letterIndex(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<std::size_t>(c - 'a')
                              : static_cast<std::size_t>(c - 'A') + 26;
}

// The words by length and first letter: a lookup compares the few words of
// its bucket, most often one, and never hashes the name.
class WordIndex {
 public:
  // The steps depend on their order: sorting brings equal names together, removing duplicates
  // needs them adjacent, and the buckets store final positions, so they are filled last.
  WordIndex() {
    addWords(entries_);
    // Length and first letter come first so that each bucket is one unbroken stretch of the list.
    // The whole name comes last and puts duplicates side by side. Every name must be non-empty for
    // front() to be valid.
    const auto key = [](const Entry& e) {
      return std::tuple(e.first.size(), letterIndex(e.first.front()), e.first);
    };
    // The sort has to be stable: equal names then stay in the order they were listed, and unique
    // keeps the first of them.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [&](const Entry& a, const Entry& b) { return key(a) < key(b); });
    // A name listed twice keeps its first meaning.
    entries_.erase(std::unique(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.first == b.first; }),
                   entries_.end());
    // The first entry of a bucket sets its start, and each entry moves its end one further. The
    // five one-letter words take positions 0 to 4, then cb and cf take 5 and 6, so the bucket for
    // two letters beginning with c becomes first 5, last 7.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      Bucket& bucket = bucketOf(entries_[i].first);
      if (bucket.first == bucket.last) bucket.first = static_cast<std::uint16_t>(i);
      bucket.last = static_cast<std::uint16_t>(i + 1);
    }
  }

  // The checks must come before bucketOf: an empty name would make size() - 1 wrap around, and a
  // name that is too long or starts with another character would index outside the array.
  const WordInfo* find(std::string_view name) const {
    if (name.empty() || name.size() > kLongestWord || !isLetter(name.front())) return nullptr;
    const Bucket& bucket = bucketOf(name);
    for (std::size_t i = bucket.first; i < bucket.last; ++i) {
      // Same length and first letter: the rest decides. Words are short, so
      // a plain loop beats a call to memcmp.
      const char* const known = entries_[i].first.data();
      // Starts at 1 because the bucket already settles the first letter. For a one-letter name the
      // loop has nothing left to compare and the bucket's single entry matches at once.
      std::size_t at = 1;
      while (at < name.size() && known[at] == name[at]) ++at;
      if (at == name.size()) return &entries_[i].second;
    }
    // An empty bucket ends here too, as its range holds no positions.
    return nullptr;
  }

 private:
  // A half-open range of positions in entries_. Equal ends mean an empty bucket, which is how
  // every bucket starts. The 16-bit positions keep the index small and allow up to 65535 entries.
  struct Bucket {
    std::uint16_t first = 0;
    std::uint16_t last = 0;
  };

  // The name must have 1 to kLongestWord characters and begin with a letter; nothing is checked
  // here. The constructor fills buckets through this overload, and find reads them through the
  // const one.
  Bucket& bucketOf(std::string_view name) {
    return buckets_[name.size() - 1][letterIndex(name.front())];
  }
  const Bucket& bucketOf(std::string_view name) const {
    return buckets_[name.size() - 1][letterIndex(name.front())];
  }

  // Fixed once the constructor returns. Adding or removing an entry later would shift the bucket
  // ranges and could leave callers of find with dangling pointers.
  Table entries_;
  std::array<std::array<Bucket, kLetters>, kLongestWord> buckets_{};
};

}  // namespace

// The index is built once, at the first call, and the language makes that initialisation
// thread-safe. It is never deleted, so a returned pointer stays valid until the program ends, even
// while static objects are being destroyed.
const WordInfo* findWord(std::string_view name) {
  static const WordIndex* const index = new WordIndex;
  return index->find(name);
}

}  // namespace dodurada::rtf
