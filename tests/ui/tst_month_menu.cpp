// The "Mois" menu: its items, their keys, and each item doing what its
// button does, questions included. No printer is reachable here (the test
// runs with a print server address nobody listens on).

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <memory>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// Each command is given to a fresh window over a freshly written June file, and what follows is
// recorded as five labelled strings. The button's record is the reference: the menu item and,
// where there is one, the key sequence must produce an equal list. Items without a button are
// checked by the names of the dialogs recorded, and the menu bar by comparing texts and shortcuts
// in order. Both window-driving tests rely on a DialogScript standing before the window is built
// and on the window being active before the command is given.
const QString kNote = QStringLiteral("rendez-vous chez le dentiste");
const QString kJuneFile = QStringLiteral("Dodurada_6_2024.rtf");

// How a command is given.
enum class Way { Button, MenuItem, Keys };

}  // namespace

Q_DECLARE_METATYPE(Way)

class MonthMenuTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  // Ends with a slash, because file names are appended to it directly. It is empty until
  // initTestCase has run.
  QString program_;

  // The fixed date makes June 2024 the current month, which matches the month and year in
  // kJuneFile.
  Environment environment() const { return frenchEnvironment(QDate(2024, 6, 15), program_); }

  // What the user meets when the command is given: the questions, the boxes
  // and dialogs, the month file, and whether the sheet holds the note.
  QStringList giveCommand(Way way, const QString& button, const QString& item,
                          const QKeySequence& keys, bool typed) {
    // Every run starts from the same folder. Otherwise a note saved by the button's run would
    // still be in the file when the item's run is recorded, and the two lists could agree or
    // differ for the wrong reason.
    QDir(program_).removeRecursively();
    QDir().mkpath(program_);
    QFile file(program_ + kJuneFile);
    if (!file.open(QIODevice::WriteOnly)) return {QStringLiteral("no month file")};
    file.write("{\\rtf1 copie d'hier}");
    file.close();

    // Declared before the window so that it is destroyed after it and covers the window's whole
    // life.
    DialogScript dialogs;
    Talmana window(environment());
    window.show();
    window.activateWindow();
    // Qt delivers shortcuts to the active window, so the key sequence would have no effect before
    // this point.
    if (!QTest::qWaitForWindowActive(&window)) return {QStringLiteral("window not active")};
    if (typed) {
      // This cursor edits the document directly, at its end, without moving the caret of the
      // editor.
      QTextCursor cursor(window.richEdit()->document());
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(kNote);
    }
    switch (way) {
      case Way::Button:
        window.findChild<QAbstractButton*>(button)->click();
        break;
      case Way::MenuItem:
        window.findChild<QAction*>(item)->trigger();
        break;
      case Way::Keys:
        // The keys go to the sheet itself, so the shortcut has to work while the user is writing
        // notes.
        window.richEdit()->setFocus();
        QTest::keySequence(window.richEdit(), keys);
        break;
    }
    // The note is plain ASCII, so its bytes can be looked for in the RTF as they are. A file that
    // cannot be opened counts as "non".
    QFile written(program_ + kJuneFile);
    const bool read = written.open(QIODevice::ReadOnly);
    // The order matters to the caller, which reads "shown" at index 1 and "messages" at index 2.
    // With nothing recorded, an entry is just its label, for example "shown: ".
    return QStringList{QStringLiteral("questions: ") + dialogs.questions.join(QLatin1Char(';')),
                       QStringLiteral("shown: ") + dialogs.shown.join(QLatin1Char(';')),
                       QStringLiteral("messages: ") + dialogs.messages.join(QLatin1Char(';')),
                       QStringLiteral("file holds the note: ") +
                           (read && written.readAll().contains(kNote.toUtf8()) ? "oui" : "non"),
                       QStringLiteral("sheet holds the note: ") +
                           (window.richEdit()->toPlainText().contains(kNote) ? "oui" : "non")};
  }

 private slots:
  void initTestCase() {
    QVERIFY(root_.isValid());
    program_ = root_.filePath(QStringLiteral("programme/"));
  }

  // "Mois" comes before "Quitter", which stays a command of the bar.
  void menuBarHoldsMoisThenQuitter() {
    Talmana window(environment());
    const QList<QAction*> bar = window.menuBar()->actions();
    // A failed QCOMPARE leaves the test function, so the indexes 0 and 1 below stay in range.
    QCOMPARE(bar.size(), 2);
    QVERIFY(bar[0]->menu() != nullptr);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Mois"));
    QCOMPARE(bar[1]->objectName(), QStringLiteral("Quitter1"));
    QCOMPARE(bar[1]->menu(), nullptr);

    QStringList items;
    for (QAction* action : bar[0]->menu()->actions()) {
      if (!action->isSeparator()) {
        // An action without a shortcut ends in a bare bar, as in "Imprimer|". PortableText keeps
        // the key names the same on every platform and in every language.
        items << action->text() + QLatin1Char('|') +
                     action->shortcut().toString(QKeySequence::PortableText);
      }
    }
    QCOMPARE(
        items,
        (QStringList{"&Lire le mois courant|Ctrl+O", "&Enregistrer le mois courant|Ctrl+S",
                     "&Rechercher dans les notes…|Ctrl+F", "&Versions précédentes…|",
                     "E&xporter en PDF…|Ctrl+E", "Exporter en i&Calendar…|",
                     "&Aperçu avant impression…|", "&Imprimer…|Ctrl+P", "Imprimer|",
                     "Mois &suivant|Ctrl+PgDown", "Mois &précédent|Ctrl+PgUp", "A&nniversaires…|",
                     "Calen&driers…|", "Pré&férences…|", "&Quitter|Ctrl+Q"}));
  }

  // The item and its keys give what the button gives, with the same
  // questions: a load asks about unsaved notes first, a save writes them,
  // printing without a printer offers the PDF.
  void itemAndKeysDoWhatTheButtonDoes_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("typed");
    // Button and item names are looked up exactly, case included: "lirelemois" is the button and
    // "LireLeMois" the action.
    const struct {
      const char* name;
      const char* button;
      const char* item;
      QKeySequence keys;
    } commands[] = {
        {"Lire le mois courant", "lirelemois", "LireLeMois",
         QKeySequence(QStringLiteral("Ctrl+O"))},
        {"Enregistrer le mois courant", "lenregistrer", "EnregistrerLeMois",
         QKeySequence(QStringLiteral("Ctrl+S"))},
        {"Imprimer", "pourimprimer", "Imprimer", QKeySequence()},
    };
    // Three commands, each with and without a typed note, give six rows.
    for (const auto& command : commands) {
      for (const bool typed : {false, true}) {
        QTest::addRow("%s, %s", command.name, typed ? "note typed" : "nothing typed")
            << QString::fromLatin1(command.button) << QString::fromLatin1(command.item)
            << command.keys << typed;
      }
    }
  }
  void itemAndKeysDoWhatTheButtonDoes() {
    QFETCH(QString, button);
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(bool, typed);
    const QStringList byButton = giveCommand(Way::Button, button, item, keys, typed);
    // The command did something the user sees.
    QVERIFY2(byButton[1] != QLatin1String("shown: ") || byButton[2] != QLatin1String("messages: "),
             qPrintable(byButton.join(QLatin1Char('\n'))));
    QCOMPARE(giveCommand(Way::MenuItem, button, item, keys, typed), byButton);
    // "Imprimer" has an empty sequence, so its rows compare only the button and the item.
    if (!keys.isEmpty()) QCOMPARE(giveCommand(Way::Keys, button, item, keys, typed), byButton);
  }

  // The commands without a button open their dialogs from the item and
  // from the keys alike.
  void itemsWithoutButtonOpenTheirDialogs_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("Versions précédentes…")
        << "VersionsPrecedentes" << QKeySequence() << "noVersions";
    QTest::newRow("Exporter en PDF…")
        << "ExporterEnPdf" << QKeySequence(QStringLiteral("Ctrl+E")) << "pdfOptionsDialog";
    QTest::newRow("Aperçu avant impression…")
        << "ApercuAvantImpression" << QKeySequence() << "printPreview";
    QTest::newRow("Imprimer…") << "ImprimerAvecDialogue" << QKeySequence(QStringLiteral("Ctrl+P"))
                               << "printDialog";
  }
  void itemsWithoutButtonOpenTheirDialogs() {
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, dialog);
    DialogScript dialogs;
    Talmana window(environment());
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.findChild<QAction*>(item)->trigger();
    // Checked as soon as trigger() returns, so the dialog must already be recorded by then.
    QCOMPARE(dialogs.shown, QStringList{dialog});
    if (keys.isEmpty()) return;
    window.richEdit()->setFocus();
    QTest::keySequence(window.richEdit(), keys);
    // The record accumulates: after Ctrl+P it holds "printDialog" twice, once from the item and
    // once from the keys.
    QCOMPARE(dialogs.shown, (QStringList{dialog, dialog}));
  }
};

DODURADA_UI_TEST_MAIN(MonthMenuTest)
#include "tst_month_menu.moc"
