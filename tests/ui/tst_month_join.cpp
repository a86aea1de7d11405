// Notes typed in two places are joined rather than one side retyped: Réunir
// in the question before a save over notes the sheet does not show, and in
// the question before "Lire le mois courant" drops unsaved notes.

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QMessageBox>
#include <QPushButton>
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
#include "store/MonthFileVersions.hpp"
#include "store/Recovery.hpp"
#include "tests/TestFiles.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/dialogs/ConflictCopyQuestion.hpp"
#include "ui/dialogs/RecoveryQuestion.hpp"
#include "ui/dialogs/UnsavedNotesQuestion.hpp"
#include "ui/dialogs/UnseenNotesQuestion.hpp"

using namespace dodurada;
using namespace dodurada::testing;

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

const QString kFile = QStringLiteral("Dodurada_6_2024.rtf");

// In June 2024's sheet the line of the nth is block 2 + n.
void typeOnDay(QTextEdit& view, int day, const QString& note) {
  QTextCursor cursor(view.document()->findBlockByNumber(2 + day));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(note);
}

// The text of a day's line, as the sheet on screen shows it.
QString dayLine(const Talmana& window, int day) {
  return window.richEdit()->document()->findBlockByNumber(2 + day).text();
}

struct Buttons {
  QStringList texts;
  QString defaultButton;
  QString escapeButton;
};

// The buttons of the box the call shows, answered Annuler.
Buttons buttonsOf(const std::function<void()>& ask) {
  Buttons seen;
  const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
    auto& box = static_cast<QMessageBox&>(dialog);
    for (QAbstractButton* button : box.buttons()) seen.texts << button->text();
    seen.texts.sort();
    seen.defaultButton = box.defaultButton()->text();
    seen.escapeButton = box.escapeButton()->text();
    return int{QMessageBox::Cancel};
  });
  ask();
  setModalRunner(previous);
  return seen;
}

// Answers the conflict copies' questions with `answer`, and every other box
// as DialogScript does; remembers the questions and the errors reported.
class ConflictScript {
 public:
  explicit ConflictScript(int answer)
      : previous_(setModalRunner([this, answer](QDialog& dialog) {
          auto* box = qobject_cast<QMessageBox*>(&dialog);
          if (box != nullptr && box->objectName() == QLatin1String(kConflictCopyQuestion)) {
            asked << box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') +
                         box->informativeText();
            return answer;
          }
          if (box != nullptr && dialog.objectName() == QLatin1String("errorReport")) {
            errors << box->text();
          }
          return int{QMessageBox::Ok};
        })) {}
  ~ConflictScript() { setModalRunner(std::move(previous_)); }
  ConflictScript(const ConflictScript&) = delete;
  ConflictScript& operator=(const ConflictScript&) = delete;

  QStringList asked;
  QStringList errors;

 private:
  ModalRunner previous_;
};

const QString kCopy = QStringLiteral("Dodurada_6_2024 (conflicted copy 2024-06-10 101010).rtf");
const QString kSameCopy =
    QStringLiteral("Dodurada_6_2024.sync-conflict-20240610-101010-ABCDEFG.rtf");
const QString kRefusedCopy = QStringLiteral("Dodurada_6_2024 (copie en conflit de Marie).rtf");

// The month file holds "Dentiste 14h" on the 3rd, as `here` shows it; the
// other computer's save, left by the sync tool as the copy `copy`, made it
// "Dentiste 15h30".
void makeCopyOfOtherComputer(const QString& program, const QString& copy, Talmana& here,
                             const std::function<Environment()>& environment) {
  const QString file = program + kFile;
  const QByteArray common = readFile(file);
  {
    Talmana there(environment());
    QTextCursor cursor = there.richEdit()->document()->find(QStringLiteral("14h"));
    cursor.insertText(QStringLiteral("15h30"));
    click(there, "lenregistrer");
    there.richEdit()->document()->setModified(false);
  }
  QVERIFY(QFile::rename(file, program + copy));
  QVERIFY(writeFile(file, common));
  (void)here;
}

}  // namespace

class MonthJoinTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  QString data_;

  Environment environment() const {
    return Environment{QDate(2024, 6, 10), QLocale(QLocale::French, QLocale::France), program_,
                       data_};
  }

  // Saves June with a note on the 14th, and gives a copy's content that
  // holds one more, on the 20th.
  QByteArray savedAndCopyWithANoteMore() const {
    DialogScript dialogs;
    Talmana first(environment());
    typeOnDay(*first.richEdit(), 14, QStringLiteral(" Dentiste"));
    click(first, "lenregistrer");
    typeOnDay(*first.richEdit(), 20, QStringLiteral(" Piscine"));
    QByteArray other = rtf::writeRtf(*first.richEdit()->document());
    first.richEdit()->document()->setModified(false);
    return other;
  }

 private slots:
  void init() {
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/programme/"));
    data_ = root_.filePath(QStringLiteral("case/data/"));
    QVERIFY(QDir().mkpath(program_));
  }

  void questionsOfferToJoin() {
    const Buttons unseen = buttonsOf([] { askAboutUnseenNotes(nullptr, 6, 2024); });
    QCOMPARE(unseen.texts, (QStringList{QStringLiteral("&Annuler"), QStringLiteral("&Remplacer"),
                                        QStringLiteral("Ré&unir")}));
    QCOMPARE(unseen.defaultButton, QStringLiteral("Ré&unir"));
    QCOMPARE(unseen.escapeButton, QStringLiteral("&Annuler"));
    const Buttons reading = buttonsOf([] { askAboutUnsavedNotes(nullptr, 6, 2024, true); });
    QVERIFY(reading.texts.contains(QStringLiteral("Ré&unir")));
    QCOMPARE(reading.escapeButton, QStringLiteral("&Annuler"));
    // Elsewhere the sheet is left or kept, never joined with a file.
    const Buttons leaving = buttonsOf([] { askAboutUnsavedNotes(nullptr, 6, 2024); });
    QVERIFY(!leaving.texts.contains(QStringLiteral("Ré&unir")));
  }

  // Two copies on one folder: A saves a note on the 14th; B, which showed
  // the file before, types one on the 20th and joins.
  void saveJoinsWithTheOtherCopysSave() {
    DialogScript dialogs;
    dialogs.unseenAnswer = QMessageBox::Apply;
    Talmana first(environment());
    typeOnDay(*first.richEdit(), 1, QStringLiteral(" Anniversaire"));
    click(first, "lenregistrer");
    Talmana second(environment());  // shows the file with the 1st's note

    typeOnDay(*first.richEdit(), 14, QStringLiteral(" Dentiste"));
    click(first, "lenregistrer");
    const QByteArray firstsSave = readFile(program_ + kFile);
    const QString changed =
        QFileInfo(program_ + kFile).lastModified().toString(u"dd/MM/yyyy à HH:mm");
    typeOnDay(*second.richEdit(), 20, QStringLiteral(" Piscine"));
    dialogs.messages.clear();
    click(second, "lenregistrer");

    QCOMPARE(dialogs.unseen.size(), 1);
    QVERIFY2(dialogs.unseenDetails.front().startsWith(
                 QStringLiteral("Il a été modifié sur le disque le %1.").arg(changed)),
             qPrintable(dialogs.unseenDetails.front()));
    QCOMPARE(dialogs.messages.size(), 2);
    QVERIFY2(dialogs.messages.front().contains(QStringLiteral("Réunies : 1 note ajoutée")),
             qPrintable(dialogs.messages.front()));
    QCOMPARE(dialogs.messages.back(), QStringLiteral("Information|Fichier enregistré."));
    const QByteArray joined = readFile(program_ + kFile);
    QVERIFY(joined.contains("Dentiste"));
    QVERIFY(joined.contains("Piscine"));
    QVERIFY(joined.contains("Anniversaire"));
    // The version replaced is the first copy's save.
    const std::vector<KeptVersion> versions = keptVersions(program_ + kFile);
    QVERIFY(!versions.empty());
    QCOMPARE(readFile(versions.front().path), firstsSave);
    // The second copy shows what it saved, and its next save asks nothing.
    QVERIFY(dayLine(second, 14).endsWith(QStringLiteral(" Dentiste")));
    QVERIFY(second.richEdit()->document()->toPlainText().contains(QStringLiteral("Piscine")));
    QVERIFY(!second.holdsUnsavedNotes());
    dialogs.unseen.clear();
    typeOnDay(*second.richEdit(), 21, QStringLiteral(" Marché"));
    click(second, "lenregistrer");
    QCOMPARE(dialogs.unseen, QStringList{});
    QVERIFY(readFile(program_ + kFile).contains("March"));
  }

  // "Lire le mois courant" with unsaved notes: Réunir shows the file's notes
  // and the sheet's, unsaved, over the file as read.
  void readingJoinsTheUnsavedNotes() {
    DialogScript dialogs;
    Talmana first(environment());
    Talmana second(environment());
    typeOnDay(*first.richEdit(), 14, QStringLiteral(" Dentiste"));
    click(first, "lenregistrer");
    const QByteArray saved = readFile(program_ + kFile);
    typeOnDay(*second.richEdit(), 20, QStringLiteral(" Piscine"));

    dialogs.questionAnswer = QMessageBox::Apply;
    second.lirelemoisClick();

    QCOMPARE(dialogs.questions.size(), 1);
    QVERIFY(dayLine(second, 14).endsWith(QStringLiteral(" Dentiste")));
    QVERIFY(second.richEdit()->document()->toPlainText().contains(QStringLiteral("Piscine")));
    QVERIFY(second.holdsUnsavedNotes());
    QCOMPARE(readFile(program_ + kFile), saved);
    // Its origin is the file read: the save replaces it without a question.
    click(second, "lenregistrer");
    QCOMPARE(dialogs.unseen, QStringList{});
    QVERIFY(readFile(program_ + kFile).contains("Dentiste"));
    QVERIFY(readFile(program_ + kFile).contains("Piscine"));
  }

  // A copy stopped with notes unsaved; the file was saved elsewhere since.
  // Récupérer shows the file's notes and the recovered ones, unsaved, over
  // the file as it is now.
  void recoveryJoinsAFileChangedSince() {
    {
      DialogScript dialogs;
      Talmana saver(environment());
      typeOnDay(*saver.richEdit(), 1, QStringLiteral(" Anniversaire"));
      click(saver, "lenregistrer");
      Talmana stopped(environment());
      typeOnDay(*stopped.richEdit(), 20, QStringLiteral(" Piscine"));
      QVERIFY(stopped.writeRecoveryNow());
      typeOnDay(*saver.richEdit(), 14, QStringLiteral(" Dentiste"));
      click(saver, "lenregistrer");
    }
    const QByteArray saved = readFile(program_ + kFile);
    int recoveryQuestions = 0;
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() == QLatin1String(kRecoveryQuestion)) {
        ++recoveryQuestions;
        return int{QMessageBox::Yes};
      }
      return int{QMessageBox::Cancel};
    });
    Talmana next(environment());
    next.offerRecoveries();
    setModalRunner(previous);

    QCOMPARE(recoveryQuestions, 1);
    QVERIFY(dayLine(next, 1).endsWith(QStringLiteral(" Anniversaire")));
    QVERIFY(dayLine(next, 14).endsWith(QStringLiteral(" Dentiste")));
    QVERIFY(next.richEdit()->document()->toPlainText().contains(QStringLiteral("Piscine")));
    QVERIFY(next.holdsUnsavedNotes());
    QCOMPARE(readFile(program_ + kFile), saved);
    QCOMPARE(next.sheetOrigin(), monthFileAsItIs(program_ + kFile));
    DialogScript dialogs;
    click(next, "lenregistrer");
    QCOMPARE(dialogs.unseen, QStringList{});
    const QByteArray joined = readFile(program_ + kFile);
    QVERIFY(joined.contains("Dentiste"));
    QVERIFY(joined.contains("Piscine"));
  }

  // Beside the month file: a copy with a note the file lacks, an older one
  // with nothing new, and one the reader refuses.
  void conflictCopiesAreJoinedAndKept_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("Réunir") << int{QMessageBox::Apply};
    QTest::newRow("Plus tard") << int{QMessageBox::Ignore};
  }
  void conflictCopiesAreJoinedAndKept() {
    QFETCH(int, answer);
    const bool join = answer == QMessageBox::Apply;
    {
      DialogScript dialogs;
      Talmana first(environment());
      typeOnDay(*first.richEdit(), 14, QStringLiteral(" Dentiste"));
      click(first, "lenregistrer");
      typeOnDay(*first.richEdit(), 20, QStringLiteral(" Piscine"));
      QVERIFY(writeFile(program_ + kCopy, rtf::writeRtf(*first.richEdit()->document())));
      QVERIFY(writeFile(program_ + kSameCopy, readFile(program_ + kFile)));
      QFile older(program_ + kSameCopy);
      QVERIFY(older.open(QIODevice::ReadWrite));
      QVERIFY(older.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                QFileDevice::FileModificationTime));
      QVERIFY(writeFile(program_ + kRefusedCopy, QByteArray("notes\0", 6)));
      first.richEdit()->document()->setModified(false);
    }
    const QByteArray saved = readFile(program_ + kFile);
    ConflictScript script(answer);
    Talmana window(environment());
    QCoreApplication::processEvents();

    QCOMPARE(script.asked,
             QStringList{QStringLiteral(
                             "Dodurada|Une copie en conflit de juin 2024 a été trouvée : « %1 ».|"
                             "Elle contient des notes que le fichier du mois n'a pas. Réunir les "
                             "ajoute à la feuille ; la copie sera gardée dans « Anciennes "
                             "versions ». Ignorer cette copie la range dans « Anciennes "
                             "versions » sans la réunir : « Versions précédentes… » la rend.")
                             .arg(kCopy)});
    QCOMPARE(script.errors.size(), 1);
    QVERIFY(script.errors.front().contains(kRefusedCopy));
    QCOMPARE(window.richEdit()->document()->toPlainText().contains(QStringLiteral("Piscine")),
             join);
    QCOMPARE(window.holdsUnsavedNotes(), join);
    // Shown again: the refusal was said, and Plus tard asks again.
    window.offerConflictCopies();
    QCOMPARE(script.errors.size(), 1);
    QCOMPARE(script.asked.size(), join ? 1 : 2);

    window.richEdit()->document()->setModified(true);
    click(window, "lenregistrer");
    QCOMPARE(readFile(program_ + kFile).contains("Piscine"), join);
    // Joined or holding nothing new, a copy goes to the old versions, whole;
    // one not joined, or refused, stays.
    const QString versions = program_ + QStringLiteral("Anciennes versions/");
    QCOMPARE(readFile(versions + kSameCopy), saved);
    QVERIFY(!QFileInfo::exists(program_ + kSameCopy));
    QCOMPARE(QFileInfo::exists(versions + kCopy), join);
    QCOMPARE(QFileInfo::exists(program_ + kCopy), !join);
    QVERIFY(QFileInfo::exists(program_ + kRefusedCopy));
  }

  // A copy that appears while the program runs is offered when it appears,
  // without the month drawn again; a link with a copy's name is refused
  // once, saying why. A join undone, or a copy put off, leaves the copy
  // beside the file at the save, offered again; a join saved moves it into
  // "Anciennes versions", listed there under its own name.
  void copyAppearingIsOfferedAndKeptOnlyOnceSaved_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("undo");
    QTest::addColumn<bool>("moved");
    QTest::newRow("Réunir, saved") << int{QMessageBox::Apply} << false << true;
    QTest::newRow("Réunir, undone") << int{QMessageBox::Apply} << true << false;
    QTest::newRow("Plus tard") << int{QMessageBox::Ignore} << false << false;
  }
  void copyAppearingIsOfferedAndKeptOnlyOnceSaved() {
    QFETCH(int, answer);
    QFETCH(bool, undo);
    QFETCH(bool, moved);
    const QString copy = QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf");
    const QString link = QStringLiteral("Dodurada_6_2024-portable-safeBackup-0001.rtf");
    const QByteArray other = savedAndCopyWithANoteMore();
    ConflictScript script(answer);
    Talmana window(environment());
    QCoreApplication::processEvents();
    QVERIFY(script.asked.isEmpty());
    QSignalSpy checked(&window, &Talmana::sheetFileChecked);
    QVERIFY(writeFile(program_ + copy, other));
    QVERIFY(QFile::link(program_ + QStringLiteral("ailleurs.rtf"), program_ + link));
    while (script.asked.isEmpty()) QVERIFY(checked.wait(10000));
    QCOMPARE(script.asked.size(), 1);
    QVERIFY(script.asked.front().contains(copy));
    QCOMPARE(script.errors.size(), 1);
    QVERIFY(script.errors.front().contains(link));
    QVERIFY(script.errors.front().contains(QStringLiteral("lien symbolique")));
    if (undo) window.richEdit()->document()->undo();
    QCOMPARE(holdsText(*window.richEdit(), QStringLiteral("Piscine")),
             answer == QMessageBox::Apply && !undo);

    window.richEdit()->document()->setModified(true);
    click(window, "lenregistrer");
    const QString versions = program_ + QStringLiteral("Anciennes versions/");
    QCOMPARE(QFileInfo::exists(versions + copy), moved);
    QCOMPARE(QFileInfo::exists(program_ + copy), !moved);
    QVERIFY(QFileInfo(program_ + link).isSymLink());
    QVERIFY(!QFileInfo::exists(versions + link));
    if (moved) {
      const std::vector<KeptVersion> kept = keptVersions(program_ + kFile);
      QVERIFY(std::ranges::any_of(
          kept, [&](const KeptVersion& version) { return version.copyName == copy; }));
      return;
    }
    // Offered again when the month is shown again; the link is not said twice.
    window.offerConflictCopies();
    QCOMPARE(script.asked.size(), 2);
    QCOMPARE(script.errors.size(), 1);
  }

  // A copy from the other computer, which changed one note, joined into a
  // sheet that erased another note the copy still holds: the erased note
  // stays erased, and once the join is saved the copy is kept with the old
  // versions, as every copy whose changes a save wrote, never left beside
  // the file for good.
  void copyJoinedOverAnErasedNoteIsKeptOnceSaved() {
    const QString copy = QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf");
    DialogScript dialogs;
    QByteArray common;
    {
      Talmana first(environment());
      typeOnDay(*first.richEdit(), 3, QStringLiteral(" Dentiste 14h"));
      typeOnDay(*first.richEdit(), 25, QStringLiteral(" Payer le loyer"));
      click(first, "lenregistrer");
    }
    common = readFile(program_ + kFile);
    Talmana here(environment());
    {
      // The other computer's save, left by the sync tool as a copy.
      Talmana there(environment());
      QTextCursor cursor = there.richEdit()->document()->find(QStringLiteral("14h"));
      cursor.insertText(QStringLiteral("15h30"));
      click(there, "lenregistrer");
      there.richEdit()->document()->setModified(false);
    }
    QVERIFY(QFile::rename(program_ + kFile, program_ + copy));
    QVERIFY(writeFile(program_ + kFile, common));
    QTextCursor erase = here.richEdit()->document()->find(QStringLiteral(" Payer le loyer"));
    erase.removeSelectedText();

    ConflictScript script(QMessageBox::Apply);
    here.offerConflictCopies();
    QCOMPARE(script.asked.size(), 1);
    QVERIFY(dayLine(here, 3).endsWith(QStringLiteral(" Dentiste 15h30")));
    QVERIFY(!holdsText(*here.richEdit(), QStringLiteral("Payer le loyer")));
    click(here, "lenregistrer");

    const QString saved = QString::fromUtf8(readFile(program_ + kFile));
    QVERIFY(saved.contains(QStringLiteral("Dentiste 15h30")));
    QVERIFY(!saved.contains(QStringLiteral("Payer le loyer")));
    QVERIFY(!QFileInfo::exists(program_ + copy));
    QVERIFY(QFileInfo::exists(program_ + QStringLiteral("Anciennes versions/") + copy));
    // Nothing left to offer when the month is shown again.
    here.offerConflictCopies();
    QCOMPARE(script.asked.size(), 1);
  }

  // Both computers changed the note of the 3rd; the copy's join keeps both
  // texts, and the user makes one note of them by hand. The save puts the
  // copy away although the file does not hold the copy's text: its changes
  // were joined, and it is never offered again. "Ignorer cette copie" puts
  // it away at once, unjoined, among the versions "Versions précédentes…"
  // lists.
  void copyIsUsedOnce_data() {
    QTest::addColumn<bool>("ignore");
    QTest::newRow("joined, then the two texts made one") << false;
    QTest::newRow("Ignorer cette copie") << true;
  }
  void copyIsUsedOnce() {
    QFETCH(bool, ignore);
    const QString copy = QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf");
    const QString versions = program_ + QStringLiteral("Anciennes versions/");
    DialogScript dialogs;
    {
      Talmana first(environment());
      typeOnDay(*first.richEdit(), 3, QStringLiteral(" Dentiste 14h"));
      click(first, "lenregistrer");
    }
    Talmana here(environment());
    makeCopyOfOtherComputer(program_, copy, here, [this] { return environment(); });
    QTextCursor edit = here.richEdit()->document()->find(QStringLiteral("14h"));
    edit.insertText(QStringLiteral("14h30"));

    QStringList asked;
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      if (dialog.objectName() != QLatin1String(kConflictCopyQuestion)) return int{QMessageBox::Ok};
      asked << dialog.objectName();
      if (!ignore) return int{QMessageBox::Apply};
      auto* button = dialog.findChild<QPushButton*>(QStringLiteral("ignoreCopy"));
      button->click();
      return int{QMessageBox::Ignore};
    });
    here.offerConflictCopies();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(holdsText(*here.richEdit(), QStringLiteral("Dentiste 15h30")), !ignore);
    QCOMPARE(QFileInfo::exists(program_ + copy), !ignore);
    if (!ignore) {
      // One note of the two, typed by hand.
      QTextCursor other = here.richEdit()->document()->find(QStringLiteral("Dentiste 15h30"));
      other.select(QTextCursor::BlockUnderCursor);
      other.removeSelectedText();
      QTextCursor mine = here.richEdit()->document()->find(QStringLiteral("14h30"));
      mine.insertText(QStringLiteral("15h"));
    }
    click(here, "lenregistrer");
    setModalRunner(previous);
    const QString saved = QString::fromUtf8(readFile(program_ + kFile));
    QVERIFY(
        saved.contains(ignore ? QStringLiteral("Dentiste 14h30") : QStringLiteral("Dentiste 15h")));
    QVERIFY(!saved.contains(QStringLiteral("15h30")));
    QVERIFY(!QFileInfo::exists(program_ + copy));
    QVERIFY(QFileInfo::exists(versions + copy));
    const std::vector<KeptVersion> kept = keptVersions(program_ + kFile);
    QVERIFY(std::ranges::any_of(
        kept, [&](const KeptVersion& version) { return version.copyName == copy; }));
    // Never offered again, the month shown again or the program started anew.
    ConflictScript script(QMessageBox::Apply);
    here.offerConflictCopies();
    Talmana again(environment());
    QCoreApplication::processEvents();
    QVERIFY(script.asked.isEmpty());
  }

  // A copy that appears while the folder's watch is blind (a network or
  // FUSE folder tells nothing) is offered within five seconds all the same,
  // with nothing drawn meanwhile.
  void copyAppearingUnwatchedIsOfferedWithinFiveSeconds() {
    const QString copy = QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf");
    const QByteArray other = savedAndCopyWithANoteMore();
    ConflictScript script(QMessageBox::Ignore);
    Talmana window(environment());
    QCoreApplication::processEvents();
    QVERIFY(script.asked.isEmpty());
    auto* watcher = window.findChild<QFileSystemWatcher*>();
    QVERIFY(watcher != nullptr);
    if (!watcher->directories().isEmpty()) watcher->removePaths(watcher->directories());
    if (!watcher->files().isEmpty()) watcher->removePaths(watcher->files());
    QElapsedTimer elapsed;
    elapsed.start();
    QVERIFY(writeFile(program_ + copy, other));
    QTRY_VERIFY_WITH_TIMEOUT(!script.asked.isEmpty(), 5000);
    QVERIFY(elapsed.elapsed() < 5000);
    QVERIFY(script.asked.front().contains(copy));
  }

  // A join of the file read, a reload of the file changed on the disk, or a
  // read, then undone: the sheet is again what it was over the origin it
  // had then (or the history stops at the read), and the save asks before
  // it replaces the notes of the file the sheet no longer shows.
  void undoNeverCrossesAChangeOfOrigin_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Lire, Réunir") << QStringLiteral("join");
    QTest::newRow("reloaded from the disk") << QStringLiteral("reload");
    QTest::newRow("Lire") << QStringLiteral("read");
  }
  void undoNeverCrossesAChangeOfOrigin() {
    QFETCH(QString, how);
    DialogScript dialogs;
    {
      Talmana first(environment());
      typeOnDay(*first.richEdit(), 14, QStringLiteral(" Dentiste"));
      click(first, "lenregistrer");
    }
    Talmana window(environment());
    QSignalSpy checked(&window, &Talmana::sheetFileChecked);
    if (how == QLatin1String("join")) typeOnDay(*window.richEdit(), 21, QStringLiteral(" Marché"));
    {
      Talmana other(environment());
      typeOnDay(*other.richEdit(), 20, QStringLiteral(" Piscine"));
      click(other, "lenregistrer");
      other.richEdit()->document()->setModified(false);
    }
    if (how == QLatin1String("join")) {
      dialogs.questionAnswer = QMessageBox::Apply;
      window.lirelemoisClick();
    } else if (how == QLatin1String("reload")) {
      while (!holdsText(*window.richEdit(), QStringLiteral("Piscine"))) {
        QVERIFY(checked.wait(10000));
      }
    } else {
      window.lirelemoisClick();
    }
    QVERIFY(holdsText(*window.richEdit(), QStringLiteral("Piscine")));
    QTextDocument& sheet = *window.richEdit()->document();
    if (how == QLatin1String("read")) {
      QVERIFY(!sheet.isUndoAvailable());
      return;
    }
    sheet.undo();
    QVERIFY(!holdsText(*window.richEdit(), QStringLiteral("Piscine")));
    sheet.setModified(true);
    dialogs.unseen.clear();
    click(window, "lenregistrer");
    QCOMPARE(dialogs.unseen.size(), 1);
    QVERIFY(readFile(program_ + kFile).contains("Piscine"));
    // Redone, the origin is the file read again: saved without a question.
    sheet.redo();
    QVERIFY(holdsText(*window.richEdit(), QStringLiteral("Piscine")));
    sheet.setModified(true);
    click(window, "lenregistrer");
    QCOMPARE(dialogs.unseen.size(), 1);
    QVERIFY(readFile(program_ + kFile).contains("Piscine"));
  }
};

DODURADA_UI_TEST_MAIN(MonthJoinTest)
#include "tst_month_join.moc"
