#pragma once
// The parents of an RTF file this program wrote: fingerprints of the files
// it came from, in a destination word processors skip
// ("{\*\doduradaparents 3fa1… 9b0c…}") right after the document's opening.
// A word processor that saves the file drops it, and the file then has no
// known parent.

#include <QByteArray>
#include <utility>
#include <vector>

namespace dodurada::rtf {

// `rtf` with its parents named, and the versions before them (`earlier`,
// nearest first: "{\*\doduradaearlier …}" after the parents' group), so
// that the line of versions holds when old versions are no longer kept; an
// RTF document that names parents already has them replaced. Bytes that do
// not open as RTF come back as they are.
QByteArray withParents(const QByteArray& rtf, const std::vector<QByteArray>& parents,
                       const std::vector<QByteArray>& earlier = {});

// The parents `rtf` names, in the order written; none when it names none.
std::vector<QByteArray> parentsOf(const QByteArray& rtf);
// The versions before its parents `rtf` names, nearest first.
std::vector<QByteArray> earlierOf(const QByteArray& rtf);

// `rtf` without the destinations that name its parents and earlier versions.
QByteArray withoutParents(const QByteArray& rtf);

// The program's own destinations near the document's opening, words without
// braces in a group ("{\*\doduradaparents …}"): where the group `opening`
// starts, within the first `searched` bytes, and ends (one past its '}');
// -1, -1 when there is none.
std::pair<qsizetype, qsizetype> programGroupIn(const QByteArray& rtf, const QByteArray& opening,
                                               qsizetype searched);
// `rtf` with `group` right after the document's opening ("{\rtf1 "); bytes
// that do not open as RTF come back as they are.
QByteArray withGroupAtOpening(const QByteArray& rtf, const QByteArray& group);

}  // namespace dodurada::rtf
