#pragma once
// Three sequences joined by what changed from the one both came from: a
// stretch changed on one side only takes that change, the same change on
// both sides is made once, and different changes to the same stretch are a
// conflict that keeps both. Elements are compared whole (equal keys or not):
// nothing is ever "nearly" the same.
//
// Written here rather than taken from a diff library: a conflict must keep
// both sides' elements and say which came from where, and the join counts
// what each side changed; a library's merge reports a conflict as a failure.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace dodurada {

// A stretch [begin, end) of one sequence.
struct Stretch {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
  friend bool operator==(const Stretch&, const Stretch&) = default;
};

// One stretch of the join: the same stretch in the base and on each side.
struct MergeHunk {
  enum class Kind {
    Unchanged,  // the same on all three
    Ours,       // changed on our side only: ours is taken
    Theirs,     // changed on their side only: theirs is taken
    Both,       // the same change on both sides: made once (ours)
    Conflict,   // different changes: ours, then theirs
    Added,      // different additions at one place, none a change: ours, then theirs
  };
  Kind kind = Kind::Unchanged;
  Stretch base;
  Stretch ours;
  Stretch theirs;
  friend bool operator==(const MergeHunk&, const MergeHunk&) = default;
};

// The hunks, in order, that cover the three sequences whole.
std::vector<MergeHunk> mergeThreeWay(std::span<const std::string> base,
                                     std::span<const std::string> ours,
                                     std::span<const std::string> theirs);

// Where each element of a joined sequence comes from.
struct MergedElement {
  bool fromOurs = true;
  std::size_t index = 0;  // in ours or theirs
  bool conflict = false;  // theirs' own, where both sides changed one element
  friend bool operator==(const MergedElement&, const MergedElement&) = default;
};

// The joined sequence the hunks give. In a conflict, or additions at one
// place, both stretches are woven along what they share: a base element one
// side removed stays removed, what both hold is kept once (ours'), and
// between two shared elements ours' own come first.
std::vector<MergedElement> mergedSequence(std::span<const MergeHunk> hunks,
                                          std::span<const std::string> base,
                                          std::span<const std::string> ours,
                                          std::span<const std::string> theirs);

}  // namespace dodurada
