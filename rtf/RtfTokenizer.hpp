#pragma once
// Splits RTF into its tokens: group braces, control words with their number,
// control symbols, \'hh bytes and stretches of plain bytes. Knows nothing of
// what the words mean; line ends in the file only lay it out and are dropped.

#include <QByteArrayView>
#include <cstdint>
#include <string_view>

namespace dodurada::rtf {

struct Token {
  enum class Kind : std::uint8_t { End, GroupStart, GroupEnd, Word, Symbol, Byte, Text };

  Kind kind = Kind::End;
  std::string_view word;  // Word: its letters; empty for an overlong word
  bool hasParameter = false;
  int parameter = 0;       // clamped to int
  char symbol = 0;         // Symbol: the character after the backslash
  unsigned char byte = 0;  // Byte: the value of \'hh
  QByteArrayView text;     // Text: bytes other than \ { } CR LF
};

class Tokenizer {
 public:
  Tokenizer(QByteArrayView data, qsizetype start) : data_(data), pos_(start) {}

  Token next();

  // The `count` bytes following a \bin word (fewer at the end of the data).
  QByteArrayView takeBinary(qsizetype count);

  qsizetype position() const { return pos_; }

 private:
  Token controlWord();

  QByteArrayView data_;
  qsizetype pos_;
};

}  // namespace dodurada::rtf
