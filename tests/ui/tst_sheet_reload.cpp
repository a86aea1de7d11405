// The shown month's file changed on the disk while the sheet holds no
// unsaved notes: the sheet shows it again, the caret on the same day and
// place; never while a dialog is open or a character is being composed,
// never a file a load refuses or one half written; a file rewritten in
// place is seen too.

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "rtf/RtfWriter.hpp"
#include "tests/TestFiles.hpp"

using namespace dodurada;
using namespace dodurada::testing;

using dodurada::test::writeFile;

namespace {

const QString kFile = QStringLiteral("Dodurada_6_2024.rtf");
using Outcome = Talmana::ReloadOutcome;

// In June 2024's sheet the line of the nth is block 2 + n.
QTextBlock dayBlock(const QTextEdit& view, int day) {
  return view.document()->findBlockByNumber(2 + day);
}

void typeOnDay(QTextEdit& view, int day, const QString& note) {
  QTextCursor cursor(dayBlock(view, day));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(note);
}

// Waits for the window's next check of its changed file; its outcome.
Outcome nextCheck(Talmana& window) {
  QSignalSpy checked(&window, &Talmana::sheetFileChecked);
  if (!checked.wait(10000)) return Outcome::Kept;
  return checked.front().front().value<Outcome>();
}

// Waits until a check shows the file, or fails: the outcomes seen on the way.
QList<Outcome> untilShown(Talmana& window) {
  QList<Outcome> seen;
  QSignalSpy checked(&window, &Talmana::sheetFileChecked);
  while (seen.isEmpty() || seen.back() != Outcome::Shown) {
    if (checked.isEmpty() && !checked.wait(10000)) break;
    seen << checked.takeFirst().front().value<Outcome>();
  }
  return seen;
}

}  // namespace

class SheetReloadTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  QByteArray before_;  // the month file as the window reads it
  QByteArray after_;   // as another computer saves it: a note on the 3rd more

  Environment environment() const { return frenchEnvironment(QDate(2024, 6, 10), program_); }
  QString monthFile() const { return program_ + kFile; }

  // The month file's bytes with the notes given, by day.
  QByteArray sheetWith(const QList<QPair<int, QString>>& notes) const {
    const DialogScript quiet;
    Talmana other(frenchEnvironment(QDate(2024, 6, 10), root_.filePath(QStringLiteral("vide/"))));
    for (const auto& [day, note] : notes) typeOnDay(*other.richEdit(), day, note);
    return rtf::writeRtf(*other.richEdit()->document());
  }

  // Replaces the month file as a sync tool does: a new file renamed over.
  void replaceFile(const QByteArray& bytes) {
    const QString temporary = program_ + QStringLiteral(".sync.tmp");
    QVERIFY(writeFile(temporary, bytes));
    QVERIFY(::rename(QFile::encodeName(temporary).constData(),
                     QFile::encodeName(monthFile()).constData()) == 0);
  }

 private slots:
  void init() {
    program_ = root_.filePath(QStringLiteral("programme/"));
    QDir(program_).removeRecursively();
    QVERIFY(QDir().mkpath(program_));
    QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("vide"))));
    before_ = sheetWith({{14, QStringLiteral(" Dentiste 10h")}});
    after_ = sheetWith({{3, QStringLiteral(" Vacances")}, {14, QStringLiteral(" Dentiste 10h")}});
    QVERIFY(writeFile(monthFile(), before_));
  }

  // The caret stays on its day: at its place in a note left unchanged, else
  // after the day's own text, so the next key never lands before the
  // weekday and the line is still the 14th's.
  void caretKeepsItsDayAndPlace_data() {
    QTest::addColumn<QString>("changedNote");  // the 14th's note on the other computer
    QTest::addColumn<int>("offset");           // the caret's, in the 14th's line
    QTest::newRow("note unchanged") << " Dentiste 10h" << 25;
    QTest::newRow("note changed") << " Dentiste 15h30" << -1;
  }
  void caretKeepsItsDayAndPlace() {
    QFETCH(QString, changedNote);
    QFETCH(int, offset);
    const DialogScript dialogs;
    Talmana window(environment());
    QTextEdit& view = *window.richEdit();
    const QTextBlock line = dayBlock(view, 14);
    QTextCursor caret(line);
    caret.setPosition(line.position() + 25);
    view.setTextCursor(caret);
    replaceFile(sheetWith({{3, QStringLiteral(" Vacances")}, {14, changedNote}}));
    window.sheetFileMayHaveChanged();
    QCOMPARE(untilShown(window).back(), Outcome::Shown);
    QVERIFY(holdsText(view, QStringLiteral("Vacances")));
    const QTextCursor now = view.textCursor();
    QCOMPARE(now.block().blockNumber(), dayBlock(view, 14).blockNumber());
    if (offset >= 0) QCOMPARE(now.positionInBlock(), offset);
    QTest::keyClicks(&view, QStringLiteral("x"));
    const QString typed = dayBlock(view, 14).text();
    QVERIFY2(typed.startsWith(QStringLiteral("Vendredi")) &&
                 typed.indexOf(QLatin1Char('x')) > typed.indexOf(QStringLiteral("14/06/2024:")),
             qPrintable(typed));
    QVERIFY(window.sheetNotes().dayHoldsNotes[13]);
  }

  // A dialog open over the sheet: the file waits for it to close.
  void noReloadUnderADialog_data() {
    QTest::addColumn<QString>("opener");
    QTest::newRow("versions") << "VersionsPrecedentes";
    QTest::newRow("colour") << "boutoncouleur";
    QTest::newRow("font") << "latailleimpress";
  }
  void noReloadUnderADialog() {
    QFETCH(QString, opener);
    Talmana* shown = nullptr;
    QList<Outcome> underDialog;
    bool sheetKept = false;
    DialogScript dialogs([&](QDialog&) {
      replaceFile(after_);
      shown->sheetFileMayHaveChanged();
      underDialog << nextCheck(*shown);
      sheetKept = !holdsText(*shown->richEdit(), QStringLiteral("Vacances"));
      return int{QDialog::Rejected};
    });
    // A version to list, so the versions dialog opens.
    QVERIFY(QDir().mkpath(program_ + QStringLiteral("Anciennes versions")));
    QVERIFY(writeFile(program_ + QStringLiteral("Anciennes versions/Dodurada_6_2024 "
                                                "2024-06-09 10.00.00.rtf"),
                      before_));
    Talmana window(environment());
    shown = &window;
    if (auto* action = window.findChild<QAction*>(opener)) {
      action->trigger();
    } else {
      click(window, opener.toLatin1().constData());
    }
    // Some commands open more than one dialog: none let the file in.
    QVERIFY(!underDialog.isEmpty());
    QCOMPARE(underDialog.count(Outcome::Deferred), underDialog.size());
    QVERIFY(sheetKept);
    // Closed: the file is shown, unless the command left unsaved changes.
    Outcome outcome = Outcome::Deferred;
    while (outcome == Outcome::Deferred) outcome = nextCheck(window);
    QCOMPARE(outcome, window.holdsUnsavedNotes() ? Outcome::Kept : Outcome::Shown);
    QCOMPARE(holdsText(*window.richEdit(), QStringLiteral("Vacances")), outcome == Outcome::Shown);
  }

  // A character composed in an input method: no reload under it; once
  // committed, it is an unsaved note, and the sheet stays for the save.
  void noReloadWhileComposing() {
    const DialogScript dialogs;
    Talmana window(environment());
    QTextEdit& view = *window.richEdit();
    QTextCursor caret(dayBlock(view, 14));
    caret.movePosition(QTextCursor::EndOfBlock);
    view.setTextCursor(caret);
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QCoreApplication::sendEvent(&view, &composing);
    replaceFile(after_);
    window.sheetFileMayHaveChanged();
    QCOMPARE(nextCheck(window), Outcome::Deferred);
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("é"));
    QCoreApplication::sendEvent(&view, &committed);
    QCOMPARE(nextCheck(window), Outcome::Kept);
    QVERIFY(dayBlock(view, 14).text().endsWith(QStringLiteral("Dentiste 10hé")));
    QVERIFY(!holdsText(view, QStringLiteral("Vacances")));
  }

  // A file half written, or one a load refuses, is not shown: the sheet
  // stays, and the whole file is shown once written.
  void halfWrittenOrRefusedFileIsNotShown_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("half written, 13 day lines") << "half";
    QTest::newRow("refused, a NUL byte") << "refused";
  }
  void halfWrittenOrRefusedFileIsNotShown() {
    QFETCH(QString, kind);
    const DialogScript dialogs;
    Talmana window(environment());
    const QByteArray bad = kind == QLatin1String("half") ? after_.left(after_.indexOf("14/06/2024"))
                                                         : QByteArray("Vacances\0", 9);
    replaceFile(bad);
    window.sheetFileMayHaveChanged();
    QCOMPARE(nextCheck(window), Outcome::Kept);
    QVERIFY(!holdsText(*window.richEdit(), QStringLiteral("Vacances")));
    QVERIFY(holdsText(*window.richEdit(), QStringLiteral("Dentiste 10h")));
    replaceFile(after_);
    window.sheetFileMayHaveChanged();
    QCOMPARE(untilShown(window).back(), Outcome::Shown);
    QVERIFY(holdsText(*window.richEdit(), QStringLiteral("Vacances")));
  }

  // cp, nano and rsync --inplace write into the file itself: no entry of
  // the folder changes, the file's own watch sees it.
  void fileRewrittenInPlaceIsSeen() {
    const DialogScript dialogs;
    Talmana window(environment());
    {
      QFile file(monthFile());
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QCOMPARE(file.write(after_), after_.size());
    }
    QCOMPARE(untilShown(window).back(), Outcome::Shown);
    QVERIFY(holdsText(*window.richEdit(), QStringLiteral("Vacances")));
  }
};

DODURADA_UI_TEST_MAIN(SheetReloadTest)
#include "tst_sheet_reload.moc"
