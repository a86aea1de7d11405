// The days two sheets share: a note typed on June's last line (1 July) is
// kept once, in July's file, and shows on both sheets; July's own notes of
// the 1st show on June's sheet; old June files that hold such notes show
// them in both months, and no save loses or doubles a note.

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QtTest>
#include <functional>

#include "core/date.hpp"
#include "core/french_names.hpp"
#include "core/month_sheet.hpp"
#include "rtf/RtfWriter.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFolders.hpp"
#include "store/SharedDays.hpp"
#include "store/SheetJoin.hpp"
#include "store/SheetNotes.hpp"
#include "tests/TestFiles.hpp"
#include "ui/SheetDocument.hpp"

namespace dodurada {
namespace {

// The sheets are named by the first day of their month. Day numbers in these tests count from 0,
// so 0 is the 1st and 13 the 14th.
const QDate kJune(2026, 6, 1);
const QDate kJuly(2026, 7, 1);
// Only the date pattern is set; the rest of the form keeps its defaults. The same form must write
// a sheet and read it back, since the day lines are recognised by their dates.
const SheetForm kForm = [] {
  SheetForm form;
  form.datePattern = "dd/MM/yyyy";
  return form;
}();
constexpr int kFirstDayBlock = 3;
// June's line of 1 July.
constexpr int kJuneFirstJuly = 30;

// Fills the document with the month's empty day lines. It is also handed to saveWithSharedDays,
// which needs a way to draw a month that has no sheet open.
void freshSheet(QTextDocument& document, QDate first) {
  const std::string header = std::to_string(first.year());
  const SheetRequest request{
      encodeDate(static_cast<unsigned>(first.year()), static_cast<unsigned>(first.month()), 1U),
      frenchMonthName(static_cast<unsigned>(first.month())), header, kForm};
  writeSheet(document, composeMonthSheet(request), Qt::black);
}

// The notes of one day of the sheet, a paragraph a line, trimmed.
QStringList notesOfDay(const QTextDocument& sheet, QDate first, int day) {
  // Collects the text of every piece that belongs to the day. Blank lines are dropped, so a day
  // line with nothing typed and a note whose words were deleted both give an empty list.
  QStringList notes;
  for (const NotePiece& piece : readSheetNotes(sheet, first, kForm).pieces) {
    if (piece.day != day) continue;
    // A cursor built from a block accepts a const document, where the constructor taking a
    // document does not.
    QTextCursor cursor(sheet.begin());
    cursor.setPosition(piece.start);
    cursor.setPosition(piece.end, QTextCursor::KeepAnchor);
    for (const QString& line : cursor.selection().toPlainText().split(QLatin1Char('\n'))) {
      if (!line.trimmed().isEmpty()) notes << line.trimmed();
    }
  }
  return notes;
}

// Types at the end of the day's piece and stops at the first piece found. The sheet is read again
// on each call, so positions moved by earlier typing do no harm and repeated calls on one day
// stack their notes in order.
void typeOnDay(QTextDocument& sheet, QDate first, int day, const QString& text) {
  for (const NotePiece& piece : readSheetNotes(sheet, first, kForm).pieces) {
    if (piece.day != day) continue;
    QTextCursor cursor(&sheet);
    // The later of the two ends is used. For a day without notes both are the same place, just
    // behind the date, and the text goes on the day line itself.
    cursor.setPosition(piece.end > piece.start ? piece.end : piece.start);
    // After the day's own text and notes, a paragraph of its own when the
    // line already holds a note.
    if (piece.end > piece.start) cursor.insertBlock();
    cursor.insertText(text);
    return;
  }
  // QFAIL returns from this helper alone: the test is marked failed, but its caller runs on.
  QFAIL("no line for that day");
}

// Removes the first match from the top of the sheet. Only the words go; the paragraph stays behind
// empty, as it does when a user deletes text, and the save has to read it as no note.
void deleteNote(QTextDocument& sheet, const QString& note) {
  const QTextCursor found = sheet.find(note);
  QVERIFY(!found.isNull());
  QTextCursor cursor = found;
  cursor.removeSelectedText();
}

// A month folder beside a copy of the program, and the window's ways with
// it: a month drawn from its file, saved in the order the window saves.
class Folder {
 public:
  // A failed check here records the failure and leaves the constructor, not the test that built
  // the folder.
  Folder() { QVERIFY(dir_.isValid()); }
  // QTemporaryDir gives its path without a closing slash, so it is added here.
  MonthFolders folders() const { return {dir_.path() + QLatin1Char('/'), QString()}; }
  QString path(QDate first) const {
    return dir_.filePath(monthFileName(first.month(), first.year()));
  }

  // A sheet as the window draws the month.
  struct Sheet {
    QDate first;
    QTextDocument document;
    // What the month's file was when last read or written through this sheet; it stays at its
    // default when no file could be loaded.
    MonthFileOrigin origin;
    // What showSharedDays reported when the sheet was drawn. The save gets it back, and it is what
    // lets a note deleted on the sheet be told from one that came into July's file later.
    SharedDays shared;
  };
  // Blank lines first, then the month's own file over them, then the neighbour's shared notes into
  // the result. The sheet lives on the heap because a QTextDocument can be neither copied nor
  // moved.
  std::unique_ptr<Sheet> draw(QDate first) const {
    auto sheet = std::make_unique<Sheet>();
    sheet->first = first;
    freshSheet(sheet->document, first);
    // Writing the blank lines counts as an edit. Without this reset, a month that has no file
    // would look changed by the user as soon as it was drawn.
    sheet->document.setModified(false);
    const MonthFileLoad load = loadMonthFile(path(first), sheet->document);
    if (load) sheet->origin = load.origin;
    // Comes after the load, because the shared notes are added to whatever the month's own file
    // put on the sheet.
    sheet->shared = showSharedDays(sheet->document, first, folders(), kForm);
    return sheet;
  }
  // The callback writes the month's own file. The document it receives is not simply the sheet: a
  // shared note still shows on June's sheet after a save, yet June's file does not hold it.
  SharedDaysSave save(Sheet& sheet) const {
    return saveWithSharedDays(sheet.document, sheet.first, folders(), kForm, sheet.shared,
                              freshSheet, [&](const QTextDocument& own) {
                                // The origin follows each write, so it describes the file as this
                                // sheet last left it.
                                sheet.origin = saveMonthFile(own, path(sheet.first)).written;
                                return true;
                              });
  }
  // The notes the month's file itself holds for a day of its own sheet.
  QStringList inFile(QDate first, int day) const {
    // Reads the file alone, with no shared days added, which is how the tests tell where a note is
    // stored from where it shows. A file that is missing or can't be loaded gives an empty list
    // too.
    QTextDocument file;
    if (!loadMonthFile(path(first), file)) return {};
    return notesOfDay(file, first, day);
  }
  // An old June file: its note on the 1 July line, written as it was then.
  void writeOldJune(const QString& note) const {
    // Goes straight to saveMonthFile. Through saveWithSharedDays the note would be moved to July's
    // file, and there would be no old file to test.
    QTextDocument june;
    freshSheet(june, kJune);
    typeOnDay(june, kJune, kJuneFirstJuly, note);
    saveMonthFile(june, path(kJune));
  }
  // July drawn on the other computer, changed by `edit` and saved.
  void changeJuly(const std::function<void(QTextDocument&)>& edit) const {
    // Works on a sheet of its own, so a June sheet drawn earlier keeps its older reading of July.
    // That gap is what the join tests need.
    auto july = draw(kJuly);
    edit(july->document);
    QVERIFY(save(*july).saved);
  }
  // Lists the replaced versions of all months together. A folder that was never made gives an
  // empty list.
  QStringList keptVersions() const {
    return QDir(dir_.filePath(QString::fromLatin1(kOldVersionsFolder))).entryList(QDir::Files);
  }

 private:
  // Removed with everything in it when the Folder goes, so no test sees another's files.
  QTemporaryDir dir_;
};

// The match comes back selected, and inserting text over a selection replaces it. The note keeps
// its paragraph and its place in the day.
void replaceNote(QTextDocument& sheet, const QString& note, const QString& by) {
  QTextCursor found = sheet.find(note);
  QVERIFY(!found.isNull());
  found.insertText(by);
}

// What happens to June's sheet, drawn with July's file as it was, and to
// July's file on the other computer, before June is saved.
using Story = std::function<void(const Folder&, Folder::Sheet& june)>;

}  // namespace
}  // namespace dodurada

// Lets a test table carry a Story in a column. The macro specialises a Qt template and so has to
// stand outside the namespace, which is closed and opened again around it.
Q_DECLARE_METATYPE(dodurada::Story)

namespace dodurada {

// Qt Test runs the private slots one by one; a slot ending in _data fills the rows for the test of
// the same name, which then runs once for each row.
class SharedDaysTest : public QObject {
  Q_OBJECT

 private slots:
  void nextMonthDays_data();
  void nextMonthDays();
  void noteUnderJunesLastLineIsJulys();
  void julysFirstShowsOnJunesLastLine();
  void savesLoseAndDoubleNothing_data();
  void savesLoseAndDoubleNothing();
  void oldJuneFileShowsInBothMonths();
  void deletionOnEitherSheetStays_data();
  void deletionOnEitherSheetStays();
  void julyChangedMeanwhileIsJoined();
  void februaryRunsIntoMarch_data();
  void februaryRunsIntoMarch();
  void pictureGoesWithItsNote();
  void refusedNextMonthStopsTheSave();
  void monthWithoutSharedNotesTouchesNoOtherFile();
  void sharedDaysJoinAsEveryDay_data();
  void sharedDaysJoinAsEveryDay();
};

// Each row gives July's notes of the 1st before June is drawn, what happens next, the notes
// expected after June's save, and the number of conflicts. The version June was drawn from is the
// base that both sides are compared with.
void SharedDaysTest::sharedDaysJoinAsEveryDay_data() {
  QTest::addColumn<QStringList>("julyFirst");
  QTest::addColumn<Story>("story");
  QTest::addColumn<QStringList>("joined");
  QTest::addColumn<int>("conflicts");
  const QString picnic = QStringLiteral("Pique-nique");
  const QString harvest = QStringLiteral("Vendanges 9h");
  // The note is captured by value: the rows run after this function has returned and its locals
  // are gone.
  const auto deletePicnic = [picnic](QTextDocument& july) { deleteNote(july, picnic); };
  QTest::newRow("deleted from July elsewhere, June shown again")
      << QStringList{picnic} << Story([deletePicnic](const Folder& folder, Folder::Sheet& june) {
           folder.changeJuly(deletePicnic);
           // Shown again with the earlier reading passed in, so the note that has left July's file
           // also leaves June's sheet instead of being taken for a note typed there.
           june.shared =
               showSharedDays(june.document, kJune, folder.folders(), kForm, &june.shared);
         })
      << QStringList{} << 0;
  // June still shows the picnic when it is saved. Base: picnic; July: nothing; June: picnic and
  // train. The picnic is unchanged on June's side, so July's deletion stands and the train alone
  // remains.
  QTest::newRow("deleted from July elsewhere, June saved")
      << QStringList{picnic} << Story([deletePicnic](const Folder& folder, Folder::Sheet& june) {
           folder.changeJuly(deletePicnic);
           typeOnDay(june.document, kJune, kJuneFirstJuly, QStringLiteral("Train 8h"));
         })
      << QStringList{QStringLiteral("Train 8h")} << 0;
  // The first save puts the note in July's file. July then changes on the 15th and June on the
  // 4th, and the second save must see the note as already kept, not add it again.
  QTest::newRow("typed on June's line, July changed elsewhere")
      << QStringList{} << Story([](const Folder& folder, Folder::Sheet& june) {
           typeOnDay(june.document, kJune, kJuneFirstJuly, QStringLiteral("Départ"));
           QVERIFY(folder.save(june).saved);
           folder.changeJuly(
               [](QTextDocument& july) { typeOnDay(july, kJuly, 14, QStringLiteral("Garage")); });
           typeOnDay(june.document, kJune, 3, QStringLiteral("Coiffeur"));
         })
      << QStringList{QStringLiteral("Départ")} << 0;
  // The other computer touched another day of July, so June's deletion meets no competing change
  // on the 1st and is carried into July's file.
  QTest::newRow("deleted on June's line, July changed elsewhere")
      << QStringList{picnic} << Story([picnic](const Folder& folder, Folder::Sheet& june) {
           folder.changeJuly(
               [](QTextDocument& july) { typeOnDay(july, kJuly, 14, QStringLiteral("Garage")); });
           deleteNote(june.document, picnic);
         })
      << QStringList{} << 0;
  // Equal notes are counted, not merged: the base and July hold two, June holds one, so exactly
  // one is deleted and one stays.
  QTest::newRow("one of two alike deleted")
      << QStringList{picnic, picnic} << Story([picnic](const Folder& folder, Folder::Sheet& june) {
           folder.changeJuly(
               [](QTextDocument& july) { typeOnDay(july, kJuly, 14, QStringLiteral("Garage")); });
           deleteNote(june.document, picnic);
         })
      << QStringList{picnic} << 0;
  // One base note became 10h in July and 8h in June. Neither text can be dropped, so both are
  // kept, July's first, and one conflict is counted.
  QTest::newRow("changed on both sides")
      << QStringList{harvest} << Story([harvest](const Folder& folder, Folder::Sheet& june) {
           folder.changeJuly([harvest](QTextDocument& july) {
             replaceNote(july, harvest, QStringLiteral("Vendanges 10h"));
           });
           replaceNote(june.document, harvest, QStringLiteral("Vendanges 8h"));
         })
      << QStringList{QStringLiteral("Vendanges 10h"), QStringLiteral("Vendanges 8h")} << 1;
}

void SharedDaysTest::sharedDaysJoinAsEveryDay() {
  QFETCH(QStringList, julyFirst);
  QFETCH(Story, story);
  QFETCH(QStringList, joined);
  QFETCH(int, conflicts);
  Folder folder;
  // July is saved even when the row has no notes for the 1st, so its file exists before June is
  // drawn.
  folder.changeJuly([&](QTextDocument& july) {
    for (const QString& note : julyFirst) typeOnDay(july, kJuly, 0, note);
  });
  // Drawn before the story runs; drawn later, June would already know the other computer's change
  // and there would be nothing to join.
  auto june = folder.draw(kJune);
  QCOMPARE(notesOfDay(june->document, kJune, kJuneFirstJuly), julyFirst);
  story(folder, *june);
  const SharedDaysSave save = folder.save(*june);
  QVERIFY(save.saved);
  // The result is checked in three places: July's file, the June sheet that was saved, and a June
  // drawn afresh from the disk.
  QCOMPARE(folder.inFile(kJuly, 0), joined);
  QCOMPARE(notesOfDay(june->document, kJune, kJuneFirstJuly), joined);
  QCOMPARE(notesOfDay(folder.draw(kJune)->document, kJune, kJuneFirstJuly), joined);
  QCOMPARE(save.joined.conflicts, conflicts);
  if (conflicts > 0) {
    // The other side's text marked where June's sheet shows it.
    QCOMPARE(save.joined.marked.size(), std::size_t{1});
    // The mark carries June's day number, 30, not the 0 the same day has in July. Otherwise it
    // would point at 1 June.
    QCOMPARE(save.joined.marked.front().day, kJuneFirstJuly);
    // Turns the marks into text positions of the sheet as it stands after the save, when the
    // joined notes are already in it.
    const auto ranges = noteRanges(june->document, kJune, kForm, save.joined.marked);
    QCOMPARE(ranges.size(), std::size_t{1});
    QTextCursor mark(&june->document);
    mark.setPosition(ranges.front().first);
    mark.setPosition(ranges.front().second, QTextCursor::KeepAnchor);
    QCOMPARE(mark.selectedText().trimmed(), QStringLiteral("Vendanges 8h"));
  }
}

// The expected count is what the month lacks to reach 31 lines: 31 - 30 = 1 for June, 31 - 28 = 3
// for February, 31 - 29 = 2 in a leap year, and 0 for months of 31 days.
void SharedDaysTest::nextMonthDays_data() {
  QTest::addColumn<QDate>("first");
  QTest::addColumn<int>("days");
  QTest::newRow("May") << QDate(2026, 5, 1) << 0;
  QTest::newRow("June") << kJune << 1;
  QTest::newRow("February") << QDate(2026, 2, 1) << 3;
  QTest::newRow("February, leap year") << QDate(2024, 2, 1) << 2;
  QTest::newRow("December") << QDate(2026, 12, 1) << 0;
}

void SharedDaysTest::nextMonthDays() {
  QFETCH(QDate, first);
  QFETCH(int, days);
  QCOMPARE(daysOfNextMonth(first), days);
}

void SharedDaysTest::noteUnderJunesLastLineIsJulys() {
  Folder folder;
  // The folder is empty at this point, so June's save has to create July's file to hold the note.
  auto june = folder.draw(kJune);
  typeOnDay(june->document, kJune, kJuneFirstJuly, QStringLiteral("Départ en vacances"));
  QVERIFY(folder.save(*june).saved);

  // Kept once, in July's file.
  QCOMPARE(folder.inFile(kJuly, 0), QStringList{QStringLiteral("Départ en vacances")});
  QCOMPARE(folder.inFile(kJune, kJuneFirstJuly), QStringList{});
  // The sheet still shows it.
  QCOMPARE(notesOfDay(june->document, kJune, kJuneFirstJuly),
           QStringList{QStringLiteral("Départ en vacances")});
  QCOMPARE(notesOfDay(folder.draw(kJuly)->document, kJuly, 0),
           QStringList{QStringLiteral("Départ en vacances")});
  QCOMPARE(notesOfDay(folder.draw(kJune)->document, kJune, kJuneFirstJuly),
           QStringList{QStringLiteral("Départ en vacances")});
}

void SharedDaysTest::julysFirstShowsOnJunesLastLine() {
  Folder folder;
  auto july = folder.draw(kJuly);
  typeOnDay(july->document, kJuly, 0, QStringLiteral("Apéro chez Paul"));
  QVERIFY(folder.save(*july).saved);

  auto june = folder.draw(kJune);
  QCOMPARE(notesOfDay(june->document, kJune, kJuneFirstJuly),
           QStringList{QStringLiteral("Apéro chez Paul")});
  // Shown from the disk: nothing the user must save.
  QVERIFY(!june->document.isModified());
  // Its own days are left alone.
  QCOMPARE(notesOfDay(june->document, kJune, kJuneFirstJuly - 1), QStringList{});
}

void SharedDaysTest::savesLoseAndDoubleNothing_data() {
  QTest::addColumn<QString>("saves");  // J: June, j: July, in order
  QTest::newRow("June") << "J";
  QTest::newRow("July") << "j";
  QTest::newRow("June, then July") << "Jj";
  QTest::newRow("July, then June") << "jJ";
  QTest::newRow("June twice, July twice") << "JJjj";
}

void SharedDaysTest::savesLoseAndDoubleNothing() {
  QFETCH(QString, saves);
  Folder folder;
  auto july = folder.draw(kJuly);
  typeOnDay(july->document, kJuly, 0, QStringLiteral("Apéro"));
  typeOnDay(july->document, kJuly, 1, QStringLiteral("Garage 9h"));
  QVERIFY(folder.save(*july).saved);
  // June is drawn after July's save, so its last line already shows the first note and the one
  // typed here goes behind it. That fixes the order expected below.
  auto june = folder.draw(kJune);
  typeOnDay(june->document, kJune, 2, QStringLiteral("Dentiste"));
  typeOnDay(june->document, kJune, kJuneFirstJuly, QStringLiteral("Départ"));
  QVERIFY(folder.save(*june).saved);

  // Nothing is typed in these rounds. A save that wrongly added its shared notes again, or dropped
  // them, would show after one round, and the repeated rows catch it building up.
  for (const QChar month : saves) {
    auto sheet = folder.draw(month == u'J' ? kJune : kJuly);
    QVERIFY(folder.save(*sheet).saved);
  }

  const QStringList firstJuly{QStringLiteral("Apéro"), QStringLiteral("Départ")};
  QCOMPARE(folder.inFile(kJuly, 0), firstJuly);
  QCOMPARE(folder.inFile(kJune, kJuneFirstJuly), QStringList{});
  auto june2 = folder.draw(kJune);
  QCOMPARE(notesOfDay(june2->document, kJune, kJuneFirstJuly), firstJuly);
  QCOMPARE(notesOfDay(june2->document, kJune, 2), QStringList{QStringLiteral("Dentiste")});
  auto july2 = folder.draw(kJuly);
  QCOMPARE(notesOfDay(july2->document, kJuly, 0), firstJuly);
  // 2 July is not on June's sheet, so June's saves rewrite July's file around this note and must
  // leave it there.
  QCOMPARE(notesOfDay(july2->document, kJuly, 1), QStringList{QStringLiteral("Garage 9h")});
}

void SharedDaysTest::oldJuneFileShowsInBothMonths() {
  Folder folder;
  folder.writeOldJune(QStringLiteral("Départ en vacances"));
  auto july = folder.draw(kJuly);
  typeOnDay(july->document, kJuly, 0, QStringLiteral("Apéro"));
  QVERIFY(folder.save(*july).saved);
  // July's save took the note over: June's file no longer holds it.
  QCOMPARE(folder.inFile(kJune, kJuneFirstJuly), QStringList{});
  // In the order July's sheet showed them: June's note, then the one typed after it.
  QCOMPARE(folder.inFile(kJuly, 0),
           (QStringList{QStringLiteral("Départ en vacances"), QStringLiteral("Apéro")}));

  // The second case needs a July file that knows nothing of June's note, hence a new folder.
  Folder other;
  other.writeOldJune(QStringLiteral("Départ en vacances"));
  {
    // July's own note of the 1st, saved where June's was never seen.
    QTextDocument julyFile;
    freshSheet(julyFile, kJuly);
    typeOnDay(julyFile, kJuly, 0, QStringLiteral("Apéro"));
    // Written directly: a save through the folder would first take June's note over, as in the
    // case above.
    saveMonthFile(julyFile, other.path(kJuly));
  }
  // Before any save: both months show both notes, each once, July's first.
  const QStringList both{QStringLiteral("Apéro"), QStringLiteral("Départ en vacances")};
  auto june = other.draw(kJune);
  QCOMPARE(notesOfDay(june->document, kJune, kJuneFirstJuly), both);
  // The note still sits in the wrong file, but merely showing it must not ask the user to save.
  QVERIFY(!june->document.isModified());
  QCOMPARE(notesOfDay(other.draw(kJuly)->document, kJuly, 0), both);
  // June's save moves it into July's file, once.
  QVERIFY(other.save(*june).saved);
  QCOMPARE(other.inFile(kJuly, 0), both);
  QCOMPARE(other.inFile(kJune, kJuneFirstJuly), QStringList{});
  QCOMPARE(notesOfDay(other.draw(kJune)->document, kJune, kJuneFirstJuly), both);
}

void SharedDaysTest::deletionOnEitherSheetStays_data() {
  QTest::addColumn<bool>("onJune");
  QTest::addColumn<bool>("oldFile");
  QTest::newRow("on June's sheet") << true << false;
  QTest::newRow("on July's sheet") << false << false;
  QTest::newRow("on June's sheet, old June file") << true << true;
  QTest::newRow("on July's sheet, old June file") << false << true;
}

// The old file decides where the note is stored when it is deleted: in June's file, or else in
// July's. A deletion that reached just one of the two would bring the note back on the next
// drawing.
void SharedDaysTest::deletionOnEitherSheetStays() {
  QFETCH(bool, onJune);
  QFETCH(bool, oldFile);
  Folder folder;
  if (oldFile) {
    folder.writeOldJune(QStringLiteral("Départ"));
  } else {
    auto june = folder.draw(kJune);
    typeOnDay(june->document, kJune, kJuneFirstJuly, QStringLiteral("Départ"));
    QVERIFY(folder.save(*june).saved);
  }
  auto sheet = folder.draw(onJune ? kJune : kJuly);
  deleteNote(sheet->document, QStringLiteral("Départ"));
  QVERIFY(folder.save(*sheet).saved);

  QCOMPARE(notesOfDay(folder.draw(kJune)->document, kJune, kJuneFirstJuly), QStringList{});
  QCOMPARE(notesOfDay(folder.draw(kJuly)->document, kJuly, 0), QStringList{});
}

void SharedDaysTest::julyChangedMeanwhileIsJoined() {
  Folder folder;
  auto july = folder.draw(kJuly);
  typeOnDay(july->document, kJuly, 0, QStringLiteral("Apéro"));
  typeOnDay(july->document, kJuly, 0, QStringLiteral("Payer le loyer"));
  QVERIFY(folder.save(*july).saved);

  // June's sheet reads July; then July is saved elsewhere with a new note.
  auto june = folder.draw(kJune);
  auto elsewhere = folder.draw(kJuly);
  typeOnDay(elsewhere->document, kJuly, 0, QStringLiteral("Garage 9h"));
  QVERIFY(folder.save(*elsewhere).saved);
  // Counted after the other computer's save, so that the difference below comes from June's save
  // alone.
  const int versions = static_cast<int>(folder.keptVersions().size());

  // June deletes one note of the 1st and adds another.
  deleteNote(june->document, QStringLiteral("Payer le loyer"));
  typeOnDay(june->document, kJune, kJuneFirstJuly, QStringLiteral("Train 8h"));
  // Base: Apéro, loyer. July's file: Apéro, loyer, Garage. June: Apéro, Train. The rent goes
  // because June deleted it, the garage stays because July added it, and June's train comes last.
  const SharedDaysSave save = folder.save(*june);
  QVERIFY(save.saved);
  // July's file held a note this sheet had not shown when June was saved.
  QVERIFY(save.sheetBehind);
  QCOMPARE(folder.inFile(kJuly, 0),
           (QStringList{QStringLiteral("Apéro"), QStringLiteral("Garage 9h"),
                        QStringLiteral("Train 8h")}));
  // The July it replaced is kept.
  QCOMPARE(static_cast<int>(folder.keptVersions().size()), versions + 1);
}

void SharedDaysTest::februaryRunsIntoMarch_data() {
  QTest::addColumn<int>("year");
  QTest::newRow("2026") << 2026;
  QTest::newRow("2024, leap year") << 2024;
}

void SharedDaysTest::februaryRunsIntoMarch() {
  QFETCH(int, year);
  Folder folder;
  const QDate february(year, 2, 1);
  const QDate march(year, 3, 1);
  const int shared = daysOfNextMonth(february);
  auto sheet = folder.draw(february);
  for (int day = 0; day < shared; ++day) {
    // The shared lines follow the month's own. In 2026 they are indexes 28, 29 and 30 for 1 to 3
    // March; in 2024 they are 29 and 30.
    typeOnDay(sheet->document, february, february.daysInMonth() + day,
              QStringLiteral("Mars %1").arg(day + 1));
  }
  // The last day of February itself, directly above the shared lines, which must stay in
  // February's file.
  typeOnDay(sheet->document, february, february.daysInMonth() - 1, QStringLiteral("Février"));
  QVERIFY(folder.save(*sheet).saved);
  auto marchSheet = folder.draw(march);
  for (int day = 0; day < shared; ++day) {
    QCOMPARE(folder.inFile(march, day), QStringList{QStringLiteral("Mars %1").arg(day + 1)});
    QCOMPARE(notesOfDay(marchSheet->document, march, day),
             QStringList{QStringLiteral("Mars %1").arg(day + 1)});
  }
  QCOMPARE(folder.inFile(february, february.daysInMonth() - 1),
           QStringList{QStringLiteral("Février")});
}

void SharedDaysTest::pictureGoesWithItsNote() {
  Folder folder;
  auto june = folder.draw(kJune);
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  // The picture's data lives in the document under a name, and the text holds just that name.
  // Moving the note to July's file must bring the data along.
  june->document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pasted")), image);
  typeOnDay(june->document, kJune, kJuneFirstJuly, QStringLiteral("Plan"));
  QTextCursor cursor = june->document.find(QStringLiteral("Plan"));
  // The search leaves the word selected and an insertion would replace it. Cleared, the cursor
  // stands behind the word, and text and picture form one note.
  cursor.clearSelection();
  QTextImageFormat format;
  format.setName(QStringLiteral("pasted"));
  cursor.insertImage(format);
  QVERIFY(folder.save(*june).saved);

  QTextDocument july;
  QVERIFY(loadMonthFile(folder.path(kJuly), july));
  const QTextCursor plan = july.find(QStringLiteral("Plan"));
  QVERIFY(!plan.isNull());
  bool found = false;
  // A picture is a fragment of its own within the paragraph, so the fragments are searched for an
  // image format.
  for (auto it = plan.block().begin(); !it.atEnd(); ++it) {
    const QTextCharFormat each = it.fragment().charFormat();
    if (!each.isImageFormat()) continue;
    const QImage read =
        july.resource(QTextDocument::ImageResource, QUrl(each.toImageFormat().name()))
            .value<QImage>();
    // The pixel is compared because a name alone could arrive without its data.
    QCOMPARE(read.pixelColor(1, 1), QColor(Qt::blue));
    found = true;
  }
  // Without this, a paragraph that had lost its picture would run through the loop and pass.
  QVERIFY(found);
}

void SharedDaysTest::refusedNextMonthStopsTheSave() {
  Folder folder;
  // The length is given because the bytes hold a zero, where a plain string would end.
  QVERIFY(test::writeFile(folder.path(kJuly), QByteArray("binaire\0", 8)));
  auto june = folder.draw(kJune);
  typeOnDay(june->document, kJune, 4, QStringLiteral("Dentiste"));
  // This note is what makes June's save need July's file.
  typeOnDay(june->document, kJune, kJuneFirstJuly, QStringLiteral("Départ"));
  bool ownSaved = false;
  try {
    // Called directly, with a callback that writes nothing and just records that it ran.
    saveWithSharedDays(june->document, kJune, folder.folders(), kForm, june->shared, freshSheet,
                       [&](const QTextDocument&) { return ownSaved = true; });
    QFAIL("a refused file of July was replaced");
  } catch (const std::runtime_error& error) {
    // The message is matched as well, so that some other runtime error does not pass for the
    // refusal.
    QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("octet nul")), error.what());
  }
  // Nothing of June written, July's file as it was.
  QVERIFY(!ownSaved);
  QCOMPARE(test::readFile(folder.path(kJuly)), QByteArray("binaire\0", 8));
  QVERIFY(!QFileInfo::exists(folder.path(kJune)));
}

void SharedDaysTest::monthWithoutSharedNotesTouchesNoOtherFile() {
  Folder folder;
  auto june = folder.draw(kJune);
  typeOnDay(june->document, kJune, 4, QStringLiteral("Dentiste"));
  QVERIFY(folder.save(*june).saved);
  // No note on 1 July: no July file made.
  QVERIFY(!QFileInfo::exists(folder.path(kJuly)));
  auto july = folder.draw(kJuly);
  typeOnDay(july->document, kJuly, 5, QStringLiteral("Garage"));
  QVERIFY(folder.save(*july).saved);
  const QByteArray juneBytes = test::readFile(folder.path(kJune));
  // July now has a file, but with nothing on the 1st. June drawn and saved again must give the
  // same bytes and put no old version aside.
  auto again = folder.draw(kJune);
  QVERIFY(folder.save(*again).saved);
  QCOMPARE(test::readFile(folder.path(kJune)), juneBytes);
  QVERIFY(folder.keptVersions().isEmpty());
}

}  // namespace dodurada

// The class is declared in a source file, so the generated .moc has to be included at the end for
// its slots to be found.
QTEST_MAIN(dodurada::SharedDaysTest)
#include "tst_shared_days.moc"
