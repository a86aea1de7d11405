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
  return file.read(kMaxMonthFileBytes + 1);
}

}  // namespace

MonthFileLineage::MonthFileLineage(const QString& monthFile) {
  add(readAll(monthFile));
  for (const QString& copy : conflictCopies(monthFile)) add(readAll(copy));
  for (const KeptVersion& version : keptVersions(monthFile)) add(readAll(version.path));
}

void MonthFileLineage::add(const QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  versions_.emplace(monthFileFingerprint(bytes), bytes);
}

QByteArray MonthFileLineage::version(const QByteArray& fingerprint) const {
  const auto known = versions_.find(fingerprint);
  return known != versions_.end() ? known->second : QByteArray();
}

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
    const QByteArray& content = fingerprint == own         ? bytes
                                : known != versions_.end() ? known->second
                                                           : QByteArray();
    for (const QByteArray& parent : rtf::parentsOf(content)) {
      if (seen.insert(parent).second) queue.emplace_back(parent, distance + 1);
    }
  }
  return found;
}

std::optional<QByteArray> MonthFileLineage::commonVersion(const QByteArray& a,
                                                          const QByteArray& b) const {
  if (a.isEmpty() || b.isEmpty()) return std::nullopt;
  std::map<QByteArray, int> ofA;
  for (const auto& [fingerprint, distance] : ancestors(a)) ofA.emplace(fingerprint, distance);
  const QByteArray ownA = monthFileFingerprint(a);
  const QByteArray ownB = monthFileFingerprint(b);
  std::optional<QByteArray> best;
  int bestDistance = 0;
  for (const auto& [fingerprint, distance] : ancestors(b)) {
    const auto inA = ofA.find(fingerprint);
    if (inA == ofA.end()) continue;
    const QByteArray* content = nullptr;
    const auto known = versions_.find(fingerprint);
    if (fingerprint == ownA) {
      content = &a;
    } else if (fingerprint == ownB) {
      content = &b;
    } else if (known != versions_.end()) {
      content = &known->second;
    }
    if (content == nullptr) continue;
    if (!best || distance + inA->second < bestDistance) {
      best = *content;
      bestDistance = distance + inA->second;
    }
  }
  return best;
}

}  // namespace dodurada
