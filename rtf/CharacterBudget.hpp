#pragma once
// How much text a read may make: characters, pictures and paragraph ends
// count one each. Past the budget the reader stops, so that no file makes a
// document too large to lay out in time.

#include <QtGlobal>

namespace dodurada::rtf {

class CharacterBudget {
 public:
  explicit CharacterBudget(qsizetype characters) : left_(characters) {}

  void spend(qsizetype characters) { left_ -= characters; }
  bool exhausted() const { return left_ < 0; }

 private:
  qsizetype left_;
};

}  // namespace dodurada::rtf
