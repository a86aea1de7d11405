#pragma once
// Names parameterised cases after the `name` field of their row, in test
// names and in the messages of failed cases alike.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

struct CaseName {
  template <typename Row>
  std::string operator()(const testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

namespace dodurada {
namespace {

// Rows live in this namespace in every test file, where GoogleTest's printer finds this.
template <typename Row>
requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

}  // namespace
}  // namespace dodurada
