// The colour and font commands, the error report, quitting and the About box.

#include <QApplication>
#include <QColorDialog>
#include <QDateEdit>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <stdexcept>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/Fonts.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// Drives the main window through its buttons, menu and keys, and checks the sheet, the colour, the
// labels and the messages that come of it. Where a command opens dialogs, the test first sets up a
// DialogScript, whose handler fills in the dialog and returns its result, and then clicks. The
// handlers work by reference on the test's own variables, which steer the next answer and bring
// back what a dialog opened on. The redraw checks count on a window showing May 2024 and on notes
// typed after the last line.
const QString kNote = QStringLiteral("note");
const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0x00, 0x80, 0x00);
// Offered only in answers that are then cancelled, so blue on the sheet or among the opening
// colours means a cancelled choice was kept.
const QColor kBlue(0x00, 0x00, 0xFF);

void typeNote(QTextEdit& view) { typeAfterLine(&view, view.document()->blockCount() - 1, kNote); }

// A click on the picker's arrow, as the user opens its drop-down calendar.
void openDropDown(QDateEdit& picker) {
  // A QDateEdit with a calendar pop-up is drawn as an editable combo box, so the style is asked
  // for that control's arrow. The place of the arrow depends on the style and the picker's size,
  // hence no fixed coordinates.
  QStyleOptionComboBox option;
  option.initFrom(&picker);
  option.editable = true;
  option.subControls = QStyle::SC_All;
  const QRect arrow = picker.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxArrow, &picker);
  QTest::mouseClick(&picker, Qt::LeftButton, {}, arrow.center());
}

// The sheet's lines drawn again: 34 lines, Sundays red and every other line
// in `colour`, and the `notes` notes typed so far still after the last day,
// in the colour they were typed in.
void checkRedrawnSheet(const QTextEdit& view, const QColor& colour, int notes) {
  // A failing check here returns from this helper, not from the test that called it.
  const QTextDocument& sheet = *view.document();
  QCOMPARE(sheet.blockCount(), 34);
  // The count over the whole sheet and the ending of the last line together rule out a note that
  // was lost, doubled or moved to another line.
  QCOMPARE(sheet.toPlainText().count(kNote), notes);
  QVERIFY(sheet.lastBlock().text().endsWith(kNote.repeated(notes)));
  const QList<int> sundays{7, 14, 21, 28};  // May 2024
  for (int line = 0; line < 34; ++line) {
    QTextCursor first(sheet.findBlockByNumber(line));
    // charFormat() gives the format of the character before the cursor, so the cursor first steps
    // over the line's first character. Only that character is compared; the colour of a note at
    // the line's end plays no part.
    first.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    QCOMPARE(first.charFormat().foreground().color(), sundays.contains(line) ? kRed : colour);
  }
}

// Answers the colour dialog with `colour` and `result`; the font dialog with
// `font` and `fontResult`. Remembers the colour each colour dialog opened on.
struct Answers {
  // The order of the fields matters: undoTakesBackTheWholeCommand fills them by position.
  QColor colour;
  int colourResult = QDialog::Rejected;
  QFont font;
  int fontResult = QDialog::Rejected;
  QList<QColor> openedOn;

  int operator()(QDialog& dialog) {
    if (auto* colours = qobject_cast<QColorDialog*>(&dialog)) {
      // Read before setCurrentColor, which would otherwise replace the colour the dialog opened
      // on.
      openedOn << colours->currentColor();
      // Set even when the answer is Rejected, as when a user picks a colour and then cancels.
      colours->setCurrentColor(colour);
      return colourResult;
    }
    if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
      fonts->setCurrentFont(font);
      return fontResult;
    }
    // Other dialogs are refused, so an unexpected one does not count as accepted.
    return QDialog::Rejected;
  }
};

}  // namespace

class CommandsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test pairs this with the test of the same name and runs that once a row. The names and
  // types in QFETCH must match the columns added here.
  void colourCommandRendersWithConfirmedColour_data() {
    QTest::addColumn<QList<int>>("results");  // one answer a use of the command
    QTest::addColumn<QColor>("colour");       // the dialog's colour on every answer
    QTest::addColumn<QColor>("mainColour");
    QTest::addColumn<QList<QColor>>("openedOn");

    const int yes = QDialog::Accepted;
    const int no = QDialog::Rejected;
    QTest::newRow("accepted") << QList<int>{yes} << kGreen << kGreen << QList<QColor>{kBlack};
    QTest::newRow("cancelled") << QList<int>{no} << kGreen << kBlack << QList<QColor>{kBlack};
    QTest::newRow("reopens on the confirmed colour, not on a cancelled one")
        << QList<int>{yes, no, no} << kGreen << kGreen << QList<QColor>{kBlack, kGreen, kGreen};
  }
  void colourCommandRendersWithConfirmedColour() {
    QFETCH(QList<int>, results);
    QFETCH(QColor, colour);
    QFETCH(QColor, mainColour);
    QFETCH(QList<QColor>, openedOn);

    const auto window = makeWindow(QDate(2024, 5, 15));
    Answers answers;
    // The lambda refers to `answers` and does not copy it: the loop below changes the answer
    // between clicks, and openedOn is read at the end.
    DialogScript dialogs([&answers](QDialog& dialog) { return answers(dialog); });
    QColor expected = kBlack;
    int typed = 0;
    // In the row yes, no, no the first use accepts green and the next two browse to blue and
    // cancel. The expected colour stays green throughout, the dialogs open on black, green, green,
    // and the sheet holds 1, 2, then 3 notes.
    for (int result : results) {
      answers.colourResult = result;
      // A colour the user browses to and then cancels must be forgotten.
      answers.colour = result == QDialog::Accepted ? colour : kBlue;
      if (result == QDialog::Accepted) expected = colour;
      typeNote(*window->richEdit());
      click(*window, "boutoncouleur");
      checkRedrawnSheet(*window->richEdit(), expected, ++typed);
      // Drawn again with notes: a change to save, asked about by nothing.
      QVERIFY(window->holdsUnsavedNotes());
    }
    QCOMPARE(window->mainColour(), mainColour);
    QCOMPARE(answers.openedOn, openedOn);
    // The sheet held unsaved notes at each redraw, yet no message may have been shown.
    QCOMPARE(dialogs.messages, QStringList{});
  }

  // Checks the undo history step by step: the command first, then the typed note, then nothing
  // more.
  void undoTakesBackTheWholeCommand() {
    // One undo brings back the sheet as it was before the command, its font
    // included; a month change then starts a history of its own.
    const auto window = makeWindow(QDate(2024, 5, 15));
    Answers answers{kGreen,
                    QDialog::Accepted,
                    QFont(QStringLiteral("DejaVu Serif"), 14),
                    QDialog::Accepted,
                    {}};
    DialogScript dialogs([&answers](QDialog& dialog) { return answers(dialog); });
    QTextEdit& view = *window->richEdit();
    // Taken before the command, to compare with after the undo.
    const QString family = view.document()->defaultFont().family();
    typeNote(view);
    // This one click opens the font dialog and then the colour dialog. Both are accepted, so a
    // single undo has two changes to take back.
    click(*window, "latailleimpress");
    QCOMPARE(view.document()->defaultFont().family(), QStringLiteral("DejaVu Serif"));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    // First undo: black again and in the old font, with the note typed before the command still
    // there.
    checkRedrawnSheet(view, kBlack, 1);
    QCOMPARE(view.document()->defaultFont().family(), family);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    // The second undo takes back the note as a whole, not letter by letter.
    checkRedrawnSheet(view, kBlack, 0);
    QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
    // With nothing left to undo, the third must not go back past the drawing of the month and
    // empty the sheet.
    QCOMPARE(view.document()->blockCount(), 34);
  }

  // The rows cover the four pairs of answers. The two dialogs count separately: cancelling the
  // font neither skips the colour dialog nor discards its colour.
  void fontCommandOpensFontThenColourDialog_data() {
    QTest::addColumn<int>("fontResult");
    QTest::addColumn<int>("colourResult");
    QTest::addColumn<QString>("family");   // of the view afterwards
    QTest::addColumn<QString>("caption");  // lafonte afterwards
    QTest::addColumn<QColor>("mainColour");

    const int yes = QDialog::Accepted;
    const int no = QDialog::Rejected;
    QTest::newRow("both cancelled") << no << no << "MS Sans Serif"
                                    << "MS Sans Serif 10" << kBlack;
    QTest::newRow("font accepted, colour cancelled") << yes << no << "DejaVu Serif"
                                                     << "DejaVu Serif 14" << kBlack;
    QTest::newRow("both accepted") << yes << yes << "DejaVu Serif"
                                   << "DejaVu Serif 14" << kGreen;
    QTest::newRow("font cancelled, colour accepted") << no << yes << "MS Sans Serif"
                                                     << "MS Sans Serif 10" << kGreen;
  }
  void fontCommandOpensFontThenColourDialog() {
    QFETCH(int, fontResult);
    QFETCH(int, colourResult);
    QFETCH(QString, family);
    QFETCH(QString, caption);
    QFETCH(QColor, mainColour);

    const auto window = makeWindow(QDate(2024, 5, 15));
    // Kept whole, so that after a cancelled font dialog every attribute can be compared, not only
    // family and size.
    const QFont before = window->richEdit()->font();
    QFont offered(QStringLiteral("DejaVu Serif"));
    offered.setPointSize(14);
    Answers answers;
    answers.colour = kGreen;
    answers.colourResult = colourResult;
    answers.font = offered;
    answers.fontResult = fontResult;
    DialogScript dialogs([&answers](QDialog& dialog) { return answers(dialog); });
    typeNote(*window->richEdit());

    click(*window, "latailleimpress");

    QCOMPARE(dialogs.shown, (QStringList{"FontDialog1", "ColorDialog1"}));
    const QFont now = window->richEdit()->font();
    QCOMPARE(now.family(), family);
    QCOMPARE(window->richEdit()->document()->defaultFont().family(), family);
    if (fontResult == QDialog::Rejected)
      QCOMPARE(now, before);
    else
      QCOMPARE(now.pointSize(), 14);
    QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lafonte"))->text(), caption);
    QCOMPARE(window->mainColour(), mainColour);
    // The sheet must be in order after all four pairs, with the one note typed above kept.
    checkRedrawnSheet(*window->richEdit(), mainColour, 1);
  }

  void fontDialogOpensOnItsLastFont_data() {
    QTest::addColumn<QList<int>>("results");  // the font dialog's answers before the last opening
    QTest::addColumn<bool>("onChoice");       // reopens on the font chosen, else on the first

    const int yes = QDialog::Accepted;
    const int no = QDialog::Rejected;
    // Differs from Accepted (1) and Rejected (0), so the handler can tell OK without a choice from
    // OK after one.
    const int unchanged = -1;  // OK on the font as it opened
    QTest::newRow("at first") << QList<int>{} << false;
    QTest::newRow("after a chosen font") << QList<int>{yes} << true;
    QTest::newRow("after a cancelled choice") << QList<int>{no} << false;
    QTest::newRow("after OK on the first font") << QList<int>{unchanged} << false;
    QTest::newRow("after a choice, then OK unchanged") << QList<int>{yes, unchanged} << true;
  }
  void fontDialogOpensOnItsLastFont() {
    QFETCH(QList<int>, results);
    QFETCH(bool, onChoice);

    const auto window = makeWindow(QDate(2024, 5, 15));
    QList<QFont> openedOn;
    QFont chosen;
    int result = QDialog::Rejected;
    // The same click also opens the colour dialog. It is refused and left out of openedOn, which
    // thus has one entry a click.
    DialogScript dialogs([&](QDialog& dialog) -> int {
      auto* fonts = qobject_cast<QFontDialog*>(&dialog);
      if (fonts == nullptr) return QDialog::Rejected;
      openedOn << fonts->currentFont();
      if (result == -1) return QDialog::Accepted;
      QFont offered(QStringLiteral("DejaVu Serif"));
      offered.setPointSize(14);
      fonts->setCurrentFont(offered);
      // Read back from the dialog, since it may settle on a style of the family other than the one
      // offered. Italic and weight are later compared with this.
      if (result == QDialog::Accepted) chosen = fonts->currentFont();
      return result;
    });
    for (int answer : results) {
      result = answer;
      click(*window, "latailleimpress");
    }
    // One more opening, cancelled, serves only to record the font the dialog starts on. After the
    // answers yes and unchanged it is the third.
    result = QDialog::Rejected;
    click(*window, "latailleimpress");

    QCOMPARE(openedOn.size(), results.size() + 1);
    const QFont last = openedOn.constLast();
    if (onChoice) {
      QCOMPARE(last.family(), QStringLiteral("DejaVu Serif"));
      QCOMPARE(last.pointSize(), 14);
      QCOMPARE(last.italic(), chosen.italic());
      QCOMPARE(last.weight(), chosen.weight());
    } else {
      // The installed face that draws "MS Sans Serif" 13 px, regular.
      QCOMPARE(last.family(), QFontInfo(windowFont(13)).family());
      // The dialog must open on a real installed family, not on the generic name.
      QVERIFY(last.family() != QStringLiteral("Sans Serif"));
      // At 96 dots an inch, 13 pixels are 9.75 points, which round to 10.
      QCOMPARE(last.pointSize(), 10);
      QVERIFY(!last.bold());
      QVERIFY(!last.italic());
    }
    QVERIFY(!last.underline());
    QVERIFY(!last.strikeOut());
  }

  void fontDialogOkWithoutChangeKeepsLabelAndFace_data() {
    QTest::addColumn<bool>("chooseFirst");  // a font chosen beforehand
    QTest::addColumn<QString>("family");    // of the view's font afterwards
    QTest::addColumn<QString>("caption");   // lafonte afterwards

    QTest::newRow("the first font") << false << "MS Sans Serif"
                                    << "MS Sans Serif 10";
    QTest::newRow("a chosen font") << true << "DejaVu Serif"
                                   << "DejaVu Serif 14";
  }
  void fontDialogOkWithoutChangeKeepsLabelAndFace() {
    QFETCH(bool, chooseFirst);
    QFETCH(QString, family);
    QFETCH(QString, caption);

    const auto window = makeWindow(QDate(2024, 5, 15));
    // True only for the preparing click, if there is one; the clicks under test then press OK
    // without setting a font.
    bool change = chooseFirst;
    DialogScript dialogs([&change](QDialog& dialog) -> int {
      auto* fonts = qobject_cast<QFontDialog*>(&dialog);
      if (fonts == nullptr) return QDialog::Rejected;
      if (change) {
        QFont offered(QStringLiteral("DejaVu Serif"));
        offered.setPointSize(14);
        fonts->setCurrentFont(offered);
      }
      return QDialog::Accepted;
    });
    auto* lafonte = window->findChild<QLabel*>(QStringLiteral("lafonte"));
    if (chooseFirst) click(*window, "latailleimpress");
    change = false;
    // Without a font chosen beforehand, the measure is the window's 13 pixel font.
    const QFont before = chooseFirst ? window->richEdit()->font() : windowFont(13);

    // OK without touching anything, twice: nothing drifts.
    for (int time = 0; time < 2; ++time) {
      click(*window, "latailleimpress");
      QCOMPARE(lafonte->text(), caption);
      const QFont now = window->richEdit()->font();
      QCOMPARE(now.family(), family);
      // family() gives the name asked for, QFontInfo the face and size really used. Both must
      // hold, or the label could stay right while the text is drawn differently.
      QCOMPARE(QFontInfo(now).family(), QFontInfo(before).family());
      QCOMPARE(QFontInfo(now).pixelSize(), QFontInfo(before).pixelSize());
      QCOMPARE(now.bold(), false);
      QCOMPARE(now.underline(), false);
      // The view and its document each have a font, and the two must not part.
      QCOMPARE(window->richEdit()->document()->defaultFont(), now);
    }
  }

  // The choosers live for the whole run: every command opens the same one,
  // which keeps what the user set in it (custom colours, the last font).
  void choosersLiveForTheRun() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    QList<QDialog*> opened;
    DialogScript dialogs([&opened](QDialog& dialog) {
      opened.append(&dialog);
      return int{QDialog::Rejected};
    });
    click(*window, "boutoncouleur");
    click(*window, "latailleimpress");
    click(*window, "boutoncouleur");

    // Three clicks but four dialogs, as the font command opens the colour dialog after its own.
    // Entries 0, 2 and 3 of `opened` are therefore the colour dialog and entry 1 the font dialog.
    QCOMPARE(dialogs.shown,
             (QStringList{"ColorDialog1", "FontDialog1", "ColorDialog1", "ColorDialog1"}));
    QCOMPARE(opened.at(1)->parent(), window.get());
    for (QDialog* colours : {opened.at(2), opened.at(3)}) QCOMPARE(colours, opened.at(0));
    QCOMPARE(opened.at(0)->parent(), window.get());
  }

  void failingCommandEndsInTheErrorReport() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    DialogScript dialogs([](QDialog& dialog) -> int {
      // Thrown while the colour dialog is being answered, so the command ends without a colour.
      // Other dialogs, the error report among them, do not throw.
      if (qobject_cast<QColorDialog*>(&dialog)) throw std::runtime_error("Couleur indisponible");
      return QDialog::Rejected;
    });
    click(*window, "boutoncouleur");
    QCOMPARE(dialogs.shown, (QStringList{"ColorDialog1", "errorReport"}));
    QCOMPARE(dialogs.messages, QStringList{"Dodurada|Couleur indisponible"});
    QCOMPARE(window->mainColour(), kBlack);
  }

  void errorEscapingAnEventIsReported() {
    // An object whose event handler fails, outside any guarded handler.
    class Failing : public QObject {
     public:
      bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw std::runtime_error("Erreur de test");
        return QObject::event(event);
      }
    } failing;
    // Declared outside the block, as the script and its messages end with it.
    QStringList messages;
    {
      DialogScript dialogs;
      // Posted and then sent at once, so the event takes the application's own delivery, where the
      // exception has to be caught. A direct call of event() would pass that by. The queue owns
      // the event, hence the new.
      QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
      QCoreApplication::sendPostedEvents(&failing, QEvent::User);
      messages = dialogs.messages;
    }
    QCOMPARE(messages, QStringList{"Dodurada|Erreur de test"});
  }

  // Each row is a way of quitting, and the test picks its branch by the text in `how`.
  void quitEndsTheProgram_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+Q in the sheet") << "ctrl+q sheet";
    QTest::newRow("Ctrl+Q on the year bar") << "ctrl+q bar";
    QTest::newRow("Ctrl+Q with the picker's drop-down open") << "ctrl+q drop-down";
    QTest::newRow("menu item") << "menu";
    QTest::newRow("Quitter button") << "button";
    QTest::newRow("title bar close") << "close";
  }
  void quitEndsTheProgram() {
    QFETCH(QString, how);
    const auto window = makeWindow(QDate(2024, 5, 15));
    // The About box left open does not keep the program alive.
    QWidget about;
    window->setAboutBox(&about);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    click(*window, "leapropo");
    QVERIFY(about.isVisible());
    // Showing the About box may take the activation, and the shortcut needs the main window active
    // again.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // Runs once exec() has started its loop; a request to quit made before that would be lost. A
    // QVERIFY failing in here leaves only the lambda, and the guard below then ends the loop.
    QTimer::singleShot(0, window.get(), [&] {
      // Tested before the general case, because this text begins with "ctrl+q" too.
      if (how == QLatin1String("ctrl+q drop-down")) {
        auto* picker = window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
        picker->setFocus();
        openDropDown(*picker);
        QWidget* dropDown = QApplication::activePopupWidget();
        QVERIFY(dropDown != nullptr);
        // While a pop-up is open the keys go to it, so the shortcut is typed into its focused
        // widget, or into the pop-up itself if none has the focus.
        QWidget* target = dropDown->focusWidget() != nullptr ? dropDown->focusWidget() : dropDown;
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
      } else if (how.startsWith(QLatin1String("ctrl+q"))) {
        QWidget* target = how.endsWith(QLatin1String("sheet"))
                              ? static_cast<QWidget*>(window->richEdit())
                              : window->findChild<QWidget*>(QStringLiteral("ScrollBar1"));
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier);
      } else if (how == QLatin1String("menu")) {
        window->findChild<QAction*>(QStringLiteral("Quitter1"))->trigger();
      } else if (how == QLatin1String("button")) {
        click(*window, "lquitter");
      } else {
        window->close();
      }
    });
    // Should the request be lost, the loop still ends, with another code.
    QTimer guard;
    guard.setSingleShot(true);
    // Code 1 makes the comparison with 0 fail after five seconds, where the test would otherwise
    // hang.
    connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QApplication::exec(), 0);
  }

  void aboutButtonShowsTheAboutBox() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    click(*window, "leapropo");  // no box yet: nothing happens
    QWidget about;
    window->setAboutBox(&about);
    window->show();
    click(*window, "leapropo");
    QVERIFY(about.isVisible());
    // The About box opens beside the main window and does not replace it.
    QVERIFY(window->isVisible());
  }
};

// The class has Q_OBJECT in a .cpp file, so its generated moc code is included below, after the
// full definition; without it the program would not link.
DODURADA_UI_TEST_MAIN(CommandsTest)
#include "tst_commands.moc"
