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
#include <functional>
#include <map>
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

// The order the three sequences are joined in, so that a note moved within
// its sequence is the same note: each list gives, for each place of the
// sequence as joined, the index of the original element there. When one
// side moved elements of the base (ours, when both did), the base is read in
// that side's order, and the other side's elements follow theirs in the base
// (an element that replaced a base element takes its place); a side that
// moved nothing keeps its order. `movable` says which elements may be
// matched out of order (blank lines stay where they are).
struct JoinOrder {
  std::vector<std::size_t> base;
  std::vector<std::size_t> ours;
  std::vector<std::size_t> theirs;
};
using Movable = std::function<bool(const std::string&)>;
JoinOrder joinOrder(std::span<const std::string> base, std::span<const std::string> ours,
                    std::span<const std::string> theirs, const Movable& movable);

// How many of each element the join keeps, repeated elements counted as
// many as there are: one side's change of the count is taken, the same
// change on both sides made once, an addition on one side and a deletion on
// the other both taken.
std::map<std::string, int> joinedCounts(std::span<const std::string> base,
                                        std::span<const std::string> ours,
                                        std::span<const std::string> theirs);

// Which elements of `merged` are beyond joinedCounts (blank elements, those
// `movable` refuses aside): their side's
// last ones first, then ours'.
std::vector<bool> beyondJoinedCounts(std::span<const MergedElement> merged,
                                     std::span<const std::string> base,
                                     std::span<const std::string> ours,
                                     std::span<const std::string> theirs, const Movable& movable);

// The whole join of three sequences: in joinOrder's order, merged by hunks,
// then each element kept as many times as joinedCounts says (extras of
// their side dropped first, then ours'). Indexes are the original ones.
std::vector<MergedElement> joinSequences(std::span<const std::string> base,
                                         std::span<const std::string> ours,
                                         std::span<const std::string> theirs,
                                         const Movable& movable);

}  // namespace dodurada
