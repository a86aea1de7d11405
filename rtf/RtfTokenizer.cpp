/*
 * Cuts a byte buffer into tokens on demand, one for each call of next(), moving a single read
 * position forward. next() branches on the byte at that position and leaves control words to
 * controlWord(). takeBinary() advances the same position past raw bytes, so it must be called
 * right after the word that announces them, before next() reads them as markup. Text and words are
 * views into the buffer, not copies, so the buffer must outlive the tokens.
 */
#include "rtf/RtfTokenizer.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace dodurada::rtf {

namespace {

constexpr std::size_t kMaxWordLength = 32;  // no control word is longer
// Far above the int range yet far below the 64-bit one: a value just under it still takes one more
// digit without overflow.
constexpr std::int64_t kParameterCeiling = std::int64_t{1} << 40;

// What each byte is to the tokenizer, looked up rather than compared: the
// scans over text and words are the bulk of its work.
enum ByteClass : std::uint8_t { kPlain = 0, kSpecial = 1, kLetter = 2, kDigit = 4 };

constexpr std::array<std::uint8_t, 256> kClasses = [] {
  std::array<std::uint8_t, 256> classes{};
  for (const char c : {'\\', '{', '}', '\r', '\n'})
    classes[static_cast<unsigned char>(c)] = kSpecial;
  for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<std::size_t>(c)] = kLetter;
  for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<std::size_t>(c)] = kLetter;
  for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = kDigit;
  return classes;
}();

bool is(char c, ByteClass kind) { return (kClasses[static_cast<unsigned char>(c)] & kind) != 0; }
bool isLetter(char c) { return is(c, kLetter); }
bool isDigit(char c) { return is(c, kDigit); }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Token Tokenizer::next() {
  Token token;
  while (pos_ < data_.size()) {
    const char c = data_[pos_];
    if (c == '\r' || c == '\n') {
      ++pos_;
      continue;
    }
    if (c == '{' || c == '}') {
      ++pos_;
      token.kind = c == '{' ? Token::Kind::GroupStart : Token::Kind::GroupEnd;
      return token;
    }
    if (c != '\\') {
      const char* const first = data_.data() + pos_;
      const char* const end = data_.data() + data_.size();
      // The first byte is already known to be plain, so a text token holds at least one byte and
      // the position always advances.
      const char* last = first + 1;
      while (last != end && !is(*last, kSpecial)) ++last;
      token.kind = Token::Kind::Text;
      token.text = QByteArrayView(first, last - first);
      pos_ += last - first;
      return token;
    }
    ++pos_;  // the backslash
    if (pos_ >= data_.size()) break;
    const char first = data_[pos_];
    if (isLetter(first)) return controlWord();
    ++pos_;
    if (first == '\'') {
      if (pos_ + 1 >= data_.size()) {
        pos_ = data_.size();
        break;
      }
      const int high = hexValue(data_[pos_]);
      const int low = hexValue(data_[pos_ + 1]);
      // A broken escape shows nothing; what follows reads as usual.
      if (high < 0 || low < 0) continue;
      pos_ += 2;
      token.kind = Token::Kind::Byte;
      // For \'e9 the digits are 14 and 9, giving 14 * 16 + 9 = 233.
      token.byte = static_cast<unsigned char>(high * 16 + low);
      return token;
    }
    // An escaped brace comes out here as a symbol, so it never opens or closes a group.
    token.kind = Token::Kind::Symbol;
    token.symbol = first;
    return token;
  }
  return token;
}

Token Tokenizer::controlWord() {
  Token token;
  token.kind = Token::Kind::Word;
  const qsizetype start = pos_;
  const char* const end = data_.data() + data_.size();
  const char* last = data_.data() + pos_;
  while (last != end && isLetter(*last)) ++last;
  pos_ = last - data_.data();
  const auto length = static_cast<std::size_t>(pos_ - start);
  bool negative = false;
  // A minus counts only before a digit; in \b-x the word is b and "-x" is left as text.
  if (pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  std::int64_t value = 0;
  while (pos_ < data_.size() && isDigit(data_[pos_])) {
    token.hasParameter = true;
    // Digits past the ceiling are still consumed, or they would show up as text.
    if (value < kParameterCeiling) value = value * 10 + (data_[pos_] - '0');
    ++pos_;
  }
  if (pos_ < data_.size() && data_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
  token.parameter = static_cast<int>(std::clamp<std::int64_t>(
      negative ? -value : value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (length <= kMaxWordLength) token.word = std::string_view(data_.data() + start, length);
  return token;
}

QByteArrayView Tokenizer::takeBinary(qsizetype count) {
  // A negative count takes nothing, and one past the end takes what is left.
  const qsizetype taken = std::clamp<qsizetype>(count, 0, data_.size() - pos_);
  const QByteArrayView bytes = data_.sliced(pos_, taken);
  pos_ += taken;
  return bytes;
}

}  // namespace dodurada::rtf
