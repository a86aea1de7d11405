#include "core/day_lines.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "core/day_line_text.hpp"
#include "core/french_names.hpp"
#include "core/utf8.hpp"

namespace dodurada {

namespace {

// The length of the white space at the start of `text`: spaces, tabs, and
// the no-break and typographic spaces other word processors write for the
// sheet's runs of spaces (LibreOffice keeps a run as U+2006 and a space).
std::size_t spaceLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == ' ' || text[0] == '\t') return 1;
  if (text.starts_with("\xC2\xA0")) return 2;  // U+00A0
  if (text.size() >= 3 && text.starts_with("\xE2\x80")) {
    const auto third = static_cast<unsigned char>(text[2]);
    if (third <= 0x8A || third == 0xAF) return 3;  // U+2000 … U+200A, U+202F
  }
  if (text.starts_with("\xE3\x80\x80")) return 3;  // U+3000
  return 0;
}

// Past one white space character at `at`, or `at` itself.
std::size_t skipSpaceOnce(std::string_view text, std::size_t at) {
  return at + (at < text.size() ? spaceLength(text.substr(at)) : 0);
}

std::size_t skipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && text[at] == ' ') ++at;  // the sheet's own padding, at once
  while (at < text.size()) {
    const std::size_t length = spaceLength(text.substr(at));
    if (length == 0) break;
    at += length;
  }
  return at;
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return lower(x) == lower(y); });
}

std::string_view trimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The weekday number (1 = Sunday) of a French weekday name, in any case.
std::optional<unsigned> weekdayOfWord(std::string_view word) {
  for (unsigned weekday = kSunday; weekday <= kSaturday; ++weekday) {
    if (sameLetters(word, trimmedRight(sheetWeekdayName(weekday)))) return weekday;
  }
  return std::nullopt;
}

struct DateNumber {
  unsigned value = 0;
  std::size_t digits = 0;
};

// Three numbers with one separator between each: "01/06/2024", "6/1/24", "2024-06-01".
struct DateToken {
  std::array<DateNumber, 3> numbers;
  std::size_t end = 0;
};

std::optional<DateToken> readDateToken(std::string_view text, std::size_t at) {
  DateToken token;
  for (std::size_t n = 0; n < token.numbers.size(); ++n) {
    if (n > 0) {
      if (at >= text.size() || (text[at] != '/' && text[at] != '.' && text[at] != '-'))
        return std::nullopt;
      ++at;
    }
    DateNumber& number = token.numbers[n];
    while (at < text.size() && isDigit(text[at]) && number.digits < 4) {
      number.value = number.value * 10 + static_cast<unsigned>(text[at] - '0');
      ++number.digits;
      ++at;
    }
    if (number.digits == 0 || (at < text.size() && isDigit(text[at]))) return std::nullopt;
  }
  token.end = at;
  return token;
}

// The order of day, month and year in a date: indexes into DateToken::numbers.
struct FieldOrder {
  std::size_t day, month, year;
  friend bool operator==(const FieldOrder&, const FieldOrder&) = default;
};

constexpr FieldOrder kDayMonthYear{0, 1, 2};
constexpr FieldOrder kMonthDayYear{1, 0, 2};
constexpr FieldOrder kYearMonthDay{2, 1, 0};

// The order the user's pattern writes: "M/d/yy" is month, day, year.
FieldOrder patternOrder(std::string_view pattern) {
  const std::size_t day = pattern.find('d');
  const std::size_t month = pattern.find('M');
  const std::size_t year = pattern.find('y');
  if (year < month && year < day) return kYearMonthDay;
  if (month < day) return kMonthDayYear;
  return kDayMonthYear;
}

std::optional<DaySerial> dateIn(const DateToken& token, FieldOrder order) {
  const DateNumber& yearNumber = token.numbers[order.year];
  unsigned year = yearNumber.value;
  if (yearNumber.digits == 2) {
    year += 2000;  // the sheets cover 2008 … 2058 and the years a picker reaches past them
  } else if (yearNumber.digits != 4) {
    return std::nullopt;
  }
  const unsigned month = token.numbers[order.month].value;
  const unsigned day = token.numbers[order.day].value;
  if (token.numbers[order.month].digits > 2 || token.numbers[order.day].digits > 2)
    return std::nullopt;
  if (day == 0 || day > daysInMonth(year, month)) return std::nullopt;
  return encodeDate(year, month, day);
}

// The position just past `expected` when the text at `at` reads as it, each
// run of spaces in `expected` matching any run of white space (a word
// processor's spaces) and a leading one none at all; nothing otherwise.
std::optional<std::size_t> looseMatch(std::string_view text, std::size_t at,
                                      std::string_view expected) {
  std::size_t e = 0;
  while (e < expected.size()) {
    if (expected[e] == ' ') {
      const bool leading = e == 0;
      while (e < expected.size() && expected[e] == ' ') ++e;
      const std::size_t next = skipSpaces(text, at);
      if (next == at && !leading) return std::nullopt;
      at = next;
      continue;
    }
    if (at >= text.size() || text[at] != expected[e]) return std::nullopt;
    ++at;
    ++e;
  }
  return at;
}

// Every label a region may write, to rule out most notes before any date work.
bool startsWithHolidayLabel(std::string_view text) {
  static const std::vector<std::string_view> labels = [] {
    std::vector<std::string_view> all;
    for (const HolidayRegion& region : holidayRegions()) {
      for (const Holiday& holiday : region.holidays) all.push_back(holiday.label);
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
  }();
  return std::any_of(labels.begin(), labels.end(), [text](std::string_view label) {
    return looseMatch(text, 0, label).has_value();
  });
}

constexpr std::string_view kExtraDash = "\xE2\x80\x93";  // U+2013, as kExtraSeparator holds it

// The extras' texts any form could write on `date`, each entry's under every
// form its table entry names, whole and short: what the reader accepts after
// the holiday.
std::vector<std::string> everyExtraText(DaySerial date, const SheetForm& form) {
  std::vector<std::string> texts;
  for (const DayExtra& extra : dayExtras()) {
    SheetForm chosen = form;
    chosen.*extra.chosen = true;
    const SheetForms forms = extra.writerForms ? extra.writerForms(chosen) : SheetForms{chosen};
    for (const SheetForm& writer : forms) {
      const std::size_t first = texts.size();
      extra.write(date, writer, texts);
      if (extra.shorten == nullptr) continue;
      for (std::size_t i = first, end = texts.size(); i < end; ++i)
        texts.push_back(extra.shorten(texts[i]));
    }
  }
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

// The characters of white space from `at` on.
std::size_t spacesAt(std::string_view text, std::size_t at) {
  return characterCount(text.substr(at, skipSpaces(text, at) - at));
}

// Past the extras any form writes at `at`, right after the holiday (or the
// colon): their dash after the separator's space, or a word processor's two.
// The candidates come from the line writer itself, for every form of each
// extra, whole and short; each is taken once, the longest that reads at each
// place.
std::size_t pastExtras(std::string_view paragraph, std::size_t at, DaySerial date,
                       const SheetForm& form) {
  if (spacesAt(paragraph, at) > 2 ||
      !paragraph.substr(skipSpaces(paragraph, at)).starts_with(kExtraDash)) {
    return at;
  }
  std::vector<std::string> texts = everyExtraText(date, form);
  while (!texts.empty()) {
    std::size_t longest = at;
    auto taken = texts.end();
    for (auto text = texts.begin(); text != texts.end(); ++text) {
      const auto end = looseMatch(paragraph, at, *text);
      if (end && *end > longest) {
        longest = *end;
        taken = text;
      }
    }
    if (taken == texts.end()) break;
    at = longest;
    texts.erase(taken);
  }
  return at;
}

// Past the holiday and extras a form may have written after the colon of
// `date`'s line, at `at`, as the line's writer writes them: the holiday's
// label (any region's that falls on that day) at once after the colon, then
// the extras, then the padding up to the label's width (or the paragraph's
// end). Whatever follows is a note; so is a label typed after the padding
// ("Saint-Étienne" on a sheet whose region has no holiday that day), or one
// that runs on into a note ("Fête nationale suisse à Genève" after the
// colon).
std::size_t pastDayLineLabel(std::string_view paragraph, std::size_t at, DaySerial date,
                             const SheetForm& form) {
  const std::size_t colon = at;
  if (startsWithHolidayLabel(paragraph.substr(at))) {
    for (const HolidayRegion& region : holidayRegions()) {
      const Holiday* holiday = holidayOn(date, region);
      if (holiday == nullptr) continue;
      const auto end = looseMatch(paragraph, colon, holiday->label);
      if (!end) continue;
      const std::size_t past = pastExtras(paragraph, *end, date, form);
      const std::size_t rest = skipSpaces(paragraph, past);
      // The padding fills the label's width; a line whose extras took it
      // nearly whole keeps a single space before a note typed after it.
      const bool padded =
          rest == paragraph.size() || spacesAt(paragraph, past) >= 2 ||
          characterCount(paragraph.substr(colon, rest - colon)) >= holiday->paddedLength;
      if (padded && past > at) at = past;
    }
    if (at != colon) return skipSpaces(paragraph, at);
  }
  return skipSpaces(paragraph, pastExtras(paragraph, colon, date, form));
}

bool isMonthName(std::string_view word) {
  for (unsigned month = 1; month <= 12; ++month) {
    if (sameLetters(word, frenchMonthName(month))) return true;
  }
  return false;
}

// The sheet's own lines above the first day: blank rules and "Juin         2024".
bool isHeading(std::string_view paragraph) {
  if (!holdsText(paragraph)) return true;
  const std::size_t start = skipSpaces(paragraph, 0);
  std::size_t end = start;
  while (end < paragraph.size() && spaceLength(paragraph.substr(end)) == 0) ++end;
  if (!isMonthName(paragraph.substr(start, end - start))) return false;
  std::size_t at = skipSpaces(paragraph, end);
  if (at == end || at >= paragraph.size() || !isDigit(paragraph[at])) return false;
  while (at < paragraph.size() && isDigit(paragraph[at])) ++at;
  return !holdsText(paragraph.substr(at));
}

// Indexes into `days` of one longest strictly rising run (patience sorting).
std::vector<std::size_t> longestRisingRun(const std::vector<int>& days) {
  std::vector<std::size_t> tails;  // index of the smallest tail of each run length
  std::vector<std::size_t> before(days.size(), days.size());
  for (std::size_t i = 0; i < days.size(); ++i) {
    const auto place =
        std::lower_bound(tails.begin(), tails.end(), days[i],
                         [&days](std::size_t tail, int day) { return days[tail] < day; });
    if (place != tails.begin()) before[i] = *(place - 1);
    if (place == tails.end()) {
      tails.push_back(i);
    } else {
      *place = i;
    }
  }
  std::vector<std::size_t> run;
  for (std::size_t i = tails.empty() ? days.size() : tails.back(); i < days.size(); i = before[i]) {
    run.push_back(i);
  }
  std::reverse(run.begin(), run.end());
  return run;
}

}  // namespace

bool holdsText(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::size_t next = skipSpaces(utf8, at);
    if (next == at) {
      if (utf8[at] != '\r' && utf8[at] != '\n') return true;
      ++at;
    } else {
      at = next;
    }
  }
  return false;
}

std::optional<DayLineMatch> readDayLine(std::string_view paragraph, DaySerial firstDay,
                                        const SheetForm& form) {
  // The weekday, in any case, as the line's first word.
  std::size_t at = skipSpaces(paragraph, 0);
  std::size_t end = at;
  while (end < paragraph.size() && isAsciiLetter(paragraph[end])) ++end;
  const std::optional<unsigned> weekday = weekdayOfWord(paragraph.substr(at, end - at));
  if (!weekday) return std::nullopt;
  // At least the two spaces every weekday name is followed by.
  at = end;
  int spaces = 0;
  for (std::size_t next = skipSpaceOnce(paragraph, at); next != at;
       next = skipSpaceOnce(paragraph, at)) {
    at = next;
    ++spaces;
  }
  if (spaces < 2) return std::nullopt;
  // The date, then its colon at once.
  const std::optional<DateToken> token = readDateToken(paragraph, at);
  if (!token || token->end >= paragraph.size() || paragraph[token->end] != ':') return std::nullopt;

  const FieldOrder preferred = patternOrder(form.datePattern);
  std::array<FieldOrder, 4> orders{preferred, kDayMonthYear, kMonthDayYear, kYearMonthDay};
  for (const FieldOrder order : orders) {
    const std::optional<DaySerial> date = dateIn(*token, order);
    if (!date) continue;
    const auto offset = (*date - firstDay).count();
    if (offset < 0 || offset >= kSheetDays) continue;
    if (weekdayNumber(*date) != *weekday) continue;
    return DayLineMatch{static_cast<int>(offset),
                        pastDayLineLabel(paragraph, token->end + 1, *date, form)};
  }
  return std::nullopt;
}

std::vector<ParagraphPlace> placeParagraphs(std::span<const std::string_view> paragraphs,
                                            DaySerial firstDay, const SheetForm& form,
                                            std::span<const bool> mayBeDayLine) {
  // Every paragraph that reads as a day line; one that repeats the day just
  // before it is a copy, a note of that day.
  std::vector<std::size_t> lineParagraph;
  std::vector<DayLineMatch> lineMatch;
  std::vector<int> lineDay;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i < mayBeDayLine.size() && !mayBeDayLine[i]) continue;
    const std::optional<DayLineMatch> match = readDayLine(paragraphs[i], firstDay, form);
    if (!match || (!lineDay.empty() && lineDay.back() == match->day)) continue;
    lineParagraph.push_back(i);
    lineMatch.push_back(*match);
    lineDay.push_back(match->day);
  }

  std::vector<ParagraphPlace> places(paragraphs.size());
  for (const std::size_t line : longestRisingRun(lineDay)) {
    places[lineParagraph[line]] = {ParagraphPlace::Kind::DayLine, lineMatch[line].day,
                                   lineMatch[line].noteStart};
  }
  int day = kSheetTop;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    ParagraphPlace& place = places[i];
    if (place.kind == ParagraphPlace::Kind::DayLine) {
      day = place.day;
    } else {
      place.day = day;
      place.kind = day == kSheetTop && isHeading(paragraphs[i]) ? ParagraphPlace::Kind::Heading
                                                                : ParagraphPlace::Kind::Note;
    }
  }
  return places;
}

}  // namespace dodurada
