#include "store/ThreeWayMerge.hpp"

#include <algorithm>

namespace dodurada {

namespace {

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
  for (std::size_t i = rows; i-- > 0;) {
    for (std::size_t j = cols; j-- > 0;) {
      at(i, j) =
          a[head + i] == b[head + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }
  }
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

bool sameStretch(std::span<const std::string> a, Stretch x, std::span<const std::string> b,
                 Stretch y) {
  return x.size() == y.size() && std::equal(a.begin() + static_cast<std::ptrdiff_t>(x.begin),
                                            a.begin() + static_cast<std::ptrdiff_t>(x.end),
                                            b.begin() + static_cast<std::ptrdiff_t>(y.begin));
}

}  // namespace

std::vector<MergeHunk> mergeThreeWay(std::span<const std::string> base,
                                     std::span<const std::string> ours,
                                     std::span<const std::string> theirs) {
  const std::vector<std::size_t> toOurs = matchOf(base, ours);
  const std::vector<std::size_t> toTheirs = matchOf(base, theirs);
  std::vector<MergeHunk> hunks;
  std::size_t b = 0;
  std::size_t o = 0;
  std::size_t t = 0;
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
    const std::size_t oursEnd = next < base.size() ? toOurs[next] : ours.size();
    const std::size_t theirsEnd = next < base.size() ? toTheirs[next] : theirs.size();
    MergeHunk hunk{MergeHunk::Kind::Conflict, {b, next}, {o, oursEnd}, {t, theirsEnd}};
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
                                          std::span<const std::string> ours,
                                          std::span<const std::string> theirs) {
  std::vector<MergedElement> merged;
  const auto take = [&](bool fromOurs, Stretch stretch, bool conflict) {
    for (std::size_t i = stretch.begin; i < stretch.end; ++i) {
      merged.push_back({fromOurs, i, conflict});
    }
  };
  for (const MergeHunk& hunk : hunks) {
    switch (hunk.kind) {
      case MergeHunk::Kind::Unchanged:
      case MergeHunk::Kind::Ours:
      case MergeHunk::Kind::Both:
        take(true, hunk.ours, false);
        break;
      case MergeHunk::Kind::Theirs:
        take(false, hunk.theirs, false);
        break;
      case MergeHunk::Kind::Added:
      case MergeHunk::Kind::Conflict: {
        // Both stretches woven together, what they share once: each side's
        // own elements between two shared ones, ours first.
        const bool conflict = hunk.kind == MergeHunk::Kind::Conflict;
        const std::vector<std::size_t> shared =
            matchOf(ours.subspan(hunk.ours.begin, hunk.ours.size()),
                    theirs.subspan(hunk.theirs.begin, hunk.theirs.size()));
        std::size_t next = 0;
        for (std::size_t i = 0; i < shared.size(); ++i) {
          if (shared[i] != kNone) {
            for (; next < shared[i]; ++next)
              merged.push_back({false, hunk.theirs.begin + next, conflict});
            ++next;
          }
          merged.push_back({true, hunk.ours.begin + i, false});
        }
        for (; next < hunk.theirs.size(); ++next) {
          merged.push_back({false, hunk.theirs.begin + next, conflict});
        }
        break;
      }
    }
  }
  return merged;
}

}  // namespace dodurada
