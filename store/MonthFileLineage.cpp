/*
 * Finds the version from which two states of a month file both came. The constructor gathers the
 * bytes of the file, its conflict copies and its kept versions, keyed by fingerprint; bytes known
 * from elsewhere must be added before the search. A breadth-first walk follows the links written
 * in the versions themselves, and the search compares the walks of both sides.
 */
#include "store/MonthFileLineage.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <deque>
#include <set>

#include "rtf/ParentLink.hpp"
#include "store/ConflictCopies.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileLimits.hpp"
#include "store/MonthFileVersions.hpp"

namespace dodurada {

namespace {

QByteArray readAll(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return {};
  if (file.size() > kMaxMonthFileBytes) return {};
  // The read stays bounded even if the file grows after the size check.
  return file.read(kMaxMonthFileBytes + 1);
}

}  // namespace

MonthFileLineage::MonthFileLineage(const QString& monthFile) {
  add(readAll(monthFile));
  for (const QString& copy : conflictCopies(monthFile)) add(readAll(copy));
  for (const KeptVersion& version : keptVersions(monthFile)) add(readAll(version.path));
}

void MonthFileLineage::add(const QByteArray& bytes) {
  // Empty also stands for a file that could not be read or is too large, which thus takes no part.
  if (bytes.isEmpty()) return;
  versions_.emplace(monthFileFingerprint(bytes), bytes);
}

QByteArray MonthFileLineage::version(const QByteArray& fingerprint) const {
  const auto known = versions_.find(fingerprint);
  return known != versions_.end() ? known->second : QByteArray();
}

// Lists `bytes` itself at distance 0, then what it came from. The first path to reach a
// fingerprint sets its distance, and `seen` ends the walk even if links form a loop. A fingerprint
// without known bytes is still listed, but leads no further.
std::vector<std::pair<QByteArray, int>> MonthFileLineage::ancestors(const QByteArray& bytes) const {
  std::vector<std::pair<QByteArray, int>> found;
  std::set<QByteArray> seen;
  std::deque<std::pair<QByteArray, int>> queue;
  const QByteArray own = monthFileFingerprint(bytes);
  queue.emplace_back(own, 0);
  seen.insert(own);
  while (!queue.empty()) {
    const auto [fingerprint, distance] = queue.front();
    queue.pop_front();
    found.emplace_back(fingerprint, distance);
    const auto known = versions_.find(fingerprint);
    // The starting bytes need not be in versions_. One branch is a temporary, so the whole
    // expression is one, kept alive by the reference.
    const QByteArray& content = fingerprint == own         ? bytes
                                : known != versions_.end() ? known->second
                                                           : QByteArray();
    for (const QByteArray& parent : rtf::parentsOf(content)) {
      if (seen.insert(parent).second) queue.emplace_back(parent, distance + 1);
    }
    // The versions before the parents, named too: the line holds across
    // versions no longer kept.
    int further = distance + 2;
    for (const QByteArray& earlier : rtf::earlierOf(content)) {
      if (seen.insert(earlier).second) queue.emplace_back(earlier, further);
      // Counts entries already seen too, so each keeps the distance of its place: from distance 0,
      // three entries stand at 2, 3 and 4.
      ++further;
    }
  }
  return found;
}

// Either side may itself be the answer: when `b` names `a` as its parent, `a` is common with sum 0
// + 1, and its own ancestors are discarded as older.
std::optional<QByteArray> MonthFileLineage::commonVersion(const QByteArray& a,
                                                          const QByteArray& b) const {
  if (a.isEmpty() || b.isEmpty()) return std::nullopt;
  std::map<QByteArray, int> ofA;
  for (const auto& [fingerprint, distance] : ancestors(a)) ofA.emplace(fingerprint, distance);
  const QByteArray ownA = monthFileFingerprint(a);
  const QByteArray ownB = monthFileFingerprint(b);
  // The versions both came from whose bytes are known, with the sum of
  // their distances.
  struct Common {
    // Points into `a`, `b` or versions_, none of which changes during the search.
    const QByteArray* content;
    QByteArray fingerprint;
    int distance;
  };
  std::vector<Common> common;
  for (const auto& [fingerprint, distance] : ancestors(b)) {
    const auto inA = ofA.find(fingerprint);
    if (inA == ofA.end()) continue;
    const auto known = versions_.find(fingerprint);
    const QByteArray* content = fingerprint == ownA        ? &a
                                : fingerprint == ownB      ? &b
                                : known != versions_.end() ? &known->second
                                                           : nullptr;
    // Without its bytes a version cannot serve as a base, so an older one whose bytes are known
    // may be chosen.
    if (content != nullptr) common.push_back({content, fingerprint, distance + inA->second});
  }
  // The lowest: no other common version came from it. Nearness by distance
  // alone would take an older version reached by a shorter path, and
  // changes made after it would be taken for changes of one side.
  std::set<QByteArray> below;
  for (const Common& version : common) {
    for (const auto& [fingerprint, distance] : ancestors(*version.content)) {
      // Distance 0 is the version itself; were it included, every candidate would rule itself out.
      if (distance > 0) below.insert(fingerprint);
    }
  }
  const Common* best = nullptr;
  for (const Common& version : common) {
    if (below.contains(version.fingerprint)) continue;
    // Several can remain when neither came from the other; the smallest sum wins, and on a tie the
    // first met from `b`.
    if (best == nullptr || version.distance < best->distance) best = &version;
  }
  if (best == nullptr) return std::nullopt;
  return *best->content;
}

}  // namespace dodurada
