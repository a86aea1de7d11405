// "Rechercher dans les notes…": one window, found by Ctrl+F's menu item; the
// notes of the saved months and the unsaved ones of the sheet on screen; a
// result opened on its month, after the question about unsaved notes, the
// caret at the match; the keys and the names a screen reader gives.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/dialogs/NoteSearchWindow.hpp"
#include "ui/widgets/FocusRing.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// Types `note` at the end of the line of `day` (1 … 31) of the sheet shown.
void typeOnDay(QTextEdit& view, int day, const QString& note) {
  QTextCursor cursor(view.document()->findBlockByNumber(2 + day));
  cursor.movePosition(QTextCursor::EndOfBlock);
  cursor.insertText(note);
}

}  // namespace

class NoteSearchWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;
  QString program_;

  Environment environment() const {
    return Environment{QDate(2024, 7, 10), QLocale(QLocale::French, QLocale::France), program_};
  }

  // June 2024 saved with a note on the 14th, then July shown, as at start.
  std::unique_ptr<Talmana> windowWithSavedJune() {
    auto window = std::make_unique<Talmana>(environment());
    DialogScript dialogs;
    [&] { QVERIFY(window->showMonth(QDate(2024, 6, 1))); }();
    typeOnDay(*window->richEdit(), 14, QStringLiteral(" Dentiste dix heures"));
    [&] { QVERIFY(window->saveMonth(6, 2024)); }();
    [&] { QVERIFY(window->showMonth(QDate(2024, 7, 1))); }();
    return window;
  }

  static NoteSearchWindow* openSearch(Talmana& window) {
    window.findChild<QAction*>(QStringLiteral("RechercherDansLesNotes"))->trigger();
    return window.findChild<NoteSearchWindow*>(QLatin1String(kNoteSearchWindow));
  }

  // Types the words and waits for the results.
  static QStringList searchFor(NoteSearchWindow& search, const QString& words) {
    auto* field = search.findChild<QLineEdit*>(QLatin1String(kNoteSearchField));
    field->setText(words);
    if (!QTest::qWaitFor([&] { return !search.searching(); }, 5000)) return {QStringLiteral("…")};
    auto* list = search.findChild<QListWidget*>(QLatin1String(kNoteSearchResults));
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
    return rows;
  }

 private slots:
  void init() {
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/"));
    QVERIFY(QDir().mkpath(program_));
  }

  void oneWindowWithNamesAndKeys() {
    Talmana window(environment());
    auto* action = window.findChild<QAction*>(QStringLiteral("RechercherDansLesNotes"));
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), QStringLiteral("&Rechercher dans les notes…"));
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    NoteSearchWindow* search = openSearch(window);
    QVERIFY(search != nullptr);
    QCOMPARE(openSearch(window), search);
    QCOMPARE(window.findChildren<NoteSearchWindow*>().size(), 1);
    QVERIFY(search->isVisible());
    QVERIFY(!search->isModal());
    QCOMPARE(search->windowTitle(), QStringLiteral("Rechercher dans les notes"));
    QCOMPARE(search->findChild<QLineEdit*>(QLatin1String(kNoteSearchField))->accessibleName(),
             QStringLiteral("Mots à rechercher"));
    QCOMPARE(search->findChild<QListWidget*>(QLatin1String(kNoteSearchResults))->accessibleName(),
             QStringLiteral("Résultats"));
    auto* close = search->findChild<QPushButton*>(QLatin1String(kNoteSearchClose));
    QCOMPARE(close->text(), QStringLiteral("&Fermer"));
    QCOMPARE(close->accessibleName(), QStringLiteral("Fermer"));
  }

  void countLine_data() {
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("months");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << 0 << QStringLiteral("Aucune note trouvée.");
    QTest::newRow("one") << 1 << 1 << QStringLiteral("1 note trouvée dans 1 mois");
    QTest::newRow("several") << 3 << 2 << QStringLiteral("3 notes trouvées dans 2 mois");
  }
  void countLine() {
    QFETCH(int, notes);
    QFETCH(int, months);
    QFETCH(QString, text);
    QCOMPARE(hitCountText(notes, months), text);
  }

  // The sheet on screen counts as it is, unsaved notes included; the
  // saved month's file counts too. Each result is read whole.
  void findsSavedAndUnsavedNotes() {
    auto window = windowWithSavedJune();
    typeOnDay(*window->richEdit(), 3, QStringLiteral(" Rappeler le DENTISTE"));
    QVERIFY(window->holdsUnsavedNotes());
    NoteSearchWindow* search = openSearch(*window);
    QCOMPARE(searchFor(*search, QStringLiteral("dentiste")),
             (QStringList{QStringLiteral("mercredi 3 juillet 2024 — Rappeler le DENTISTE"),
                          QStringLiteral("vendredi 14 juin 2024 — Dentiste dix heures")}));
    QCOMPARE(search->findChild<QLabel*>(QLatin1String(kNoteSearchCount))->text(),
             QStringLiteral("2 notes trouvées dans 2 mois"));
    auto* list = search->findChild<QListWidget*>(QLatin1String(kNoteSearchResults));
    QCOMPARE(list->item(1)->data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("vendredi 14 juin 2024 — Dentiste dix heures"));
    QCOMPARE(searchFor(*search, QStringLiteral("mercredi")), QStringList());
    QCOMPARE(search->findChild<QLabel*>(QLatin1String(kNoteSearchCount))->text(),
             QStringLiteral("Aucune note trouvée."));
  }

  // Enter on a result shows its month, asking first about unsaved notes;
  // the caret is at the match, the search window stays open.
  void opensResult_data() {
    QTest::addColumn<bool>("unsaved");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("moves");
    QTest::newRow("nothing unsaved") << false << int{QMessageBox::Discard} << true;
    QTest::newRow("unsaved, Ne pas enregistrer") << true << int{QMessageBox::Discard} << true;
    QTest::newRow("unsaved, Annuler") << true << int{QMessageBox::Cancel} << false;
  }
  void opensResult() {
    QFETCH(bool, unsaved);
    QFETCH(int, answer);
    QFETCH(bool, moves);
    auto window = windowWithSavedJune();
    if (unsaved) typeOnDay(*window->richEdit(), 5, QStringLiteral(" piscine"));
    NoteSearchWindow* search = openSearch(*window);
    QCOMPARE(searchFor(*search, QStringLiteral("heures dentiste")),
             QStringList{QStringLiteral("vendredi 14 juin 2024 — Dentiste dix heures")});

    DialogScript dialogs;
    dialogs.questionAnswer = answer;
    auto* list = search->findChild<QListWidget*>(QLatin1String(kNoteSearchResults));
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);

    QCOMPARE(dialogs.questions.size(), unsaved ? 1 : 0);
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(search->isVisible());
    QTextEdit& view = *window->richEdit();
    if (!moves) {
      QCOMPARE(window->monthPosition(), 7);
      QVERIFY(window->holdsUnsavedNotes());
      QVERIFY(view.document()->toPlainText().contains(QStringLiteral("piscine")));
      return;
    }
    QCOMPARE(window->monthPosition(), 6);
    QCOMPARE(window->yearPosition(), 2024);
    const QTextCursor caret = view.textCursor();
    QCOMPARE(caret.block().blockNumber(), 2 + 14);
    QCOMPARE(caret.selectedText(), QStringLiteral("Dentiste dix heures"));
    QVERIFY(caret.block().text().endsWith(caret.selectedText()));
  }

  // The caret goes to the match within the day's notes, not to the same
  // word elsewhere, and by the note's text even in a paragraph below.
  void caretAtTheMatchOfThatDay() {
    auto window = windowWithSavedJune();
    typeOnDay(*window->richEdit(), 2, QStringLiteral(" Tennis"));
    typeOnDay(*window->richEdit(), 9, QStringLiteral(" kiné"));
    QTextCursor cursor(window->richEdit()->document()->findBlockByNumber(2 + 2));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Puis le kiné, et encore le kiné"));
    NoteSearchWindow* search = openSearch(*window);
    const QStringList rows = searchFor(*search, QStringLiteral("KINE"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0),
             QStringLiteral("mardi 2 juillet 2024 — Tennis Puis le kiné, et encore le kiné"));
    DialogScript dialogs;
    auto* list = search->findChild<QListWidget*>(QLatin1String(kNoteSearchResults));
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    // From the selection's start to the block's end.
    const auto fromMatch = [](const QTextCursor& caret) {
      return caret.block().text().mid(caret.selectionStart() - caret.block().position());
    };
    QTextCursor caret = window->richEdit()->textCursor();
    QCOMPARE(fromMatch(caret), QStringLiteral("kiné"));
    QCOMPARE(caret.selectedText(), QStringLiteral("kiné"));
    QVERIFY(caret.block().text().contains(QStringLiteral("09/07/2024")));
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    caret = window->richEdit()->textCursor();
    QCOMPARE(fromMatch(caret), QStringLiteral("kiné, et encore le kiné"));
  }

  // The keys from the sheet, each sequence starting with Ctrl+F there while
  // the search window stands open behind with two results: where the focus
  // ends, on which result, and what is selected in the field and the sheet.
  void searchKeys_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");  // "field", "results" or "sheet"
    QTest::addColumn<int>("row");        // the current result
    QTest::addColumn<QString>("fieldSelection");
    QTest::addColumn<QString>("sheetSelection");
    const QString words = QStringLiteral("dentiste");
    QTest::newRow("Ctrl+F: the words, selected") << "Ctrl+F"
                                                 << "field" << 0 << words << "";
    QTest::newRow("Down: the first result") << "Ctrl+F, Down"
                                            << "results" << 0 << ""
                                            << "";
    QTest::newRow("Down twice: the second") << "Ctrl+F, Down, Down"
                                            << "results" << 1 << ""
                                            << "";
    QTest::newRow("Up from the first: the field") << "Ctrl+F, Down, Up"
                                                  << "field" << 0 << words << "";
    QTest::newRow("Up from the second: the first") << "Ctrl+F, Down, Down, Up"
                                                   << "results" << 0 << ""
                                                   << "";
    QTest::newRow("Ctrl+F from the results") << "Ctrl+F, Down, Down, Ctrl+F"
                                             << "field" << 1 << words << "";
    QTest::newRow("Enter in the field: the first shown") << "Ctrl+F, Return"
                                                         << "field" << 0 << words << "Dentiste";
    QTest::newRow("Enter on the second: its words selected") << "Ctrl+F, Down, Down, Return"
                                                             << "results" << 1 << ""
                                                             << "dentiste";
  }
  void searchKeys() {
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(int, row);
    QFETCH(QString, fieldSelection);
    QFETCH(QString, sheetSelection);
    auto window = windowWithSavedJune();
    DialogScript dialogs;
    [&] { QVERIFY(window->showMonth(QDate(2024, 6, 1))); }();
    typeOnDay(*window->richEdit(), 20, QStringLiteral(" Rappeler le dentiste, mardi"));
    [&] { QVERIFY(window->saveMonth(6, 2024)); }();
    [&] { QVERIFY(window->showMonth(QDate(2024, 7, 1))); }();
    window->show();
    NoteSearchWindow* search = openSearch(*window);
    QCOMPARE(searchFor(*search, QStringLiteral("dentiste")).size(), 2);
    auto* field = search->findChild<QLineEdit*>(QLatin1String(kNoteSearchField));
    auto* list = search->findChild<QListWidget*>(QLatin1String(kNoteSearchResults));
    QTextEdit* sheet = window->richEdit();
    // Back to the sheet, the field's words no longer selected.
    field->deselect();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    sheet->setFocus();

    for (const QString& key : keys.split(QStringLiteral(", "))) {
      QWidget* target = QApplication::focusWidget();
      QVERIFY(target != nullptr);
      const QKeyCombination combination = QKeySequence::fromString(key)[0];
      QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
      // The window raised by Ctrl+F becomes active through the event loop.
      if (key == u"Ctrl+F") QVERIFY(QTest::qWaitForWindowActive(search));
      QTRY_VERIFY(!search->searching());
    }

    const QHash<QString, QWidget*> places{
        {QStringLiteral("field"), field}, {QStringLiteral("results"), list}, {"sheet", sheet}};
    QCOMPARE(QApplication::focusWidget(), places.value(focus));
    QCOMPARE(list->currentRow(), row);
    QCOMPARE(field->selectedText(), fieldSelection);
    if (focus == u"results") QVERIFY(FocusRing::shows(*list));
    const QTextCursor caret = sheet->textCursor();
    QCOMPARE(caret.selectedText(), sheetSelection);
    if (!sheetSelection.isEmpty()) {
      QCOMPARE(window->monthPosition(), 6);
      // In view, and drawn as a selection while the search window has the keys.
      QVERIFY(sheet->viewport()->rect().contains(sheet->cursorRect(caret)));
      const QPalette colours = sheet->palette();
      QCOMPARE(colours.color(QPalette::Inactive, QPalette::Highlight),
               colours.color(QPalette::Active, QPalette::Highlight));
    }
  }

  // Down typed before the results came goes to them once they come.
  void downBeforeTheResults() {
    auto window = windowWithSavedJune();
    NoteSearchWindow* search = openSearch(*window);
    QVERIFY(QTest::qWaitForWindowActive(search));
    auto* field = search->findChild<QLineEdit*>(QLatin1String(kNoteSearchField));
    auto* list = search->findChild<QListWidget*>(QLatin1String(kNoteSearchResults));
    field->setText(QStringLiteral("dentiste"));
    QVERIFY(search->searching());
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), field);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QCOMPARE(list->currentRow(), 0);
    QTest::keyClick(list, Qt::Key_Escape);
    QVERIFY(!search->isVisible());
  }
};

DODURADA_UI_TEST_MAIN(NoteSearchWindowTest)
#include "tst_note_search.moc"
