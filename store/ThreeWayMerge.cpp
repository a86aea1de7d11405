/*
 * Merges two changed versions of a list of keys, ours and theirs, by way of the base both came
 * from. joinSequences drives it: joinOrder lines the three lists up so that an element moved on
 * one side is not taken for a deletion and an addition, mergeThreeWay cuts them into hunks,
 * mergedSequence copies or weaves each hunk, and beyondJoinedCounts marks the surplus copies to
 * drop. The matching underneath is matchOf's longest common subsequence. Elements travel between
 * the steps as indexes, which joinSequences finally turns back into indexes of the caller's lists.
 */
#include "store/ThreeWayMerge.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace dodurada {

namespace {

// The largest size_t, which no index reaches, so comparing it with a real index is simply false.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// For each element of `a`, the element of `b` it is matched to by a longest
// common subsequence, or kNone. A day holds a few notes: the quadratic table
// costs nothing beside reading them.
std::vector<std::size_t> matchOf(std::span<const std::string> a, std::span<const std::string> b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  // Trim what both start and end with: most days differ by a note or two.
  std::size_t head = 0;
  while (head < n && head < m && a[head] == b[head]) ++head;
  // Bounded by what the head left, so that no element is matched twice: {x} against {x, x} gives a
  // head of 1 and no tail.
  std::size_t tail = 0;
  while (tail < n - head && tail < m - head && a[n - 1 - tail] == b[m - 1 - tail]) ++tail;
  std::vector<std::size_t> match(n, kNone);
  for (std::size_t i = 0; i < head; ++i) match[i] = i;
  for (std::size_t i = 0; i < tail; ++i) match[n - 1 - i] = m - 1 - i;
  const std::size_t rows = n - head - tail;
  const std::size_t cols = m - head - tail;
  if (rows == 0 || cols == 0) return match;
  // lengths[i][j]: the longest common subsequence of a[i…] and b[j…].
  std::vector<std::size_t> lengths((rows + 1) * (cols + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> std::size_t& {
    return lengths[i * (cols + 1) + j];
  };
  // Filled from the ends backward, as each cell needs the ones after it; the spare last row and
  // column stay 0 and stand for an empty rest.
  for (std::size_t i = rows; i-- > 0;) {
    for (std::size_t j = cols; j-- > 0;) {
      at(i, j) =
          a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
  // Walking from the front gives matches that rise in both lists, which mergeThreeWay and
  // sideAlong rely on. On a tie the element of `a` is passed over: {x, y} against {y, x} matches y
  // to 0 and leaves x without a match.
  for (std::size_t i = 0, j = 0; i < rows && j < cols;) {
    if (a[head + i] == b[head + j]) {
      match[head + i] = head + j;
      ++i;
      ++j;
    } else if (at(i + 1, j) >= at(i, j + 1)) {
      ++i;
    } else {
      ++j;
    }
  }
  return match;
}

// The sizes are compared first because std::equal reads as many elements of `b` as `x` holds,
// whatever the length of `y`.
bool sameStretch(std::span<const std::string> a, Stretch x, std::span<const std::string> b,
                 Stretch y) {
  return x.size() == y.size() && std::equal(a.begin() + static_cast<std::ptrdiff_t>(x.begin),
                                            a.begin() + static_cast<std::ptrdiff_t>(x.end),
                                            b.begin() + static_cast<std::ptrdiff_t>(y.begin));
}

// Both sides' changes to one stretch, woven: a base element one side removed
// stays removed; what both sides put there is kept once, ours' own first
// between two elements both hold. Where both sides removed one base element,
// their own new elements are the conflict, kept after ours.
void weave(const MergeHunk& hunk, std::span<const std::string> base,
           std::span<const std::string> ours, std::span<const std::string> theirs,
           std::vector<MergedElement>& merged) {
  const auto slice = [](std::span<const std::string> all, Stretch stretch) {
    return all.subspan(stretch.begin, stretch.size());
  };
  // Matched again inside the hunk, so these indexes count from the start of each stretch, while
  // `o` and `t` below index the whole lists.
  const std::vector<std::size_t> toOurs = matchOf(slice(base, hunk.base), slice(ours, hunk.ours));
  const std::vector<std::size_t> toTheirs =
      matchOf(slice(base, hunk.base), slice(theirs, hunk.theirs));
  bool removedByBoth = false;
  // For each side's element: kept from the base, or new.
  std::vector<bool> oursKept(hunk.ours.size(), true);
  std::vector<bool> theirsKept(hunk.theirs.size(), true);
  std::vector<bool> oursFromBase(hunk.ours.size(), false);
  std::vector<bool> theirsFromBase(hunk.theirs.size(), false);
  for (std::size_t j = 0; j < toOurs.size(); ++j) {
    if (toOurs[j] != kNone) oursFromBase[toOurs[j]] = true;
    if (toTheirs[j] != kNone) theirsFromBase[toTheirs[j]] = true;
    // An element of the base that one side deleted is dropped from the side that still holds it.
    // With base {a, b}, ours {b} and theirs {a, c}, both a and b go, and c is left alone, without
    // a conflict.
    if (toOurs[j] != kNone && toTheirs[j] == kNone) oursKept[toOurs[j]] = false;
    if (toTheirs[j] != kNone && toOurs[j] == kNone) theirsKept[toTheirs[j]] = false;
    removedByBoth = removedByBoth || (toOurs[j] == kNone && toTheirs[j] == kNone);
  }
  const auto kept = [](Stretch stretch, const std::vector<bool>& keep) {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < keep.size(); ++i) {
      if (keep[i]) indexes.push_back(stretch.begin + i);
    }
    return indexes;
  };
  const std::vector<std::size_t> o = kept(hunk.ours, oursKept);
  const std::vector<std::size_t> t = kept(hunk.theirs, theirsKept);
  std::vector<std::string> oKeys;
  std::vector<std::string> tKeys;
  for (const std::size_t i : o) oKeys.push_back(ours[i]);
  for (const std::size_t i : t) tKeys.push_back(theirs[i]);
  // An Added hunk has no base element that both could have removed, so different additions are
  // kept side by side unmarked.
  const bool conflict = hunk.kind == MergeHunk::Kind::Conflict && removedByBoth;
  const auto theirsElement = [&](std::size_t k) {
    const bool own = !theirsFromBase[t[k] - hunk.theirs.begin];
    merged.push_back({false, t[k], conflict && own});
  };
  // Elements both sides hold are paired, to be given once, from ours. With base {a}, ours {x} and
  // theirs {y}, nothing is shared: x comes first, then y, marked as a conflict because both sides
  // removed a.
  const std::vector<std::size_t> shared = matchOf(oKeys, tKeys);
  std::size_t next = 0;
  for (std::size_t i = 0; i < shared.size(); ++i) {
    if (shared[i] != kNone) {
      // Theirs' elements that stand before the shared one go in just ahead of it, after those of
      // ours already given.
      for (; next < shared[i]; ++next) theirsElement(next);
      ++next;
    }
    merged.push_back({true, o[i], false});
  }
  for (; next < t.size(); ++next) theirsElement(next);
}

}  // namespace

std::vector<MergeHunk> mergeThreeWay(std::span<const std::string> base,
                                     std::span<const std::string> ours,
                                     std::span<const std::string> theirs) {
  // Base {a, b, c}, ours {a, x, c} and theirs {a, b, c, d} give four hunks: a Unchanged, b to x as
  // Ours, c Unchanged, d as Theirs. The hunks cover all three lists in order, without gaps.
  const std::vector<std::size_t> toOurs = matchOf(base, ours);
  const std::vector<std::size_t> toTheirs = matchOf(base, theirs);
  std::vector<MergeHunk> hunks;
  std::size_t b = 0;
  std::size_t o = 0;
  std::size_t t = 0;
  // Each turn moves at least one of the three positions: without a run, the next element both
  // kept, or the end of the lists, lies further on in at least one of them.
  while (b < base.size() || o < ours.size() || t < theirs.size()) {
    // A run kept in place on both sides.
    std::size_t run = 0;
    while (b + run < base.size() && toOurs[b + run] == o + run && toTheirs[b + run] == t + run) {
      ++run;
    }
    if (run > 0) {
      hunks.push_back({MergeHunk::Kind::Unchanged, {b, b + run}, {o, o + run}, {t, t + run}});
      b += run;
      o += run;
      t += run;
      continue;
    }
    // Up to the next element of the base both sides kept.
    std::size_t next = b;
    while (next < base.size() && (toOurs[next] == kNone || toTheirs[next] == kNone)) ++next;
    // Matches only rise, so these ends cannot fall before `o` and `t`.
    const std::size_t oursEnd = next < base.size() ? toOurs[next] : ours.size();
    const std::size_t theirsEnd = next < base.size() ? toTheirs[next] : theirs.size();
    MergeHunk hunk{MergeHunk::Kind::Conflict, {b, next}, {o, oursEnd}, {t, theirsEnd}};
    // The order of the tests matters. An addition on one side alone also has an empty base
    // stretch; it is caught here or by the next test, which leaves Added for sides that put
    // different things in the same gap.
    if (sameStretch(base, hunk.base, ours, hunk.ours)) {
      hunk.kind = MergeHunk::Kind::Theirs;
    } else if (sameStretch(base, hunk.base, theirs, hunk.theirs)) {
      hunk.kind = MergeHunk::Kind::Ours;
    } else if (sameStretch(ours, hunk.ours, theirs, hunk.theirs)) {
      hunk.kind = MergeHunk::Kind::Both;
    } else if (hunk.base.size() == 0) {
      hunk.kind = MergeHunk::Kind::Added;
    }
    hunks.push_back(hunk);
    b = next;
    o = oursEnd;
    t = theirsEnd;
  }
  return hunks;
}

std::vector<MergedElement> mergedSequence(std::span<const MergeHunk> hunks,
                                          std::span<const std::string> base,
                                          std::span<const std::string> ours,
                                          std::span<const std::string> theirs) {
  std::vector<MergedElement> merged;
  const auto take = [&](bool fromOurs, Stretch stretch) {
    for (std::size_t i = stretch.begin; i < stretch.end; ++i)
      merged.push_back({fromOurs, i, false});
  };
  for (const MergeHunk& hunk : hunks) {
    switch (hunk.kind) {
      case MergeHunk::Kind::Unchanged:
      case MergeHunk::Kind::Ours:
      case MergeHunk::Kind::Both:
        // In Unchanged and Both hunks the two sides are equal key for key, so ours stands for
        // both.
        take(true, hunk.ours);
        break;
      case MergeHunk::Kind::Theirs:
        take(false, hunk.theirs);
        break;
      case MergeHunk::Kind::Added:
      case MergeHunk::Kind::Conflict:
        weave(hunk, base, ours, theirs, merged);
        break;
    }
  }
  return merged;
}

namespace {

// For each base element, its element of `side`: the longest common
// subsequence's, then, of what is left, an element of the same key (a move).
std::vector<std::size_t> matchWithMoves(std::span<const std::string> base,
                                        std::span<const std::string> side, const Movable& movable,
                                        bool& moved) {
  std::vector<std::size_t> match = matchOf(base, side);
  std::vector<bool> taken(side.size(), false);
  for (const std::size_t j : match) {
    if (j != kNone) taken[j] = true;
  }
  moved = false;
  for (std::size_t i = 0; i < base.size(); ++i) {
    // Takes the first free element with an equal key, so the matches need no longer rise. With
    // base {a, b} and side {b, a}, the subsequence matches b to 0, then a is found at 1 and
    // `moved` is set. Keys that `movable` refuses stay deleted on one side and new on the other.
    if (match[i] != kNone || !movable(base[i])) continue;
    for (std::size_t j = 0; j < side.size(); ++j) {
      if (!taken[j] && side[j] == base[i]) {
        match[i] = j;
        taken[j] = true;
        moved = true;
        break;
      }
    }
  }
  return match;
}

std::vector<std::size_t> identity(std::size_t size) {
  std::vector<std::size_t> order(size);
  for (std::size_t i = 0; i < size; ++i) order[i] = i;
  return order;
}

// The base in the order of the side that moved its elements: those it kept
// in its order, each one it deleted after the base element before it.
std::vector<std::size_t> baseInOrderOf(const std::vector<std::size_t>& match,
                                       std::size_t sideSize) {
  // With base {a, b, c} and side {c, a}, the match is {1, kNone, 0}: the kept elements give {2,
  // 0}, then the deleted b goes in after a, for {2, 0, 1}. Each base index comes out exactly once.
  std::vector<std::size_t> bySide(sideSize, kNone);
  for (std::size_t i = 0; i < match.size(); ++i) {
    if (match[i] != kNone) bySide[match[i]] = i;
  }
  std::vector<std::size_t> order;
  for (const std::size_t i : bySide) {
    if (i != kNone) order.push_back(i);
  }
  std::size_t front = 0;
  for (std::size_t i = 0; i < match.size(); ++i) {
    if (match[i] != kNone) continue;
    if (i == 0) {
      order.insert(order.begin() + static_cast<std::ptrdiff_t>(front++), i);
      continue;
    }
    // Going up through the base, the element before is already in the order, either kept or just
    // inserted, so this search finds it.
    const auto before = std::ranges::find(order, i - 1);
    order.insert(before + 1, i);
  }
  return order;
}

// A side that moved nothing, in the order `base` gives its base elements:
// each new element follows the base element it replaced (the first the side
// deleted between its neighbours), else the one before it.
std::vector<std::size_t> sideAlong(const std::vector<std::size_t>& baseOrder,
                                   const std::vector<std::size_t>& match, std::size_t sideSize) {
  // One slot past the last base index, for new elements with no kept or deleted base element
  // before them to follow.
  const std::size_t start = match.size();  // attached before every base element
  std::vector<std::vector<std::size_t>> attached(match.size() + 1);
  std::vector<std::size_t> bySide(sideSize, kNone);
  for (std::size_t i = 0; i < match.size(); ++i) {
    if (match[i] != kNone) bySide[match[i]] = i;
  }
  std::size_t previous = kNone;  // the last base element the side kept
  std::size_t j = 0;
  while (j < sideSize) {
    if (bySide[j] != kNone) {
      previous = bySide[j++];
      continue;
    }
    std::size_t runEnd = j;
    while (runEnd < sideSize && bySide[runEnd] == kNone) ++runEnd;
    const std::size_t next = runEnd < sideSize ? bySide[runEnd] : match.size();
    std::size_t owner = previous == kNone ? start : previous;
    // Looks for the replaced element between the kept neighbours of the run. With base {a, b, c}
    // and side {a, x, c}, x belongs to the deleted b, so in the base order {c, a, b} the side
    // reads c, a, x: x goes where b went.
    for (std::size_t i = previous == kNone ? 0 : previous + 1; i < next; ++i) {
      if (match[i] == kNone) {
        owner = i;
        break;
      }
    }
    for (; j < runEnd; ++j) attached[owner].push_back(j);
  }
  std::vector<std::size_t> order = attached[start];
  // Each base element brings its own match, then the new elements attached to it, so every element
  // of the side comes out once.
  for (const std::size_t i : baseOrder) {
    if (match[i] != kNone) order.push_back(match[i]);
    order.insert(order.end(), attached[i].begin(), attached[i].end());
  }
  return order;
}

template <typename T>
std::vector<T> inOrder(std::span<const T> all, const std::vector<std::size_t>& order) {
  std::vector<T> out;
  out.reserve(order.size());
  for (const std::size_t i : order) out.push_back(all[i]);
  return out;
}

}  // namespace

JoinOrder joinOrder(std::span<const std::string> base, std::span<const std::string> ours,
                    std::span<const std::string> theirs, const Movable& movable) {
  bool oursMoved = false;
  bool theirsMoved = false;
  const std::vector<std::size_t> toOurs = matchWithMoves(base, ours, movable, oursMoved);
  const std::vector<std::size_t> toTheirs = matchWithMoves(base, theirs, movable, theirsMoved);
  JoinOrder order{identity(base.size()), identity(ours.size()), identity(theirs.size())};
  // Ours leads when both sides moved something: the base takes ours' order and theirs keeps its
  // own. When only one side moved, the other is put along the new base order.
  if (oursMoved) {
    order.base = baseInOrderOf(toOurs, ours.size());
    if (!theirsMoved) order.theirs = sideAlong(order.base, toTheirs, theirs.size());
  } else if (theirsMoved) {
    order.base = baseInOrderOf(toTheirs, theirs.size());
    order.ours = sideAlong(order.base, toOurs, ours.size());
  }
  return order;
}

std::map<std::string, int> joinedCounts(std::span<const std::string> base,
                                        std::span<const std::string> ours,
                                        std::span<const std::string> theirs) {
  std::map<std::string, std::array<int, 3>> counts;
  // A key seen for the first time gets an array of zeros, so a key that a list lacks counts 0
  // there.
  for (const std::string& key : base) ++counts[key][0];
  for (const std::string& key : ours) ++counts[key][1];
  for (const std::string& key : theirs) ++counts[key][2];
  std::map<std::string, int> joined;
  for (const auto& [key, count] : counts) {
    const int fromOurs = count[1] - count[0];
    const int fromTheirs = count[2] - count[0];
    // Changes in opposite directions add up: base 1, ours 2, theirs 0 gives 1. Changes in the same
    // direction are taken as one change, the larger: base 1, ours 2, theirs 2 gives 2, not 3, and
    // base 2, ours 1, theirs 1 gives 1, not 0.
    int change = fromOurs + fromTheirs;
    if (fromOurs > 0 && fromTheirs > 0) change = std::max(fromOurs, fromTheirs);
    if (fromOurs < 0 && fromTheirs < 0) change = std::min(fromOurs, fromTheirs);
    joined[key] = std::max(0, count[0] + change);
  }
  return joined;
}

std::vector<bool> beyondJoinedCounts(std::span<const MergedElement> merged,
                                     std::span<const std::string> base,
                                     std::span<const std::string> ours,
                                     std::span<const std::string> theirs, const Movable& movable) {
  std::map<std::string, int> left = joinedCounts(base, ours, theirs);
  std::vector<bool> beyond(merged.size(), false);
  const auto keyOf = [&](const MergedElement& element) -> const std::string& {
    return element.fromOurs ? ours[element.index] : theirs[element.index];
  };
  // Theirs is judged first, so ours loses a copy only if there are still too many. With a joined
  // count of 1 and one copy from each side, theirs finds 0 places left and is marked; ours then
  // finds 1 and stays.
  for (const bool fromOurs : {false, true}) {
    std::map<std::string, int> held = left;
    for (std::size_t i = 0; i < merged.size(); ++i) {
      const MergedElement& element = merged[i];
      // The other side's copies that still stand use up their places before this side's are
      // counted.
      if (!beyond[i] && element.fromOurs != fromOurs) {
        --held[keyOf(element)];
      }
    }
    // Going backward keeps the last copies and marks the earlier ones: two copies from ours with
    // one place left lose the first.
    for (std::size_t i = merged.size(); i-- > 0;) {
      const MergedElement& element = merged[i];
      if (element.fromOurs != fromOurs || !movable(keyOf(element))) continue;
      int& count = held[keyOf(element)];
      if (count <= 0) {
        beyond[i] = true;
      } else {
        --count;
      }
    }
  }
  return beyond;
}

// Base {a, b}, ours {b, a} and theirs {a, b, c}, with all keys movable: ours moved, so the base is
// read as b, a and theirs as b, c, a, since c follows b. The merge gives b, c, a: ours' move and
// theirs' addition both hold.
std::vector<MergedElement> joinSequences(std::span<const std::string> base,
                                         std::span<const std::string> ours,
                                         std::span<const std::string> theirs,
                                         const Movable& movable) {
  const JoinOrder order = joinOrder(base, ours, theirs, movable);
  const std::vector<std::string> b = inOrder(base, order.base);
  const std::vector<std::string> o = inOrder(ours, order.ours);
  const std::vector<std::string> t = inOrder(theirs, order.theirs);
  // The merge runs on the reordered copies, so its indexes, and those beyondJoinedCounts reads,
  // belong to `b`, `o` and `t` until the loop below converts them.
  std::vector<MergedElement> merged = mergedSequence(mergeThreeWay(b, o, t), b, o, t);
  const std::vector<bool> beyond = beyondJoinedCounts(merged, b, o, t, movable);
  std::vector<MergedElement> joined;
  for (std::size_t i = 0; i < merged.size(); ++i) {
    if (beyond[i]) continue;
    MergedElement element = merged[i];
    // Back to the caller's own list: in the example above, c is element 1 of the reordered theirs,
    // and order.theirs {1, 2, 0} gives 2. The conflict mark is carried over as it was.
    element.index = element.fromOurs ? order.ours[element.index] : order.theirs[element.index];
    joined.push_back(element);
  }
  return joined;
}

}  // namespace dodurada
