/*
 * Folds UTF-8 text so that case, accents and ligatures make no difference to a search: "Œuvre" and
 * "oeuvre" come out the same. The public functions share one template, which lowers runs of ASCII
 * directly, takes other characters below U+0250 from a table and works out the rest one by one.
 * Notes and searched words must both pass through it, or their bytes would not compare. One
 * overload also records where each folded byte came from, so a match can be traced back to the
 * text as written.
 */
#include "search/TextFolding.hpp"

#include <QChar>
#include <QString>
#include <array>

namespace dodurada::search {

namespace {

// A code point's folded form, at most a few bytes of UTF-8.
struct Folded {
  // Bytes that do not fit are dropped by `push`, so a long decomposition cannot run past the
  // array.
  std::array<char, 11> bytes{};
  std::uint8_t size = 0;

  void append(char32_t code) {
    auto push = [this](unsigned value) {
      if (size < bytes.size()) bytes[size++] = static_cast<char>(value);
    };
    if (code < 0x80) {
      push(code);
    } else if (code < 0x800) {
      // The lead byte takes the high bits and the next one the low six: é, U+00E9, gives C3 A9.
      push(0xC0 | (code >> 6));
      push(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      push(0xE0 | (code >> 12));
      push(0x80 | ((code >> 6) & 0x3F));
      push(0x80 | (code & 0x3F));
    } else {
      push(0xF0 | (code >> 18));
      push(0x80 | ((code >> 12) & 0x3F));
      push(0x80 | ((code >> 6) & 0x3F));
      push(0x80 | (code & 0x3F));
    }
  }
  // For ASCII only: each byte is taken as a code point of its own.
  void append(std::string_view text) {
    for (const char c : text) append(static_cast<char32_t>(static_cast<unsigned char>(c)));
  }
};

Folded foldCodePoint(char32_t code) {
  Folded out;
  switch (code) {
    // Decomposition leaves œ, æ and ß whole, so they are spelled out here.
    case U'œ':
    case U'Œ':
      out.append("oe");
      return out;
    case U'æ':
    case U'Æ':
      out.append("ae");
      return out;
    case U'ß':
    case U'ẞ':
      out.append("ss");
      return out;
    // Typographic apostrophes become the plain one, so "l’été" is found by typing "l'été".
    case U'\u2018':
    case U'\u2019':
    case U'\u02BC':
      out.append("'");
      return out;
    case U'\u00A0':
    case U'\u202F':
    case U'\u2007':
    case U'\u2028':
    case U'\u2029':
      out.append(" ");
      return out;
    default:
      break;
  }
  if (code < 0x80) {
    out.append(code >= U'A' && code <= U'Z' ? code - U'A' + U'a' : code);
    return out;
  }
  // The compatibility decomposition takes ligatures and accents apart; the
  // marks it leaves are dropped, the letters lowered.
  const QString whole = QString::fromUcs4(&code, 1);
  // é becomes e and an acute accent, and the ligature ﬁ becomes f and i.
  const QString parts = whole.normalized(QString::NormalizationForm_KD);
  for (qsizetype i = 0; i < parts.size(); ++i) {
    char32_t part = parts.at(i).unicode();
    // Characters above U+FFFF take two UTF-16 units and have to be joined before they are classed
    // or lowered.
    if (QChar::isHighSurrogate(part) && i + 1 < parts.size()) {
      part = QChar::surrogateToUcs4(parts.at(i).unicode(), parts.at(i + 1).unicode());
      ++i;
    }
    // A combining mark standing alone therefore folds to nothing, with size 0.
    if (QChar::isMark(part)) continue;
    const char32_t lower = QChar::toCaseFolded(part);
    // A ligature can still appear once its accent is off: ǽ decomposes to æ and an accent, and
    // ends as "ae".
    if (lower == U'œ') {
      out.append("oe");
    } else if (lower == U'æ') {
      out.append("ae");
    } else {
      out.append(lower);
    }
  }
  return out;
}

// The Latin letters most notes hold, folded once; others as they come.
constexpr char32_t kTabled = 0x0250;

// Built on the first call; the language makes that initialization happen once even when threads
// meet here. The table is never freed, so the reference stays good until the program ends.
const std::array<Folded, kTabled>& foldTable() {
  static const std::array<Folded, kTabled>* const table = [] {
    auto* made = new std::array<Folded, kTabled>;
    for (char32_t code = 0; code < kTabled; ++code) {
      (*made)[code] = code >= 0xD800 && code < 0xE000 ? Folded{} : foldCodePoint(code);
    }
    return made;
  }();
  return *table;
}

// Decodes one code point of UTF-8 at `at`; a broken sequence reads as U+FFFD
// over one byte.
char32_t decode(std::string_view text, std::size_t& at) {
  // Needs `at` inside the text and on a byte of 0x80 or more, since ASCII is dealt with by the
  // caller.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned first = byte(at);
  std::size_t length = first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  // Turns down stray continuation bytes, leads C0 and C1, which could only encode ASCII the long
  // way, leads beyond U+10FFFF, and a sequence the text ends too early for.
  if (first < 0xC2 || first > 0xF4 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  // Keeps the lead's payload bits: for C3 A9 the mask is 1F, which leaves 3, and the loop makes it
  // 3 × 64 + 41 = 233, é.
  char32_t code = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      // Only the lead is skipped, so the byte that broke the sequence is read again as a start.
      ++at;
      return 0xFFFD;
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return code;
}

// `source` is told, in output order, the input offset and the number of folded bytes it gave; the
// counts add up to exactly what is appended to `out`.
template <typename Source>
void fold(std::string_view utf8, std::string& out, Source source) {
  const std::array<Folded, kTabled>& table = foldTable();
  std::size_t at = 0;
  while (at < utf8.size()) {
    const auto c = static_cast<unsigned char>(utf8[at]);
    if (c < 0x80) {
      // A run of ASCII, most of any note, lowered in one pass.
      std::size_t end = at + 1;
      while (end < utf8.size() && static_cast<unsigned char>(utf8[end]) < 0x80) ++end;
      const std::size_t old = out.size();
      out.resize(old + (end - at));
      char* const to = out.data() + old - at;
      for (std::size_t i = at; i < end; ++i) {
        const char b = utf8[i];
        to[i] = b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b;
        source(i, 1);
      }
      at = end;
      continue;
    }
    const std::size_t start = at;
    const char32_t code = decode(utf8, at);
    const Folded folded = code < kTabled ? table[code] : foldCodePoint(code);
    source(start, folded.size);
    out.append(folded.bytes.data(), folded.size);
  }
}

}  // namespace

void appendFolded(std::string_view utf8, std::string& out) {
  fold(utf8, out, [](std::size_t, std::size_t) {});
}

// "œuf" gives "oeuf" with the sources 0, 0, 2, 3. Both outputs are appended to, so an index into
// one serves for the other only if they were equally long before the call.
void appendFolded(std::string_view utf8, std::string& out, std::vector<std::uint32_t>& sources) {
  fold(utf8, out, [&sources](std::size_t from, std::size_t count) {
    sources.insert(sources.end(), count, static_cast<std::uint32_t>(from));
  });
}

std::string folded(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  appendFolded(utf8, out);
  return out;
}

}  // namespace dodurada::search
