// A save never replaces notes the sheet does not show: the sheet knows the
// month file it was read from or saved to, and a save over any other content
// asks first (Remplacer, or Annuler which writes nothing and keeps the sheet
// unsaved).

#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <memory>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "rtf/RtfWriter.hpp"
#include "tests/TestFiles.hpp"

using namespace dodurada;
using namespace dodurada::testing;

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

const QString kFile = QStringLiteral("Dodurada_6_2024.rtf");
const QByteArray kSavedNotes = "{\\rtf1 notes d'avant : dentiste le 12\\par}";
const QString kQuestion =
    QStringLiteral("Le fichier de juin 2024 contient des notes que cette feuille n'affiche pas.");

void typeNote(QTextEdit& view, const QString& note) { typeAfterLine(&view, 14, note); }

// How the sheet about to be saved came to differ from the month file.
enum class Story {
  FileCameAfter,     // drawn at start; then a file with notes came
  AfterColour,       // loaded, then the colour command drew it afresh
  AfterFont,         // loaded, then the font command drew it afresh
  ReplacedOutside,   // loaded, then another program replaced the file
  SecondCopy,        // loaded by two copies; the other one saved first
  SameBytes,         // drawn at start; the file holds the very bytes it would write
  RemovedMeanwhile,  // loaded, then the file was removed
  LoadedAndSaved,    // loaded, typed, saved: its own file
};

}  // namespace

Q_DECLARE_METATYPE(Story)

class SheetOriginTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;

  Environment environment() const { return frenchEnvironment(QDate(2024, 6, 10), program_); }

 private slots:
  void init() {
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/"));
    QVERIFY(QDir().mkpath(program_));
  }

  void saveAsksBeforeReplacingUnseenNotes_data() {
    QTest::addColumn<Story>("story");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<int>("answer");
    const std::pair<const char*, Story> stories[] = {
        {"file written after the sheet was drawn", Story::FileCameAfter},
        {"file replaced from outside", Story::ReplacedOutside},
        {"a second copy saved first", Story::SecondCopy},
    };
    for (const auto& [name, story] : stories) {
      QTest::addRow("%s, Remplacer", name) << story << true << int{QMessageBox::Yes};
      QTest::addRow("%s, Annuler", name) << story << true << int{QMessageBox::Cancel};
    }
    // The colour and font commands keep the file's notes on the sheet.
    QTest::newRow("after the colour command")
        << Story::AfterColour << false << int{QMessageBox::Cancel};
    QTest::newRow("after the font command")
        << Story::AfterFont << false << int{QMessageBox::Cancel};
    QTest::newRow("the same bytes") << Story::SameBytes << false << int{QMessageBox::Cancel};
    QTest::newRow("file removed meanwhile")
        << Story::RemovedMeanwhile << false << int{QMessageBox::Cancel};
    QTest::newRow("its own file") << Story::LoadedAndSaved << false << int{QMessageBox::Cancel};
  }
  void saveAsksBeforeReplacingUnseenNotes() {
    QFETCH(Story, story);
    QFETCH(bool, asks);
    QFETCH(int, answer);
    const QString path = program_ + kFile;
    // A month with a file shows it when drawn: a file the sheet has not shown
    // is one that came after.
    if (story != Story::FileCameAfter) QVERIFY(writeFile(path, kSavedNotes));
    DialogScript dialogs([](QDialog&) { return int{QDialog::Rejected}; });
    dialogs.unseenAnswer = answer;
    Talmana window(environment());
    if (story == Story::FileCameAfter) QVERIFY(writeFile(path, kSavedNotes));
    std::unique_ptr<Talmana> other;
    QByteArray onDisk = kSavedNotes;
    if (story != Story::FileCameAfter && story != Story::SameBytes) window.lirelemoisClick();
    switch (story) {
      case Story::AfterColour:
        click(window, "boutoncouleur");
        break;
      case Story::AfterFont:
        click(window, "latailleimpress");
        break;
      case Story::ReplacedOutside:
        onDisk = "{\\rtf1 synchronisé depuis l'autre ordinateur}";
        QVERIFY(writeFile(path, onDisk));
        break;
      case Story::SecondCopy:
        other = std::make_unique<Talmana>(environment());
        other->lirelemoisClick();
        typeNote(*other->richEdit(), QStringLiteral(" note de l'autre copie"));
        click(*other, "lenregistrer");
        onDisk = readFile(path);
        QVERIFY(onDisk.contains("note de l'autre copie"));
        break;
      case Story::SameBytes:
        onDisk = rtf::writeRtf(*window.richEdit()->document());
        QVERIFY(writeFile(path, onDisk));
        // A drawn sheet is unchanged: the save button saves it all the same.
        window.richEdit()->document()->setModified(true);
        break;
      case Story::RemovedMeanwhile:
        QVERIFY(QFile::remove(path));
        break;
      case Story::LoadedAndSaved:
        typeNote(*window.richEdit(), QStringLiteral(" première note"));
        click(window, "lenregistrer");
        onDisk = readFile(path);
        break;
      default:
        break;
    }
    if (story != Story::SameBytes) typeNote(*window.richEdit(), QStringLiteral(" ma note"));
    dialogs.messages.clear();
    const QString onDiskTime = QFileInfo(path).lastModified().toString(u"yyyy-MM-dd HH.mm.ss");

    click(window, "lenregistrer");

    QCOMPARE(dialogs.unseen, asks ? QStringList{kQuestion} : QStringList{});
    const bool replaced = !asks || answer == QMessageBox::Yes;
    if (story != Story::SameBytes) {
      QCOMPARE(readFile(path).contains("ma note"), replaced);
    } else {
      QCOMPARE(readFile(path), onDisk);
    }
    QCOMPARE(window.holdsUnsavedNotes(), !replaced);
    QCOMPARE(dialogs.messages,
             replaced ? QStringList{"Information|Fichier enregistré."} : QStringList{});
    if (!replaced) QCOMPARE(readFile(path), onDisk);
    // What Remplacer replaced is kept.
    if (asks && replaced) {
      QVERIFY(QDir(program_ + QStringLiteral("Anciennes versions"))
                  .entryList(QDir::Files)
                  .contains(QStringLiteral("Dodurada_6_2024 %1.rtf").arg(onDiskTime)));
    }
    // Saved, the sheet is its file's: the next save asks nothing.
    if (replaced) {
      dialogs.unseen.clear();
      typeNote(*window.richEdit(), QStringLiteral(" encore"));
      click(window, "lenregistrer");
      QCOMPARE(dialogs.unseen, QStringList{});
      QVERIFY(readFile(path).contains("encore"));
    }
  }

  // Enregistrer in the question about unsaved notes saves through the same
  // guard: Annuler there cancels the move too.
  void unsavedNotesQuestionSavesThroughTheGuard() {
    DialogScript dialogs;
    dialogs.questionAnswer = QMessageBox::Save;
    dialogs.unseenAnswer = QMessageBox::Cancel;
    Talmana window(environment());
    // Written from another computer after the sheet was drawn.
    QVERIFY(writeFile(program_ + kFile, kSavedNotes));
    typeNote(*window.richEdit(), QStringLiteral(" ma note"));
    window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(7);
    QCOMPARE(dialogs.unseen, QStringList{kQuestion});
    QCOMPARE(window.monthPosition(), 6);
    QVERIFY(window.holdsUnsavedNotes());
    QCOMPARE(readFile(program_ + kFile), kSavedNotes);
  }
};

DODURADA_UI_TEST_MAIN(SheetOriginTest)
#include "tst_sheet_origin.moc"
