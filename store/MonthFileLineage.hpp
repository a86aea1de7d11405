#pragma once
// Where a join's base comes from: the versions of one month file known on
// this computer (the month file, its conflict copies, the versions saves
// kept in "Anciennes versions", the sheet's origin), each found by its
// fingerprint, each naming the files it came from (rtf/ParentLink.hpp). The
// base of two versions is their lowest common ancestor among them. The
// folder of old versions travels with the month file through the sync tool,
// so the other computer's versions are there too.

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace dodurada {

class MonthFileLineage {
 public:
  // The versions of the month file at `monthFile` found beside it.
  explicit MonthFileLineage(const QString& monthFile);
  MonthFileLineage() = default;

  // A version known otherwise: the sheet's origin, a recovery's.
  void add(const QByteArray& bytes);
  // The bytes of a version known by its fingerprint; empty when unknown.
  QByteArray version(const QByteArray& fingerprint) const;

  // The bytes of the lowest version both `a` and `b` came from (either of
  // them, when one came from the other): one from which no other such
  // version came, the nearest of those; nothing when none is known. A
  // version no longer kept is still found as an ancestor through the earlier
  // versions each file names (rtf/ParentLink.hpp).
  std::optional<QByteArray> commonVersion(const QByteArray& a, const QByteArray& b) const;

 private:
  // Each version with its distance from `bytes`, itself at 0, in the order
  // found.
  std::vector<std::pair<QByteArray, int>> ancestors(const QByteArray& bytes) const;

  std::map<QByteArray, QByteArray> versions_;  // fingerprint → bytes
};

}  // namespace dodurada
