#pragma once
// The verdicts of the tests that run saving processes in loops: each failed
// condition said in French on the error output, the loop going on.

#include <QString>
#include <cstdio>

namespace dodurada::test {

inline bool check(bool condition, const QString& what) {
  if (!condition) std::fprintf(stderr, "ÉCHEC : %s\n", qPrintable(what));
  return condition;
}

}  // namespace dodurada::test
