#pragma once
// The properties an RTF group scopes, as the file states them: font and colour
// by their table numbers, sizes in half points and twips. The document builder
// turns them into Qt formats.

#include <QTextListFormat>
#include <compare>
#include <cstdint>
#include <optional>

namespace dodurada::rtf {

inline constexpr int kDocumentDefaultFont = -1;  // the font \deff names
inline constexpr int kAutomaticColour = -1;      // no colour of its own
inline constexpr int kDefaultHalfPoints = 24;    // 12 pt, RTF's default size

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
  int ls = 0;  // \ls: the list override, 0 for none
  int level = 0;
  std::optional<QTextListFormat::Style> oldNumbering;  // from \pn
  bool inTable = false;
};

// What a group holds in force for its text.
struct Properties {
  CharProps chars;
  ParaProps para;
};

// Settings of the whole document, from its header.
struct DocumentSettings {
  int ansiCodePage = 1252;
  int defaultFont = 0;
};

}  // namespace dodurada::rtf
