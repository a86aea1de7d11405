#include "rtf/ParentLink.hpp"

#include <QList>
#include <cctype>
#include <utility>

namespace dodurada::rtf {

namespace {

const QByteArray kOpening = "{\\rtf1";
const QByteArray kGroup = "{\\*\\doduradaparents";
// The group stands near the start: the opening, perhaps a recovery's group.
constexpr qsizetype kSearched = 1024;

std::pair<qsizetype, qsizetype> groupIn(const QByteArray& rtf) {
  return programGroupIn(rtf, kGroup, kSearched);
}

}  // namespace

std::pair<qsizetype, qsizetype> programGroupIn(const QByteArray& rtf, const QByteArray& opening,
                                               qsizetype searched) {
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
  const auto [start, end] = groupIn(rtf);
  if (start < 0) return rtf;
  QByteArray out = rtf;
  return out.remove(start, end - start);
}

QByteArray withParents(const QByteArray& rtf, const std::vector<QByteArray>& parents) {
  QByteArray out = withoutParents(rtf);
  if (parents.empty()) return out;
  QByteArray group = kGroup;
  for (const QByteArray& parent : parents) group += ' ' + parent.toHex();
  group += '}';
  return withGroupAtOpening(out, group);
}

std::vector<QByteArray> parentsOf(const QByteArray& rtf) {
  const auto [start, end] = groupIn(rtf);
  std::vector<QByteArray> parents;
  if (start < 0) return parents;
  for (const QByteArray& word :
       rtf.mid(start + kGroup.size(), end - 1 - start - kGroup.size()).split(' ')) {
    const QByteArray parent = QByteArray::fromHex(word);
    if (!parent.isEmpty()) parents.push_back(parent);
  }
  return parents;
}

}  // namespace dodurada::rtf
