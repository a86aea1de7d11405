#include "rtf/RtfTokenizer.hpp"

#include <algorithm>
#include <limits>

namespace dodurada::rtf {

namespace {

constexpr std::size_t kMaxWordLength = 32;  // no control word is longer
constexpr std::int64_t kParameterCeiling = std::int64_t{1} << 40;

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpecial(char c) { return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n'; }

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
      const qsizetype start = pos_;
      while (pos_ < data_.size() && !isSpecial(data_[pos_])) ++pos_;
      token.kind = Token::Kind::Text;
      token.text = data_.sliced(start, pos_ - start);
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
      token.byte = static_cast<unsigned char>(high * 16 + low);
      return token;
    }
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
  while (pos_ < data_.size() && isLetter(data_[pos_])) ++pos_;
  const auto length = static_cast<std::size_t>(pos_ - start);
  bool negative = false;
  if (pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  std::int64_t value = 0;
  while (pos_ < data_.size() && isDigit(data_[pos_])) {
    token.hasParameter = true;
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
  const qsizetype taken = std::clamp<qsizetype>(count, 0, data_.size() - pos_);
  const QByteArrayView bytes = data_.sliced(pos_, taken);
  pos_ += taken;
  return bytes;
}

}  // namespace dodurada::rtf
