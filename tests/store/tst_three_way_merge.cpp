// Sequences joined by what changed since their common version: each letter
// of a row's strings is one element ("abc" is a, b, c); conflicting elements
// of their side are shown upper-case in the expected result.

#include <QtTest>
#include <algorithm>
#include <string>
#include <vector>

#include "store/ThreeWayMerge.hpp"

namespace dodurada {
namespace {

// Makes each letter an element of its own, so a row's string can be read as a list.
std::vector<std::string> elements(const QString& letters) {
  std::vector<std::string> out;
  for (const QChar letter : letters) out.push_back(QString(letter).toStdString());
  return out;
}

// The joined sequence as letters, their conflicting elements upper-case.
QString join(const QString& base, const QString& ours, const QString& theirs) {
  const std::vector<std::string> b = elements(base);
  const std::vector<std::string> o = elements(ours);
  const std::vector<std::string> t = elements(theirs);
  QString out;
  // This predicate accepts every element, so no row here depends on one being refused.
  const auto any = [](const std::string&) { return true; };
  // An index points into ours or theirs as fromOurs says, never into the base. Upper case marks a
  // conflict, which works only because the rows' own letters are lower case.
  for (const MergedElement& element : joinSequences(b, o, t, any)) {
    const QString letter =
        QString::fromStdString(element.fromOurs ? o[element.index] : t[element.index]);
    out += element.conflict ? letter.toUpper() : letter;
  }
  return out;
}

}  // namespace

// Three views of one merge: chosen rows with their expected result, laws that must hold for every
// combination of a set of short sequences, and the hunks beneath the joined sequence.
class ThreeWayMergeTest : public QObject {
  Q_OBJECT

 private slots:
  void joinsByChange_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QString>("joined");
    QTest::newRow("edited on their side") << "abc"
                                          << "abc"
                                          << "axc"
                                          << "axc";
    QTest::newRow("edited on our side") << "abc"
                                        << "ayc"
                                        << "abc"
                                        << "ayc";
    QTest::newRow("deleted on their side") << "abc"
                                           << "abc"
                                           << "ac"
                                           << "ac";
    QTest::newRow("deleted on our side, added on theirs") << "abc"
                                                          << "bc"
                                                          << "abcd"
                                                          << "bcd";
    QTest::newRow("added at both ends") << "b"
                                        << "ab"
                                        << "bc"
                                        << "abc";
    // Additions at one place do not conflict: both are kept, ours first, and neither is marked.
    QTest::newRow("added at one place on both sides") << "ab"
                                                      << "axb"
                                                      << "ayb"
                                                      << "axyb";
    QTest::newRow("the same edit on both sides") << "abc"
                                                 << "axc"
                                                 << "axc"
                                                 << "axc";
    QTest::newRow("the same deletion on both sides") << "abc"
                                                     << "ac"
                                                     << "ac"
                                                     << "ac";
    // Both sides replaced b, so both replacements are kept, ours first, and theirs carries the
    // mark: x, then Y.
    QTest::newRow("different edits of one element") << "abc"
                                                    << "axc"
                                                    << "ayc"
                                                    << "axYc";
    // An edit outlives a deletion. Nothing is marked, since only elements of their side can be and
    // they left none here.
    QTest::newRow("edited here, deleted there") << "abc"
                                                << "axc"
                                                << "ac"
                                                << "axc";
    // The mirror of the row above: their y outlives our deletion, and as it is their element it is
    // marked.
    QTest::newRow("deleted here, edited there") << "abc"
                                                << "ac"
                                                << "ayc"
                                                << "aYc";
    QTest::newRow("edits far apart") << "abcde"
                                     << "xbcde"
                                     << "abcdy"
                                     << "xbcdy";
    // Ours added x and z, theirs y and z. The shared z is kept once, after what each side added
    // before it.
    QTest::newRow("additions keep what both hold once") << "ab"
                                                        << "axzb"
                                                        << "ayzb"
                                                        << "axyzb";
    // Two places with different outcomes: a became x and y, a conflict, while c became z on both
    // sides, which is agreement and stays unmarked.
    QTest::newRow("conflict keeps what both hold once") << "abc"
                                                        << "xbz"
                                                        << "ybz"
                                                        << "xYbz";
    // Our replacement of a brings b and c along, and theirs adds the same two after a. They are
    // matched across the sides, so bc is not doubled.
    QTest::newRow("deleted and added here, added there") << "a"
                                                         << "xbc"
                                                         << "abc"
                                                         << "xbc";
    // Each deletion stands alone: ours drops b, theirs drops a, and nothing is left.
    QTest::newRow("a different deletion on each side") << "ab"
                                                       << "a"
                                                       << "b"
                                                       << "";
    // Their a is unchanged, so b is an addition and not an edit of a. It stays without a mark,
    // unlike the y of "deleted here, edited there".
    QTest::newRow("deleted here, added beside it there") << "a"
                                                         << ""
                                                         << "ab"
                                                         << "b";
    // Their x replaces all of abc, including the b that ours deleted, so it is marked. The a and c
    // that ours left alone go, as theirs removed them.
    QTest::newRow("one deleted here, all replaced there") << "abc"
                                                          << "ac"
                                                          << "x"
                                                          << "X";
    // One b of theirs pairs with ours; the second has no partner, so it is kept as a conflicting
    // element.
    QTest::newRow("an element twice is kept twice") << "a"
                                                    << "b"
                                                    << "bb"
                                                    << "bB";
    // With an empty base every element is an addition, so c and d are both kept and neither
    // conflicts.
    QTest::newRow("no base: both kept, the same once") << ""
                                                       << "abc"
                                                       << "abd"
                                                       << "abcd";
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "";
    // Only their side changed, so its order is taken whole, and a must not appear at both its old
    // and its new place.
    QTest::newRow("moved within") << "abc"
                                  << "abc"
                                  << "bca"
                                  << "bca";
    // A moved element is the same element, and repeated ones count as
    // many as there are.
    QTest::newRow("no base: the same two in another order") << ""
                                                            << "lp"
                                                            << "pl"
                                                            << "lp";
    // Both sides added x, but at different ends of n. It counts as one element and stands where
    // ours put it.
    QTest::newRow("the same added above and below") << "n"
                                                    << "xn"
                                                    << "nx"
                                                    << "xn";
    // A move is not an edit: the deletion of a wins over its move, whereas an edited element would
    // have stayed.
    QTest::newRow("moved here, deleted there") << "ab"
                                               << "ba"
                                               << "b"
                                               << "b";
    QTest::newRow("deleted here, moved there") << "ab"
                                               << "b"
                                               << "ba"
                                               << "b";
    // Move and edit are combined: ours puts a behind b, theirs turns a into x, so x stands behind
    // b.
    QTest::newRow("moved here, edited there") << "ab"
                                              << "ba"
                                              << "xb"
                                              << "bx";
    QTest::newRow("edited here, moved there") << "ab"
                                              << "xb"
                                              << "ba"
                                              << "bx";
    // Ours moved c to the front and theirs replaced it with x, so x goes to the front although
    // theirs has it at the end.
    QTest::newRow("moved here, the same edited there") << "abc"
                                                       << "cab"
                                                       << "abx"
                                                       << "xab";
    // Equal elements are counted, not merged into one: of two, ours deleted one, so one stays
    // beside their added b.
    QTest::newRow("one of two alike deleted") << "aa"
                                              << "a"
                                              << "aab"
                                              << "ab";
    QTest::newRow("a third alike added") << "aa"
                                         << "aaa"
                                         << "aa"
                                         << "aaa";
  }
  void joinsByChange() {
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    QFETCH(QString, joined);
    QCOMPARE(join(base, ours, theirs), joined);
  }

  // join(B, X, X) = X, join(B, B, S) = S, join(B, D, B) = D, and the result
  // joined again with either side is the result.
  void laws_data() {
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("ours");
    QTest::addColumn<QString>("theirs");
    // The set mixes edits, additions, deletions, new orders and repeated letters. Its 18 sequences
    // give 18 × 18 × 18 = 5832 rows, so one more sequence adds over a thousand.
    const QStringList sequences{"",    "a",   "ab",   "b",    "abc", "axc", "ayc", "ac",  "abcd",
                                "xbc", "cba", "axyc", "aabb", "ba",  "bca", "aba", "aab", "xa"};
    for (const QString& b : sequences) {
      for (const QString& o : sequences) {
        for (const QString& t : sequences) {
          QTest::addRow("%s|%s|%s", qPrintable(b), qPrintable(o), qPrintable(t)) << b << o << t;
        }
      }
    }
  }
  void laws() {
    QFETCH(QString, base);
    QFETCH(QString, ours);
    QFETCH(QString, theirs);
    // These three laws hold for every row, moves and repeats included. The results are compared
    // with their case, so a conflict mark where only one side changed, or both changed alike,
    // fails as well.
    QCOMPARE(join(base, ours, ours), ours);
    QCOMPARE(join(base, base, theirs), theirs);
    QCOMPARE(join(base, ours, base), ours);
    // Joined again: sure wherever neither side moved an element of the
    // base. A move makes the longest common part ambiguous, and joined
    // again, the result may be read as having moved something else.
    const auto inOrder = [&](const QString& side) {
      qsizetype from = 0;
      for (const QChar letter : side) {
        if (!base.contains(letter)) continue;
        from = base.indexOf(letter, from);
        if (from < 0) return false;
        ++from;
      }
      return true;
    };
    // Nor where one element stands twice: which copy is shared is then a
    // matter of choice.
    const auto repeats = [](QString letters) {
      std::ranges::sort(letters);
      return std::ranges::adjacent_find(letters) != letters.end();
    };
    if (!inOrder(ours) || !inOrder(theirs) || repeats(base) || repeats(ours) || repeats(theirs)) {
      // Such a row still passes on the three laws above; only the joining again is left out.
      return;
    }
    // The marks aside: the elements the join gave, joined again.
    const QString joined = join(base, ours, theirs).toLower();
    // The result already holds what each side changed, so joining it with either one must add,
    // drop or reorder nothing.
    QCOMPARE(join(base, joined, theirs).toLower(), joined);
    QCOMPARE(join(base, joined, ours).toLower(), joined);
  }

  // What each hunk says is what the join's summary counts.
  void hunks() {
    const std::vector<std::string> base = elements("abcd");
    const std::vector<std::string> ours = elements("axcd");
    const std::vector<std::string> theirs = elements("abcde");
    const std::vector<MergeHunk> hunks = mergeThreeWay(base, ours, theirs);
    // Ranges run from a first index up to, but not including, an end; the last of each three is
    // theirs, the only one that grows. Replacing b with x gives {1, 2}, and the untouched
    // neighbours c and d share one hunk, {2, 4}. The added e has the empty range {4, 4} on the
    // other two sides, which tells where it goes in, and {4, 5} on theirs.
    const std::vector<MergeHunk> expected{
        {MergeHunk::Kind::Unchanged, {0, 1}, {0, 1}, {0, 1}},
        {MergeHunk::Kind::Ours, {1, 2}, {1, 2}, {1, 2}},
        {MergeHunk::Kind::Unchanged, {2, 4}, {2, 4}, {2, 4}},
        {MergeHunk::Kind::Theirs, {4, 4}, {4, 4}, {4, 5}},
    };
    QCOMPARE(hunks, expected);
  }
};

}  // namespace dodurada

// Only strings and vectors are used here, so a core application is enough and the test needs no
// display.
QTEST_GUILESS_MAIN(dodurada::ThreeWayMergeTest)
#include "tst_three_way_merge.moc"
