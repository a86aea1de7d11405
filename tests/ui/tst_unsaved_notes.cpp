// Notes typed into the sheet are never dropped without a question: every way
// the sheet can be replaced or the program ended, each answer to the
// question, and the question box itself.

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <memory>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "tests/TestFiles.hpp"
#include "ui/dialogs/UnsavedNotesQuestion.hpp"

using namespace dodurada;
using namespace dodurada::testing;

// The ways a sheet is replaced or the program ends.
enum class Route {
  YearBar,
  MonthBar,
  PickedDate,
  PickedOtherYear,
  NextMonthKey,
  PreviousMonthKey,
  Load,
  QuitButton,
  QuitMenu,
  CtrlQ,
  WindowClose,
  SessionEnd
};
Q_DECLARE_METATYPE(Route)

// Unchanged: nothing typed, so nothing to ask.
enum class Answer { Save, Discard, Cancel, Unchanged };
Q_DECLARE_METATYPE(Answer)

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

const QString kNote = QStringLiteral("rendez-vous chez le dentiste");
const QString kMayFile = QStringLiteral("Dodurada_5_2024.rtf");
const QString kMayQuestion = QStringLiteral(
    "Dodurada|Les notes de mai 2024 n'ont pas été enregistrées.|Voulez-vous les enregistrer ?");
const QByteArray kOldFile = "{\\rtf1 copie d'hier}";

void typeNote(QTextEdit& view) { typeAfterLine(&view, 17, kNote); }
bool holdsNote(const Talmana& window) { return holdsText(*window.richEdit(), kNote); }

template <typename Widget>
Widget* child(const Talmana& window, const char* name) {
  return window.findChild<Widget*>(QLatin1String(name));
}

// Runs a quit route in the event loop; true when the program ends. A program
// that goes on leaves the loop a moment later with another code.
bool quits(Talmana& window, Route route) {
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return false;
  // Dies with this call, so it cannot end a later loop.
  QTimer goesOn;
  goesOn.setSingleShot(true);
  QObject::connect(&goesOn, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
  QTimer::singleShot(0, &window, [&window, &goesOn, route] {
    switch (route) {
      case Route::QuitButton:
        child<QPushButton>(window, "lquitter")->click();
        break;
      case Route::QuitMenu:
        child<QAction>(window, "Quitter1")->trigger();
        break;
      case Route::CtrlQ:
        window.richEdit()->setFocus();
        QTest::keyClick(window.richEdit(), Qt::Key_Q, Qt::ControlModifier);
        break;
      default:
        window.close();
        break;
    }
    goesOn.start(100);
  });
  return QApplication::exec() == 0;
}

// Takes the route; true when the action went through: the sheet replaced,
// the dialog opened, the program or the session ending.
bool take(Talmana& window, Route route, const DialogScript& dialogs) {
  const auto shows = [&window](const QString& month, int year) {
    return sheetLines(*window.richEdit()).value(1) == header(month, year);
  };
  switch (route) {
    case Route::YearBar:
      child<QScrollBar>(window, "ScrollBar1")->setValue(2025);
      return shows(QStringLiteral("Mai"), 2025);
    case Route::MonthBar:
      child<QScrollBar>(window, "ScrollBar2")->setValue(6);
      return shows(QStringLiteral("Juin"), 2024);
    case Route::PickedDate:
      // As the user's choice would, with its change signal.
      child<QDateEdit>(window, "DateTimePicker1")->setDate(QDate(2024, 8, 15));
      return shows(QStringLiteral("Août"), 2024);
    case Route::PickedOtherYear:
      child<QDateEdit>(window, "DateTimePicker1")->setDate(QDate(2031, 12, 24));
      return shows(QStringLiteral("Décembre"), 2031);
    case Route::NextMonthKey:
    case Route::PreviousMonthKey: {
      // Keys reach the window's shortcuts when it is the active one.
      window.show();
      window.activateWindow();
      if (!QTest::qWaitForWindowActive(&window)) return false;
      const bool next = route == Route::NextMonthKey;
      QTest::keyClick(window.richEdit(), next ? Qt::Key_PageDown : Qt::Key_PageUp,
                      Qt::ControlModifier);
      return next ? shows(QStringLiteral("Juin"), 2024) : shows(QStringLiteral("Avril"), 2024);
    }
    case Route::Load:
      child<QPushButton>(window, "lirelemois")->click();
      return dialogs.messages.contains(QStringLiteral("Dodurada|Fichier lu."));
    case Route::SessionEnd:
      return window.mayEndSession([] { return true; });
    default:
      return quits(window, route);
  }
}

// The sheet, its undo history and every control showing its month are as
// they were before the route was taken.
void checkSheetKept(const Talmana& window) {
  QVERIFY(holdsNote(window));
  QVERIFY(window.holdsUnsavedNotes());
  QCOMPARE(sheetLines(*window.richEdit()).value(1), header(QStringLiteral("Mai"), 2024));
  QCOMPARE(window.yearPosition(), 2024);
  QCOMPARE(window.monthPosition(), 5);
  QCOMPARE(child<QLabel>(window, "Labelan")->text(), QStringLiteral("2024"));
  QCOMPARE(child<QLabel>(window, "lesmois")->text(), QStringLiteral("5"));
  QCOMPARE(child<QDateEdit>(window, "DateTimePicker1")->date(), QDate(2024, 5, 1));
  QCOMPARE(child<QCalendarWidget>(window, "Calendar1")->monthShown(), 5);
  QCOMPARE(child<QCalendarWidget>(window, "Calendar1")->yearShown(), 2024);
  QTextDocument* document = window.richEdit()->document();
  QVERIFY(document->isUndoAvailable());
  document->undo();
  QVERIFY(!holdsNote(window));
  QCOMPARE(document->blockCount(), 34);
}

void addRouteRows(const char* answerName, Answer answer, QList<Route> except = {}) {
  const std::pair<const char*, Route> routes[] = {
      {"year bar", Route::YearBar},
      {"month bar", Route::MonthBar},
      {"date picked", Route::PickedDate},
      {"date of another year picked", Route::PickedOtherYear},
      {"Ctrl+Page Down", Route::NextMonthKey},
      {"Ctrl+Page Up", Route::PreviousMonthKey},
      {"load", Route::Load},
      {"Quitter button", Route::QuitButton},
      {"Quitter menu", Route::QuitMenu},
      {"Ctrl+Q", Route::CtrlQ},
      {"window closed", Route::WindowClose},
      {"session ending", Route::SessionEnd},
  };
  for (const auto& [name, route] : routes) {
    if (except.contains(route)) continue;
    QTest::addRow("%s, %s", name, answerName) << route << answer;
  }
}

}  // namespace

class UnsavedNotesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  QString data_;

  Environment environment(QDate today = QDate(2024, 5, 15)) const {
    return frenchEnvironment(today, program_, data_);
  }

 private slots:
  void init() {
    QVERIFY(root_.isValid());
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/programme/"));
    data_ = root_.filePath(QStringLiteral("case/data/"));
    QVERIFY(QDir().mkpath(program_));
  }

  void everyRouteAsksFirst_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<Answer>("answer");
    addRouteRows("Enregistrer", Answer::Save);
    addRouteRows("Ne pas enregistrer", Answer::Discard);
    addRouteRows("Annuler", Answer::Cancel);
    addRouteRows("nothing typed", Answer::Unchanged);
  }
  void everyRouteAsksFirst() {
    QFETCH(Route, route);
    QFETCH(Answer, answer);
    DialogScript dialogs;
    dialogs.questionAnswer = answer == Answer::Save     ? QMessageBox::Save
                             : answer == Answer::Cancel ? QMessageBox::Cancel
                                                        : QMessageBox::Discard;
    // A load has a file to read, which came from another computer after the
    // sheet was drawn: it holds notes this sheet does not show, so saving
    // over it is asked about too, and replaced here.
    dialogs.unseenAnswer = QMessageBox::Yes;
    const auto window = std::make_unique<Talmana>(environment());
    const bool oldFile = route == Route::Load;
    if (oldFile) QVERIFY(writeFile(program_ + kMayFile, kOldFile));
    if (answer != Answer::Unchanged) typeNote(*window->richEdit());
    QCOMPARE(window->holdsUnsavedNotes(), answer != Answer::Unchanged);

    const bool wentOn = take(*window, route, dialogs);

    // The sheet's own month is named, whatever the bars moved to.
    QCOMPARE(dialogs.questions,
             answer == Answer::Unchanged ? QStringList{} : QStringList{kMayQuestion});
    QCOMPARE(wentOn, answer != Answer::Cancel);
    QCOMPARE(dialogs.unseen.size(), oldFile && answer == Answer::Save ? 1 : 0);
    QVERIFY(!dialogs.shown.contains(QStringLiteral("errorReport")));
    // Enregistrer writes the sheet's own month file, note included.
    QCOMPARE(QDir(program_).entryList(QDir::Files),
             answer == Answer::Save || oldFile ? QStringList{kMayFile} : QStringList{});
    if (answer == Answer::Save) {
      QVERIFY(readFile(program_ + kMayFile).contains(kNote.toUtf8()));
    } else if (oldFile) {
      QCOMPARE(readFile(program_ + kMayFile), kOldFile);
    }
    if (answer == Answer::Cancel) {
      checkSheetKept(*window);
      if (route == Route::WindowClose) QVERIFY(window->isVisible());
    }
  }

  // A save that fails shows the error report and keeps the sheet: nothing
  // can be written, neither beside the program nor in the data folder. (A
  // load with no file there replaces nothing, so it asks nothing.)
  void failedSaveCancelsTheAction_data() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<Answer>("answer");
    addRouteRows("save failing", Answer::Save, {Route::Load});
  }
  void failedSaveCancelsTheAction() {
    QFETCH(Route, route);
    QFile blocker(root_.filePath(QStringLiteral("case/fichier")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    program_ = blocker.fileName() + QStringLiteral("/programme/");
    data_ = blocker.fileName() + QStringLiteral("/data/");
    DialogScript dialogs;
    dialogs.questionAnswer = QMessageBox::Save;
    const auto window = std::make_unique<Talmana>(environment());
    typeNote(*window->richEdit());

    QVERIFY(!take(*window, route, dialogs));

    QCOMPARE(dialogs.questions, QStringList{kMayQuestion});
    // No dialog of the action opens.
    QCOMPARE(dialogs.shown, QStringList{"errorReport"});
    QCOMPARE(dialogs.icons.value(0), int{QMessageBox::Critical});
    checkSheetKept(*window);
  }

  void questionNamesTheSheetsMonth_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("text");
    QTest::newRow("février") << QDate(2030, 2, 10)
                             << "Les notes de février 2030 n'ont pas été enregistrées.";
    QTest::newRow("août") << QDate(2024, 8, 31)
                          << "Les notes d'août 2024 n'ont pas été enregistrées.";
    QTest::newRow("décembre") << QDate(2058, 12, 1)
                              << "Les notes de décembre 2058 n'ont pas été enregistrées.";
  }
  void questionNamesTheSheetsMonth() {
    QFETCH(QDate, today);
    QFETCH(QString, text);
    DialogScript dialogs;
    dialogs.questionAnswer = QMessageBox::Save;
    Talmana window(environment(today));
    typeNote(*window.richEdit());
    child<QScrollBar>(window, "ScrollBar2")->setValue(today.month() == 1 ? 2 : 1);
    QCOMPARE(dialogs.questions.size(), 1);
    QCOMPARE(dialogs.questions[0].section(QLatin1Char('|'), 1, 1), text);
    const QString file = QStringLiteral("Dodurada_%1_%2.rtf").arg(today.month()).arg(today.year());
    QCOMPARE(QDir(program_).entryList(QDir::Files), QStringList{file});
  }

  // What leaves the sheet with nothing to ask.
  void unchangedSheetAsksNothing_data() {
    QTest::addColumn<QString>("after");
    QTest::newRow("a note saved") << "save";
    QTest::newRow("the sheet drawn again") << "render";
    QTest::newRow("a note typed and undone") << "undo";
    QTest::newRow("a note answered Ne pas enregistrer, then a move") << "discard";
  }
  void unchangedSheetAsksNothing() {
    QFETCH(QString, after);
    DialogScript dialogs;
    Talmana window(environment());
    QTextEdit& view = *window.richEdit();
    typeNote(view);
    if (after == "save") window.lenregistrerClick();
    if (after == "render") window.misenformClick();
    if (after == "undo") view.document()->undo();
    if (after == "discard") child<QScrollBar>(window, "ScrollBar2")->setValue(6);
    const qsizetype asked = dialogs.questions.size();
    QVERIFY(!window.holdsUnsavedNotes());
    child<QScrollBar>(window, "ScrollBar1")->setValue(2030);
    QCOMPARE(dialogs.questions.size(), asked);
    QVERIFY(window.mayEndSession([] { return true; }));
    QCOMPARE(dialogs.questions.size(), asked);
  }

  // A load that reads a file leaves nothing to ask about.
  void loadedSheetAsksNothing() {
    QFile file(program_ + kMayFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kOldFile);
    file.close();
    DialogScript dialogs;
    Talmana window(environment());
    window.lirelemoisClick();
    QCOMPARE(dialogs.messages, QStringList{"Dodurada|Fichier lu."});
    QVERIFY(!window.holdsUnsavedNotes());
    child<QScrollBar>(window, "ScrollBar2")->setValue(6);
    QCOMPARE(dialogs.questions, QStringList{});
  }

  // The session manager is asked for leave to ask only when there is
  // something to ask; without it, nothing is asked and the session ends.
  void sessionEndAsksOnlyWhenAllowed_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("managerAsked");
    QTest::addColumn<int>("questions");
    QTest::newRow("nothing typed") << false << true << false << 0;
    QTest::newRow("note typed, questions allowed") << true << true << true << 1;
    QTest::newRow("note typed, questions not allowed") << true << false << true << 0;
  }
  void sessionEndAsksOnlyWhenAllowed() {
    QFETCH(bool, typed);
    QFETCH(bool, allowed);
    QFETCH(bool, managerAsked);
    QFETCH(int, questions);
    DialogScript dialogs;
    Talmana window(environment());
    if (typed) typeNote(*window.richEdit());
    bool asked = false;
    QVERIFY(window.mayEndSession([&asked, allowed] {
      asked = true;
      return allowed;
    }));
    QCOMPARE(asked, managerAsked);
    QCOMPARE(dialogs.questions.size(), questions);
    QCOMPARE(holdsNote(window), typed);
  }

  // The box as the user meets it: its buttons, its default, Escape and its
  // close button.
  void questionBoxAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("moved");
    QTest::newRow("Enter: Enregistrer") << "enter" << true << true;
    QTest::newRow("Escape: Annuler") << "escape" << false << false;
    QTest::newRow("close button: Annuler") << "close" << false << false;
    QTest::newRow("Ne pas enregistrer clicked") << "discard" << false << true;
  }
  void questionBoxAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, saved);
    QFETCH(bool, moved);
    Talmana window(environment());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
    QString boxName;
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      auto* box = qobject_cast<QMessageBox*>(&dialog);
      if (box == nullptr) return int{QDialog::Rejected};
      boxName = box->objectName();
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
      QTimer::singleShot(0, box, [box, how] {
        if (how == "enter") QTest::keyClick(box, Qt::Key_Return);
        if (how == "escape") QTest::keyClick(box, Qt::Key_Escape);
        if (how == "close") box->close();
        if (how == "discard") box->button(QMessageBox::Discard)->click();
      });
      const int result = box->exec();
      escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
      return result;
    });
    typeNote(*window.richEdit());
    child<QScrollBar>(window, "ScrollBar2")->setValue(6);
    setModalRunner(previous);

    QCOMPARE(boxName, QLatin1String(kUnsavedNotesQuestion));
    buttons.sort();
    // Each button has its letter for Alt.
    QCOMPARE(buttons, (QStringList{"&Annuler", "&Enregistrer", "&Ne pas enregistrer"}));
    QCOMPARE(defaultButton, QStringLiteral("&Enregistrer"));
    QCOMPARE(escapeButton, QStringLiteral("&Annuler"));
    QCOMPARE(QFile::exists(program_ + kMayFile), saved);
    QCOMPARE(window.monthPosition(), moved ? 6 : 5);
    QCOMPARE(holdsNote(window), !moved);
  }
};

DODURADA_UI_TEST_MAIN(UnsavedNotesTest)
#include "tst_unsaved_notes.moc"
