// Where a join's base comes from: each file written names the files it came
// from, and the nearest version two files share is found among the month
// file, its conflict copies, the kept versions and the sheet's origin.

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <memory>

#include "SheetFixture.hpp"
#include "rtf/ParentLink.hpp"
#include "rtf/RtfReader.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileJoin.hpp"
#include "store/MonthFileLineage.hpp"
#include "store/MonthFileVersions.hpp"
#include "store/Recovery.hpp"
#include "store/SheetNotes.hpp"
#include "tests/TestFiles.hpp"

namespace dodurada {
namespace {

using test::kMay2024;

// The May sheet with `text` typed on the line of each day given.
std::unique_ptr<QTextDocument> maySheet(const std::map<int, QString>& typed) {
  auto document = std::make_unique<QTextDocument>();
  test::writeMaySheet(*document);
  for (const auto& [day, text] : typed) test::typeAfterDay(*document, day, QLatin1Char(' ') + text);
  return document;
}

// The day → text of each day line's note.
std::map<int, QString> typedOn(const QTextDocument& document) {
  std::map<int, QString> typed;
  for (const NotePiece& piece : readSheetNotes(document, kMay2024, test::kFrenchForm).pieces) {
    if (!piece.holdsNotes) continue;
    QTextCursor cursor(const_cast<QTextDocument*>(&document));
    cursor.setPosition(piece.start);
    cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
    typed[piece.day] = cursor.selectedText().trimmed().replace(QChar::ParagraphSeparator, '|');
  }
  return typed;
}

QByteArray written(const std::map<int, QString>& typed, std::vector<QByteArray> parents) {
  return rtf::withParents(rtf::writeRtf(*maySheet(typed)), parents);
}

}  // namespace

class MonthFileLineageTest : public QObject {
  Q_OBJECT

 private slots:
  void parentLinkIsSkippedByReaders() {
    const QByteArray plain = rtf::writeRtf(*maySheet({{2, QStringLiteral("Dentiste 14h")}}));
    const QByteArray a = monthFileFingerprint("a");
    const QByteArray b = monthFileFingerprint("b");
    const QByteArray linked = rtf::withParents(plain, {a, b});
    QVERIFY(linked != plain);
    QCOMPARE(rtf::parentsOf(linked), (std::vector<QByteArray>{a, b}));
    QCOMPARE(rtf::withoutParents(linked), plain);
    QCOMPARE(rtf::withParents(linked, {b}), rtf::withParents(plain, {b}));
    QVERIFY(rtf::parentsOf(plain).empty());
    QTextDocument fromPlain;
    QTextDocument fromLinked;
    QVERIFY(rtf::readRtf(plain, fromPlain));
    QVERIFY(rtf::readRtf(linked, fromLinked));
    QCOMPARE(fromLinked.toPlainText(), fromPlain.toPlainText());
    // Not RTF: left as it is.
    QCOMPARE(rtf::withParents("notes", {a}), QByteArray("notes"));
  }

  void saveNamesTheFilesItCameFrom() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
    const std::unique_ptr<QTextDocument> first = maySheet({{2, QStringLiteral("Dentiste 14h")}});
    const MonthFileSave one = saveMonthFile(*first, path);
    QVERIFY(rtf::parentsOf(test::readFile(path)).empty());
    QCOMPARE(one.written.bytes, test::readFile(path));
    // Saved again unchanged: the file stays as it is, link and all.
    const MonthFileSave same = saveMonthFile(*first, path, one.written);
    QCOMPARE(same.written, one.written);
    QVERIFY(keptVersions(path).empty());
    const std::unique_ptr<QTextDocument> second = maySheet({{2, QStringLiteral("Dentiste 15h")}});
    const MonthFileSave two = saveMonthFile(*second, path, one.written);
    QCOMPARE(rtf::parentsOf(test::readFile(path)),
             std::vector<QByteArray>{one.written.fingerprint});
    QCOMPARE(two.written.fingerprint, monthFileFingerprint(test::readFile(path)));
  }

  void findsTheNearestCommonVersion() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
    const QString old = dir.filePath(QStringLiteral("Anciennes versions/"));
    QVERIFY(QDir().mkpath(old));
    const QByteArray root = written({{2, QStringLiteral("Dentiste 14h")}}, {});
    const QByteArray p =
        written({{2, QStringLiteral("Dentiste 15h")}}, {monthFileFingerprint(root)});
    const QByteArray m = written({{2, QStringLiteral("Dentiste 16h")}}, {monthFileFingerprint(p)});
    const QByteArray f = written({{2, QStringLiteral("Dentiste 17h")}}, {monthFileFingerprint(m)});
    const QByteArray c1 = written({{3, QStringLiteral("Garage")}}, {monthFileFingerprint(p)});
    const QByteArray c2 = written({{4, QStringLiteral("Banque")}}, {monthFileFingerprint(p)});
    QVERIFY(test::writeFile(path, f));
    QVERIFY(test::writeFile(old + QStringLiteral("Dodurada_5_2024 2024-05-01 10.00.00.rtf"), root));
    QVERIFY(test::writeFile(old + QStringLiteral("Dodurada_5_2024 2024-05-02 10.00.00.rtf"), p));
    QVERIFY(test::writeFile(old + QStringLiteral("Dodurada_5_2024 2024-05-03 10.00.00.rtf"), m));
    QVERIFY(test::writeFile(dir.filePath(QStringLiteral("Dodurada_5_2024 (conflicted copy 1).rtf")),
                            c1));
    MonthFileLineage lineage(path);
    // The sheet's origin is the file's parent: the origin is the base.
    QCOMPARE(lineage.commonVersion(m, f), m);
    // The origin two saves back, found by its fingerprint among the versions.
    QCOMPARE(lineage.commonVersion(p, f), p);
    // Two copies both saved from a kept version.
    QCOMPARE(lineage.commonVersion(c1, c2), p);
    QCOMPARE(lineage.commonVersion(c2, f), p);
    // A file a word processor saved names no parent: no base.
    const QByteArray office = rtf::withoutParents(f);
    QCOMPARE(lineage.commonVersion(office, c1), std::nullopt);
    // An origin this computer alone knows.
    MonthFileLineage bare;
    QCOMPARE(bare.commonVersion(c1, c2), std::nullopt);
    bare.add(p);
    QCOMPARE(bare.commonVersion(c1, c2), p);
  }

  // Three computers: A deleted the bank and moved the appointment after the
  // version V1 that brought both; C went on from V1 too, and B joined C's
  // file with a copy of V0, before V1. V0 is nearer by the sum of the paths,
  // but V1 came from it: V1 is the base, so the bank stays deleted and the
  // appointment's move is no conflict.
  void findsTheLowestCommonVersion() {
    const QString dentist = QStringLiteral("Dentiste 15h");
    const QString bank = QStringLiteral("Banque");
    const QByteArray v0 = written({{2, QStringLiteral("Dentiste 14h")}}, {});
    const QByteArray v1 = written({{2, dentist}, {4, bank}}, {monthFileFingerprint(v0)});
    const QByteArray a = written({{2, QStringLiteral("Dentiste 16h")}}, {monthFileFingerprint(v1)});
    const QByteArray c1 = written({{2, dentist}, {4, bank}, {6, QStringLiteral("Garage")}},
                                  {monthFileFingerprint(v1)});
    const QByteArray c2 = written(
        {{2, dentist}, {4, bank}, {6, QStringLiteral("Garage")}, {8, QStringLiteral("Cinéma")}},
        {monthFileFingerprint(c1)});
    const QByteArray b = written({{2, dentist},
                                  {4, bank},
                                  {6, QStringLiteral("Garage")},
                                  {8, QStringLiteral("Cinéma")},
                                  {10, QStringLiteral("Piscine")}},
                                 {monthFileFingerprint(c2), monthFileFingerprint(v0)});
    MonthFileLineage lineage;
    for (const QByteArray& version : {v0, v1, c1, c2}) lineage.add(version);
    QCOMPARE(lineage.commonVersion(a, b), v1);
    QCOMPARE(lineage.commonVersion(b, a), v1);

    QTextDocument kept;
    QTextDocument base;
    QTextDocument other;
    QVERIFY(!decodeInto(a, kept) && !decodeInto(v1, base) && !decodeInto(b, other));
    const SheetJoinSummary summary =
        joinSheets(kept, &base, other, kMay2024, test::kFrenchForm, ChangesOf::Other);
    const std::map<int, QString> expected{{2, QStringLiteral("Dentiste 16h")},
                                          {6, QStringLiteral("Garage")},
                                          {8, QStringLiteral("Cinéma")},
                                          {10, QStringLiteral("Piscine")}};
    QCOMPARE(typedOn(kept), expected);
    QCOMPARE(summary.conflicts, 0);
  }

  // The other computer saves 22 times while this one shows the month: the
  // versions between are no longer kept (20 are), yet the file names the
  // sheet's origin among its earlier versions, and the rent deleted here
  // stays deleted.
  void lineageSurvivesVersionsNoLongerKept() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
    saveMonthFile(
        *maySheet({{2, QStringLiteral("Dentiste 14h")}, {24, QStringLiteral("Payer le loyer")}}),
        path);
    QTextDocument here;
    const MonthFileOrigin origin = loadMonthFile(path, here).origin;
    QTextDocument there;
    MonthFileOrigin thereOrigin = loadMonthFile(path, there).origin;
    for (int save = 1; save <= 22; ++save) {
      test::typeAfterDay(there, 5, QStringLiteral(" %1").arg(save));
      thereOrigin = saveMonthFile(there, path, thereOrigin, SaveGuard::OriginOnly).written;
    }
    QCOMPARE(QDir(dir.filePath(QStringLiteral("Anciennes versions"))).entryList(QDir::Files).size(),
             kKeptVersions);
    QTextCursor cursor = here.find(QStringLiteral("Payer le loyer"));
    cursor.removeSelectedText();
    SheetJoinSummary summary;
    QCOMPARE(saveJoinedMonthFile(here, origin, path, kMay2024, test::kFrenchForm, &summary).outcome,
             MonthFileSave::Outcome::Saved);
    QVERIFY(!summary.withoutBase);
    QTextDocument file;
    QVERIFY(loadMonthFile(path, file));
    const std::map<int, QString> typed = typedOn(file);
    QVERIFY(!typed.contains(24));
    QVERIFY(typed.at(5).endsWith(QStringLiteral(" 22")));
  }

  void wordProcessorsFileHasNoBase() {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) QSKIP("LibreOffice (soffice) n'est pas installé");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
    const std::unique_ptr<QTextDocument> sheet = maySheet({{2, QStringLiteral("Dentiste 14h")}});
    const MonthFileSave saved = saveMonthFile(*sheet, path);
    const std::unique_ptr<QTextDocument> edited = maySheet({{2, QStringLiteral("Dentiste 15h")}});
    saveMonthFile(*edited, path, saved.written);
    QTextDocument back;
    const QString failed = test::throughLibreOffice(office, *edited, back);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const MonthFileSave throughOffice = saveMonthFile(back, path, {}, SaveGuard::Replace);
    // Saved by the program again: what it replaced, the office's file, is its
    // parent, and that one names none.
    MonthFileLineage lineage(path);
    QCOMPARE(lineage.commonVersion(saved.written.bytes,
                                   rtf::withoutParents(throughOffice.written.bytes)),
             std::nullopt);
  }

  // B's file went through LibreOffice, which rewrote every note's font and
  // size and dropped the parent link, with one note edited there; A deleted
  // a note and added one. A's save joins from the sheet's origin: nothing
  // deleted comes back, nothing is doubled, the rewritten fonts are no edit.
  void wordProcessorsSaveJoinsFromTheOrigin() {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) QSKIP("LibreOffice (soffice) n'est pas installé");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
    const std::map<int, QString> week{{2, QStringLiteral("Anniversaire de Mamy")},
                                      {10, QStringLiteral("Barbecue 18h")},
                                      {20, QStringLiteral("Dentiste 14h")}};
    saveMonthFile(*maySheet(week), path);
    QTextDocument here;
    const MonthFileOrigin origin = loadMonthFile(path, here).origin;
    std::map<int, QString> there = week;
    there[10] = QStringLiteral("Barbecue 18h (apporter le vin)");
    QTextDocument back;
    const QString failed = test::throughLibreOffice(office, *maySheet(there), back);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(test::writeFile(path, rtf::writeRtf(back)));
    QVERIFY(rtf::parentsOf(test::readFile(path)).empty());

    QTextCursor cursor = here.find(QStringLiteral("Anniversaire de Mamy"));
    cursor.removeSelectedText();
    test::typeAfterDay(here, 14, QStringLiteral(" Piscine"));
    SheetJoinSummary summary;
    QCOMPARE(saveJoinedMonthFile(here, origin, path, kMay2024, test::kFrenchForm, &summary).outcome,
             MonthFileSave::Outcome::Saved);
    QTextDocument file;
    QVERIFY(loadMonthFile(path, file));
    const std::map<int, QString> expected{{10, QStringLiteral("Barbecue 18h (apporter le vin)")},
                                          {14, QStringLiteral("Piscine")},
                                          {20, QStringLiteral("Dentiste 14h")}};
    QCOMPARE(typedOn(file), expected);
    QVERIFY(!summary.withoutBase);
    QCOMPARE(summary.conflicts, 0);
    QCOMPARE(joinSummaryText(summary), QStringLiteral("Réunies : 1 note modifiée."));
  }

  // The week on two computers: an edit here, a deletion there; the save's
  // join keeps the edit once and the deletion.
  void saveJoinsByChange_data() {
    QTest::addColumn<bool>("throughRecovery");
    QTest::newRow("the sheet's origin") << false;
    QTest::newRow("the origin a recovery kept") << true;
  }
  void saveJoinsByChange() {
    QFETCH(bool, throughRecovery);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Dodurada_5_2024.rtf"));
    const std::unique_ptr<QTextDocument> week =
        maySheet({{2, QStringLiteral("Dentiste 14h")}, {24, QStringLiteral("Payer le loyer")}});
    saveMonthFile(*week, path);
    QTextDocument here;
    QTextDocument there;
    MonthFileOrigin origin = loadMonthFile(path, here).origin;
    const MonthFileOrigin thereOrigin = loadMonthFile(path, there).origin;
    // Here, the appointment moves.
    QTextBlock line = here.findBlockByNumber(test::kFirstDayBlock + 2);
    QTextCursor cursor(line);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 3);
    cursor.insertText(QStringLiteral("15h30"));
    // There, the rent is deleted and saved first.
    NotePiece rent;
    for (const NotePiece& piece : readSheetNotes(there, kMay2024, test::kFrenchForm).pieces) {
      if (piece.day == 24) rent = piece;
    }
    cursor = QTextCursor(&there);
    cursor.setPosition(rent.start);
    cursor.setPosition(rent.end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    saveMonthFile(there, path, thereOrigin, SaveGuard::OriginOnly);
    if (throughRecovery) {
      const QByteArray kept = recoveryBytes(rtf::writeRtf(here), {5, 2024, origin});
      const std::optional<RecoveryInfo> info = readRecoveryInfo(kept);
      QVERIFY(info);
      QCOMPARE(info->origin.bytes, origin.bytes);
      origin = info->origin;
    }
    QCOMPARE(saveMonthFile(here, path, origin, SaveGuard::OriginOnly).outcome,
             MonthFileSave::Outcome::NotShown);
    SheetJoinSummary summary;
    const MonthFileSave save =
        saveJoinedMonthFile(here, origin, path, kMay2024, test::kFrenchForm, &summary);
    QCOMPARE(save.outcome, MonthFileSave::Outcome::Saved);
    QTextDocument file;
    QVERIFY(loadMonthFile(path, file));
    const std::map<int, QString> expected{{2, QStringLiteral("Dentiste 15h30")}};
    QCOMPARE(typedOn(file), expected);
    QCOMPARE(typedOn(here), expected);
    QCOMPARE(joinSummaryText(summary), QStringLiteral("Réunies : 1 note supprimée."));
    // The file came from both.
    QCOMPARE(rtf::parentsOf(test::readFile(path)).size(), std::size_t{2});
  }
};

}  // namespace dodurada

QTEST_MAIN(dodurada::MonthFileLineageTest)
#include "tst_month_file_lineage.moc"
