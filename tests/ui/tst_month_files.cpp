// Saving the displayed month next to the program and loading it back.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/window/Talmana.hpp"

using dodurada::Environment;
using dodurada::Talmana;
using dodurada::testing::DialogScript;
using dodurada::testing::frenchEnvironment;
using dodurada::testing::typeAfterLine;

namespace {

// Everything a user sees of the sheet: each line's text, colour and font.
QStringList appearance(const QTextDocument& document) {
  QStringList lines;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QString line = block.text();
    // Each fragment is a run of characters in one format, so a line with a note in another colour
    // yields several groups. An empty line has no fragments and stays an empty string.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      // Fills in what the fragment leaves unset from the document's default font. Two documents
      // that look alike then compare equal, even if only one of them states its font in full.
      const QFont font = format.font().resolve(document.defaultFont());
      line += QStringLiteral(" |%1 %2 b%3 u%4")
                  .arg(format.foreground().color().name(), font.family())
                  .arg(font.bold())
                  .arg(font.underline());
    }
    lines << line;
  }
  return lines;
}

}  // namespace

// Drives the save and load commands of real windows against real files, and checks the message
// boxes, the folders and the sheet. init() gives every case an empty program folder and a separate
// empty working folder, so a file written or read by a bare relative name would be noticed. A
// DialogScript is set up before the windows and collects each box as "title|text" together with
// its icon.
class MonthFileCommandsTest : public QObject {
  Q_OBJECT

 private:
  // One temporary folder serves all the cases, which is why init() has to empty its subfolders
  // itself.
  QTemporaryDir root_;
  // Ends with a slash, so a file name can be appended directly; startFolder_ has none and needs
  // one added.
  QString programFolder_;
  QString startFolder_;
  QString savedCurrent_;

  // The default date makes May 2024 the month displayed, hence Dodurada_5_2024.rtf in most cases.
  Environment environment(QDate today = QDate(2024, 5, 14)) const {
    return frenchEnvironment(today, programFolder_);
  }

 private slots:
  void init() {
    QVERIFY(root_.isValid());
    programFolder_ = root_.filePath(QStringLiteral("programme/"));
    startFolder_ = root_.filePath(QStringLiteral("ailleurs"));
    // Clears what the previous case or data row left, including a folder made at the month file's
    // name.
    QDir(programFolder_).removeRecursively();
    QDir(startFolder_).removeRecursively();
    QVERIFY(QDir().mkpath(programFolder_));
    QVERIFY(QDir().mkpath(startFolder_));
    // Must be read before the change below, or cleanup() would return to the test's own folder.
    savedCurrent_ = QDir::currentPath();
    // Started from another folder than the program's.
    QVERIFY(QDir::setCurrent(startFolder_));
  }
  // Also takes the process out of startFolder_ before the next init() deletes it.
  void cleanup() { QDir::setCurrent(savedCurrent_); }

  void savedSheetWithNotesComesBackAfterARestart() {
    DialogScript boxes;
    QStringList saved;
    {
      Talmana window(environment());
      // The accents and the euro sign, which Latin-1 lacks, check that the file's encoding keeps
      // such characters.
      typeAfterLine(window.richEdit(), 16, QStringLiteral(" réunion à 10h, 5 €"));
      saved = appearance(*window.richEdit()->document());
      window.lenregistrerClick();
    }
    QVERIFY(QFile::exists(programFolder_ + "Dodurada_5_2024.rtf"));
    // A file name resolved against the working folder would have ended up here.
    QVERIFY(!QFile::exists(startFolder_ + "/Dodurada_5_2024.rtf"));
    QCOMPARE(QDir::currentPath(), startFolder_);
    QCOMPARE(boxes.messages, QStringList{"Information|Fichier enregistré."});
    QCOMPARE(boxes.icons, QList<int>{QMessageBox::Information});

    // The month's file is shown as the sheet, and Lire reads it again.
    Talmana restarted(environment());
    // Matches before any load command, so the new window has read the month's file by itself.
    QCOMPARE(appearance(*restarted.richEdit()->document()), saved);
    QVERIFY(!restarted.holdsUnsavedNotes());
    // Moves the cursor away from the start, so that finding it at 0 afterwards shows that the load
    // put it there.
    restarted.richEdit()->moveCursor(QTextCursor::End);
    restarted.lirelemoisClick();
    // Being the second message in all, it also shows that the restart opened no box. value() gives
    // an empty string if there is none, which fails the comparison instead of stopping the
    // program.
    QCOMPARE(boxes.messages.value(1), QStringLiteral("Dodurada|Fichier lu."));
    QCOMPARE(boxes.icons.value(1), int{QMessageBox::NoIcon});
    QCOMPARE(appearance(*restarted.richEdit()->document()), saved);
    QCOMPARE(restarted.richEdit()->textCursor().position(), 0);
    QCOMPARE(QDir::currentPath(), startFolder_);
  }

  void fileNameComesFromTheBars_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("May 2024") << 2024 << 5 << "Dodurada_5_2024.rtf";
    QTest::newRow("December 2030") << 2030 << 12 << "Dodurada_12_2030.rtf";
    // The lowest year the bar allows; the month has no leading zero.
    QTest::newRow("January 2008") << 2008 << 1 << "Dodurada_1_2008.rtf";
  }
  void fileNameComesFromTheBars() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QString, fileName);
    DialogScript boxes;
    Talmana window(environment());
    window.findChild<QScrollBar*>(QStringLiteral("ScrollBar1"))->setValue(year);
    window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(month);
    window.lenregistrerClick();
    // Compares the whole list, so a second file or one under another name fails too.
    QCOMPARE(QDir(programFolder_).entryList(QDir::Files), QStringList{fileName});
  }

  void plainTextFileLoadsAsText() {
    QFile file(programFolder_ + "Dodurada_5_2024.rtf");
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The byte E9 is "é" in Latin-1 and is not valid UTF-8 here, so the loader has to fall back on
    // a one-byte encoding. The expected text also shows each CRLF as one line break, and no empty
    // line after the last.
    file.write("Mai         2024\r\nDimanche  05/05/2024: r\xe9union\r\n");
    // Flushes the data to disk before the window reads the file.
    file.close();
    DialogScript boxes;
    Talmana window(environment());
    window.lirelemoisClick();
    QCOMPARE(boxes.messages, QStringList{"Dodurada|Fichier lu."});
    QCOMPARE(window.richEdit()->toPlainText(),
             QStringLiteral("Mai         2024\nDimanche  05/05/2024: réunion"));
  }

  void failedLoadLeavesTheViewAsItWas_data() {
    QTest::addColumn<QString>("what");
    QTest::newRow("no file") << "missing";
    QTest::newRow("file only where the program was started") << "startFolder";
  }
  void failedLoadLeavesTheViewAsItWas() {
    QFETCH(QString, what);
    const QString name = QStringLiteral("Dodurada_5_2024.rtf");
    // Puts a valid file where a relative name would find it; the load must still answer "Fichier
    // non trouvé.".
    if (what == "startFolder") {
      QFile file(startFolder_ + "/" + name);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("{\\rtf1 ailleurs}");
    }
    DialogScript boxes;
    Talmana window(environment());
    typeAfterLine(window.richEdit(), 5, QStringLiteral(" note"));
    // HTML rather than plain text, so a change of formatting would be noticed as well.
    const QString before = window.richEdit()->document()->toHtml();
    window.lirelemoisClick();
    QCOMPARE(boxes.messages, QStringList{"Dodurada|Fichier non trouvé."});
    QCOMPARE(window.richEdit()->document()->toHtml(), before);
    // The cursor is expected at the start even though nothing was loaded.
    QCOMPARE(window.richEdit()->textCursor().position(), 0);
  }

  // A month file that is there but refused gets the error report with the
  // reason, never "Fichier non trouvé.", and the view stays as it was.
  void refusedFileIsReportedWithItsReason_data() {
    QTest::addColumn<QByteArray>("data");  // empty: a folder at the file's name
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder at the file's name") << QByteArray() << "c'est un dossier";
    // The length is given because the constructor would otherwise stop at the NUL: 5 + 1 + 5 = 11
    // bytes.
    QTest::newRow("a NUL byte") << QByteArray("notes\0notes", 11)
                                << "il contient un octet nul : ce n'est ni du RTF ni du texte";
    // Each replace swaps one byte for one, so the length stays 1,000,001, one more than the limit
    // named in the message.
    QTest::newRow("beyond the character limit")
        << QByteArray(1'000'001, 'a').replace(3000, 1, " ").replace(6000, 1, " ")
        << "il dépasse 1\u202F000\u202F000 caractères";
  }
  void refusedFileIsReportedWithItsReason() {
    QFETCH(QByteArray, data);
    QFETCH(QString, reason);
    const QString path = programFolder_ + QStringLiteral("Dodurada_5_2024.rtf");
    // Empty data marks the row that needs a folder instead of a file.
    if (data.isEmpty()) {
      QVERIFY(QDir().mkdir(path));
    } else {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(data), data.size());
    }
    DialogScript boxes;
    Talmana window(environment());
    typeAfterLine(window.richEdit(), 5, QStringLiteral(" note"));
    const QString before = window.richEdit()->document()->toHtml();
    window.findChild<QPushButton*>(QStringLiteral("lirelemois"))->click();
    QCOMPARE(boxes.icons, QList<int>{QMessageBox::Critical});
    QCOMPARE(
        boxes.messages,
        QStringList{
            QStringLiteral("Dodurada|Impossible de lire le fichier %1 : %2.").arg(path, reason)});
    QCOMPARE(window.richEdit()->document()->toHtml(), before);
    // Replacing the document's content would clear its undo history, so this shows that the typed
    // note was left alone and not put back.
    QVERIFY(window.richEdit()->document()->isUndoAvailable());
  }

  void failedSaveShowsTheErrorReportAndWritesNothing_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("message");
    QTest::newRow("program folder gone") << "noFolder"
                                         << "Erreur d'entrée/sortie";
    QTest::newRow("a folder at the file's name") << "folder"
                                                 << "Dodurada_5_2024.rtf";
  }
  void failedSaveShowsTheErrorReportAndWritesNothing() {
    QFETCH(QString, what);
    QFETCH(QString, message);
    DialogScript boxes;
    Talmana window(environment());
    // Removed only after the window is built, so the folder disappears while the program is
    // running.
    if (what == "noFolder") QVERIFY(QDir(programFolder_).removeRecursively());
    if (what == "folder")
      QVERIFY(QDir(programFolder_).mkdir(QStringLiteral("Dodurada_5_2024.rtf")));
    // Through the button, as the user does: the error report ends the command.
    window.findChild<QPushButton*>(QStringLiteral("lenregistrer"))->click();
    QCOMPARE(boxes.icons, QList<int>{QMessageBox::Critical});
    QCOMPARE(boxes.messages.size(), 1);
    QVERIFY2(boxes.messages[0].startsWith(QStringLiteral("Dodurada|")),
             qPrintable(boxes.messages[0]));
    QVERIFY2(boxes.messages[0].contains(message), qPrintable(boxes.messages[0]));
    // Lists files only, so the folder placed at the month file's name does not count as something
    // written.
    const QStringList files =
        QDir(programFolder_).exists() ? QDir(programFolder_).entryList(QDir::Files) : QStringList{};
    QVERIFY2(files.isEmpty(), qPrintable(files.join(' ')));
    QVERIFY(QDir(startFolder_).entryList(QDir::Files).isEmpty());
  }

  void renderingReplacesLoadedText() {
    {
      DialogScript boxes;
      Talmana first(environment());
      typeAfterLine(first.richEdit(), 16, QStringLiteral(" note"));
      first.lenregistrerClick();
    }
    DialogScript boxes;
    Talmana window(environment());
    window.lirelemoisClick();
    // Makes sure the note was there first; otherwise its absence after the change of month would
    // prove nothing.
    QVERIFY(window.richEdit()->toPlainText().contains(QStringLiteral(" note")));
    window.findChild<QScrollBar*>(QStringLiteral("ScrollBar2"))->setValue(6);
    QVERIFY(!window.richEdit()->toPlainText().contains(QStringLiteral(" note")));
    QVERIFY(window.richEdit()->toPlainText().contains(QStringLiteral("Juin         2024")));
  }
};

DODURADA_UI_TEST_MAIN(MonthFileCommandsTest)
#include "tst_month_files.moc"
