#pragma once
// After \uN the file may give the same character again for readers that know
// no Unicode: \ucN characters of it, which this reader skips. A control word,
// a control symbol, a \'hh escape and each byte of text count as one; the
// start or end of a group ends the fallback.

#include <QByteArrayView>
#include <algorithm>

namespace dodurada::rtf {

class UnicodeFallback {
 public:
  void start(int characters) { left_ = characters; }
  void end() { left_ = 0; }
  // Whether the token at hand is part of the fallback, and so skipped.
  bool skipsOne() {
    if (left_ == 0) return false;
    --left_;
    return true;
  }
  // The bytes of a stretch of text after the fallback's share of them.
  QByteArrayView after(QByteArrayView bytes) {
    const qsizetype skipped = std::min<qsizetype>(left_, bytes.size());
    left_ -= static_cast<int>(skipped);
    return bytes.sliced(skipped);
  }

 private:
  int left_ = 0;
};

}  // namespace dodurada::rtf
