// The record of the notes a join kept twice, as a month file holds it: in a
// destination word processors skip, read back as written whatever the
// texts hold, absent from older files, and a broken one read as none.

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include "rtf/ParentLink.hpp"
#include "rtf/RtfReader.hpp"
#include "store/MonthFile.hpp"
#include "store/NoteConflicts.hpp"

using namespace dodurada;

class ConflictRecordTest : public QObject {
  Q_OBJECT

 private slots:
  void recordRoundTrips_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("plain") << QStringLiteral("Dentiste 14h") << QStringLiteral("Dentiste 15h30");
    QTest::newRow("braces and backslashes")
        << QStringLiteral("a {b} \\par c;") << QStringLiteral("} ; {\\*\\x}");
    QTest::newRow("accents, ligatures, emoji")
        << QStringLiteral("Fête œuvre « là »") << QStringLiteral("Vendanges 🍇");
  }
  void recordRoundTrips() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const NoteConflicts record{
        {3,
         {first, QStringLiteral("pc-a"), QDateTime::fromMSecsSinceEpoch(1718181720000)},
         {second, {}, {}}},
        {-1, {QStringLiteral("En haut"), {}, {}}, {QStringLiteral("Tout en haut"), {}, {}}}};
    const QByteArray rtf = "{\\rtf1\\ansi {\\fonttbl{\\f0 Arial;}}\\pard Note\\par}";
    const QByteArray written = withNoteConflicts(rtf::withParents(rtf, {"abc"}), record);
    QCOMPARE(noteConflictsIn(written), record);
    // Replaced, never doubled; gone with an empty record.
    QCOMPARE(noteConflictsIn(withNoteConflicts(written, {record[1]})), NoteConflicts{record[1]});
    QCOMPARE(withNoteConflicts(written, {}).count("doduradaconflicts"), 0);
    QCOMPARE(rtf::parentsOf(written).size(), std::size_t{1});
    // A reader skips it: the text is the file's alone.
    QTextDocument read;
    QVERIFY(rtf::readRtf(written, read));
    QCOMPARE(read.toPlainText().trimmed(), QStringLiteral("Note"));
  }

  void brokenOrMissingRecordIsNone_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("older file") << QByteArray("{\\rtf1 Note\\par}");
    QTest::newRow("day out of the sheet")
        << QByteArray("{\\rtf1{\\*\\doduradaconflicts 40 41 - - 42 - -} Note\\par}");
    QTest::newRow("words missing") << QByteArray("{\\rtf1{\\*\\doduradaconflicts 3 41 -} x}");
    QTest::newRow("not hexadecimal time")
        << QByteArray("{\\rtf1{\\*\\doduradaconflicts 3 41 - zz 42 - -} x}");
    QTest::newRow("empty text") << QByteArray("{\\rtf1{\\*\\doduradaconflicts 3 - - - 42 - -} x}");
    QTest::newRow("unclosed") << QByteArray("{\\rtf1{\\*\\doduradaconflicts 3 41 - - 42 - -");
  }
  void brokenOrMissingRecordIsNone() {
    QFETCH(QByteArray, rtf);
    QVERIFY(noteConflictsIn(rtf).empty());
  }

  // A save writes the document's record; a load gives it back, and an
  // undo history takes its changes as steps.
  void saveAndLoadCarryTheRecord() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Dodurada_6_2024.rtf"));
    QTextDocument sheet;
    sheet.setPlainText(QStringLiteral("Juin\nDentiste 14h\nDentiste 15h30"));
    const NoteConflicts record{{2,
                                {QStringLiteral("Dentiste 14h"), QStringLiteral("b"), {}},
                                {QStringLiteral("Dentiste 15h30"), {}, {}}}};
    setNoteConflicts(sheet, record);
    QCOMPARE(noteConflicts(sheet), record);
    sheet.undo();
    QVERIFY(noteConflicts(sheet).empty());
    sheet.redo();
    QCOMPARE(noteConflicts(sheet), record);
    QCOMPARE(saveMonthFile(sheet, path, {}, SaveGuard::Replace).outcome,
             MonthFileSave::Outcome::Saved);
    QTextDocument loaded;
    QVERIFY(loadMonthFile(path, loaded));
    QCOMPARE(noteConflicts(loaded), record);
    // A file without one leaves the document with none.
    setNoteConflicts(sheet, {});
    QCOMPARE(saveMonthFile(sheet, path, {}, SaveGuard::Replace).outcome,
             MonthFileSave::Outcome::Saved);
    QVERIFY(loadMonthFile(path, loaded));
    QVERIFY(noteConflicts(loaded).empty());
  }
};

QTEST_MAIN(ConflictRecordTest)
#include "tst_conflict_record.moc"
