/*
 * Writes numbers and dates as text. shortDateText walks the pattern from left to right, taking
 * either a quoted literal or a run of one repeated character at each step. The run's letter
 * chooses the field and its length chooses the form: "dd/MM/yy" on 5 March 2024 splits into dd, /,
 * MM, /, yy and gives "05/03/24".
 */
#include "core/date_text.hpp"

namespace dodurada {

std::string decimalText(long long value) { return std::to_string(value); }

std::string twoDigitText(unsigned value) {
  // Built in place: "0" + std::string trips GCC 12's false -Wrestrict at -O3.
  std::string text = decimalText(value);
  if (value < 10) text.insert(text.begin(), '0');
  return text;
}

namespace {

std::size_t runLength(std::string_view pattern, std::size_t start) {
  std::size_t end = start;
  while (end < pattern.size() && pattern[end] == pattern[start]) ++end;
  return end - start;
}

// Only a single letter leaves out the leading zero: day 5 is "5" for d and "05" for dd or longer.
std::string numberField(unsigned value, std::size_t run) {
  return run == 1 ? decimalText(value) : twoDigitText(value);
}

std::string yearField(unsigned year, std::size_t run) {
  // One or two letters keep the last two digits, so 2005 gives "05"; three or more write the full
  // year without padding.
  if (run <= 2) return twoDigitText(year % 100);
  return decimalText(year);
}

}  // namespace

std::string shortDateText(DaySerial serial, std::string_view pattern) {
  const Date date = decodeDate(serial);
  std::string text;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'') {
      // Quoted literal; '' stands for one quote.
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '\'') {
        text += '\'';
        i = j + 1;
        continue;
      }
      while (j < pattern.size()) {
        if (pattern[j] == '\'') {
          // A doubled quote inside a literal adds one quote and the literal goes on; a lone quote
          // closes it.
          if (j + 1 < pattern.size() && pattern[j + 1] == '\'') {
            text += '\'';
            j += 2;
            continue;
          }
          break;
        }
        text += pattern[j++];
      }
      // Steps past the closing quote. When the literal is never closed, j is already at the
      // pattern's end, so the rest was copied as it stands and the outer loop stops.
      i = j + 1;
      continue;
    }
    const std::size_t run = runLength(pattern, i);
    switch (c) {
      case 'd':
        text += numberField(date.day, run);
        break;
      case 'M':
        text += numberField(date.month, run);
        break;
      case 'y':
        text += yearField(date.year, run);
        break;
      default:
        text.append(pattern.substr(i, run));
        break;
    }
    i += run;
  }
  return text;
}

}  // namespace dodurada
