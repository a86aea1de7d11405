/*
 * Fingerprints are stored as hexadecimal words inside two groups near the RTF opening, and are
 * found again by a plain byte search, not by the RTF reader. Writing first strips the groups it
 * finds and then inserts the new ones as one block, parents before earlier versions. Reading looks
 * for a group's opening within a bounded prefix and decodes the words up to its '}'. No state is
 * kept between calls.
 */
#include "rtf/ParentLink.hpp"

#include <QList>
#include <cctype>
#include <utility>

namespace dodurada::rtf {

namespace {

const QByteArray kOpening = "{\\rtf1";
const QByteArray kGroup = "{\\*\\doduradaparents";
const QByteArray kEarlierGroup = "{\\*\\doduradaearlier";
// The groups stand near the start: the opening, perhaps a recovery's group,
// the parents, then the earlier versions.
constexpr qsizetype kSearched = 1024;
// This group stands after the parents' group, whose length pushes it further into the file.
constexpr qsizetype kEarlierSearched = 16384;

std::vector<QByteArray> fingerprintsIn(const QByteArray& rtf, const QByteArray& opening,
                                       qsizetype searched) {
  const auto [start, end] = programGroupIn(rtf, opening, searched);
  std::vector<QByteArray> found;
  if (start < 0) return found;
  // `end` is one past the '}', so the slice holds just the words: with the 19 bytes of kGroup at 7
  // and `end` at 48 it is 48 - 1 - 7 - 19 = 21 bytes, a space and 20 digits.
  for (const QByteArray& word :
       rtf.mid(start + opening.size(), end - 1 - start - opening.size()).split(' ')) {
    const QByteArray fingerprint = QByteArray::fromHex(word);
    // The space before the first word makes split() yield an empty piece, which is dropped here.
    if (!fingerprint.isEmpty()) found.push_back(fingerprint);
  }
  return found;
}

}  // namespace

std::pair<qsizetype, qsizetype> programGroupIn(const QByteArray& rtf, const QByteArray& opening,
                                               qsizetype searched) {
  // The whole opening must lie within `searched` bytes; the '}' may come later.
  const qsizetype start = rtf.left(searched).indexOf(opening);
  if (start < 0) return {-1, -1};
  const qsizetype end = rtf.indexOf('}', start);
  if (end < 0) return {-1, -1};
  return {start, end + 1};
}

QByteArray withGroupAtOpening(const QByteArray& rtf, const QByteArray& group) {
  if (!rtf.startsWith(kOpening)) return rtf;
  QByteArray out = rtf;
  qsizetype at = kOpening.size();
  // After the version number and the space that may end the word.
  while (at < out.size() && std::isdigit(static_cast<unsigned char>(out[at]))) ++at;
  if (at < out.size() && out[at] == ' ') ++at;
  return out.insert(at, group);
}

QByteArray withoutParents(const QByteArray& rtf) {
  QByteArray out = rtf;
  // Each search runs on what the removal before it left, so its offsets fit `out`.
  for (const auto& [opening, searched] :
       {std::pair{kEarlierGroup, kEarlierSearched}, std::pair{kGroup, kSearched}}) {
    const auto [start, end] = programGroupIn(out, opening, searched);
    if (start >= 0) out.remove(start, end - start);
  }
  return out;
}

QByteArray withParents(const QByteArray& rtf, const std::vector<QByteArray>& parents,
                       const std::vector<QByteArray>& earlier) {
  QByteArray out = withoutParents(rtf);
  // Without parents, `earlier` is not written either.
  if (parents.empty()) return out;
  QByteArray group = kGroup;
  for (const QByteArray& parent : parents) group += ' ' + parent.toHex();
  group += '}';
  if (!earlier.empty()) {
    group += kEarlierGroup;
    for (const QByteArray& version : earlier) group += ' ' + version.toHex();
    group += '}';
  }
  return withGroupAtOpening(out, group);
}

std::vector<QByteArray> parentsOf(const QByteArray& rtf) {
  return fingerprintsIn(rtf, kGroup, kSearched);
}

std::vector<QByteArray> earlierOf(const QByteArray& rtf) {
  return fingerprintsIn(rtf, kEarlierGroup, kEarlierSearched);
}

}  // namespace dodurada::rtf
