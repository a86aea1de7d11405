// What a French user reads in the toolkit's own dialogs and message boxes:
// the colour and font choosers, the system's reasons in a save error, and
// message box titles shown whole.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// Every text a dialog shows: its title, captions, buttons and group titles,
// without the "&" of their keyboard accelerators.
QStringList textsOf(const QDialog& dialog) {
  // The list is flat and each entry is one whole caption, so the tests' contains() compares
  // complete texts: "Printer" does not match an entry "Printer:".
  QStringList texts{dialog.windowTitle()};
  // findChildren searches the whole tree below the dialog, hidden widgets included, so a caption
  // counts even when it is not on show.
  for (const auto* label : dialog.findChildren<QLabel*>()) texts << label->text();
  for (const auto* button : dialog.findChildren<QAbstractButton*>()) texts << button->text();
  for (const auto* group : dialog.findChildren<QGroupBox*>()) texts << group->title();
  for (const auto* tabs : dialog.findChildren<QTabWidget*>()) {
    // Tab captions are neither labels nor buttons, so they have to be asked of the tab widget by
    // index.
    for (int tab = 0; tab < tabs->count(); ++tab) texts << tabs->tabText(tab);
  }
  // "&Annuler" becomes "Annuler", so the expected texts can be written without knowing which
  // letter is the accelerator.
  for (QString& text : texts) text.remove(QLatin1Char('&'));
  return texts;
}

// Runs every modal dialog through `answer` while it lives; a message box is
// shown (not run) so that it takes the size it would have on screen.
class Runner {
 public:
  // Installing the new runner hands back the one it replaces, which is kept for the destructor.
  explicit Runner(std::function<int(QDialog&)> answer)
      : previous_(setModalRunner(std::move(answer))) {}
  // Also runs when a failed check returns early from the test, so the next test does not meet a
  // runner whose captured locals are gone.
  ~Runner() { setModalRunner(std::move(previous_)); }
  // A copy would put the previous runner back a second time, perhaps over a newer one.
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

 private:
  ModalRunner previous_;
};

// Whether this process may write where the permissions say it may not
// (the superuser may): then a permission fault cannot be staged.
bool writesDespitePermissions(const QString& folder) {
  // Opening for writing creates the file, which needs write permission on the folder itself; the
  // outcome of that attempt is the answer.
  QFile probe(QDir(folder).filePath(QStringLiteral("essai")));
  const bool wrote = probe.open(QIODevice::WriteOnly);
  // remove() closes the file before deleting it. After a failed open its result does not matter.
  probe.remove();
  return wrote;
}

}  // namespace

class StandardDialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row pairs an English caption with its French one, and the test wants the first absent and
  // the second present. "dialog" holds the object name under which the test files the texts it
  // saw.
  void standardDialogsSpeakFrench_data() {
    QTest::addColumn<QString>("dialog");  // which of the window's dialogs
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");

    const QString colour = QStringLiteral("ColorDialog1");
    QTest::newRow("colour: title") << colour << "Select Color"
                                   << "Sélectionner une couleur";
    QTest::newRow("colour: basic colours") << colour << "Basic colors"
                                           << "Couleurs de base";
    QTest::newRow("colour: custom colours") << colour << "Custom colors"
                                            << "Couleurs personnalisées";
    QTest::newRow("colour: pick on screen") << colour << "Pick Screen Color"
                                            << "Sélectionner une couleur à l'écran";
    QTest::newRow("colour: add to custom") << colour << "Add to Custom Colors"
                                           << "Ajouter aux couleurs personnalisées";
    QTest::newRow("colour: cancel") << colour << "Cancel"
                                    << "Annuler";
    const QString font = QStringLiteral("FontDialog1");
    QTest::newRow("font: title") << font << "Select Font"
                                 << "Choisir une police";
    QTest::newRow("font: style") << font << "Font style"
                                 << "Style de police";
    QTest::newRow("font: size") << font << "Size"
                                << "Taille";
    QTest::newRow("font: effects") << font << "Effects"
                                   << "Effets";
    QTest::newRow("font: strikeout") << font << "Strikeout"
                                     << "Barré";
    QTest::newRow("font: underline") << font << "Underline"
                                     << "Souligné";
    QTest::newRow("font: writing system") << font << "Writing System"
                                          << "Système d'écriture";
    QTest::newRow("font: sample") << font << "Sample"
                                  << "Exemple";
    QTest::newRow("font: cancel") << font << "Cancel"
                                  << "Annuler";
  }
  void standardDialogsSpeakFrench() {
    QFETCH(QString, dialog);
    QFETCH(QString, english);
    QFETCH(QString, french);

    const auto window = makeWindow(QDate(2024, 5, 15));
    // Keyed by object name because one click brings up both dialogs, while a row looks at one of
    // them.
    QMap<QString, QStringList> seen;
    DialogScript dialogs([&seen](QDialog& shown) {
      // The texts are copied while the dialog is alive. Answering Rejected must not stop the
      // sequence: the colour rows rely on the colour dialog opening after the font one was
      // refused.
      seen[shown.objectName()] = textsOf(shown);
      return int{QDialog::Rejected};
    });
    // The font command opens both dialogs, the font one first.
    window->findChild<QAbstractButton*>(QStringLiteral("latailleimpress"))->click();

    // Checked first so that a dialog that never opened is reported as such, with the names of
    // those that did, and not as a missing translation.
    QVERIFY2(seen.contains(dialog), qPrintable(seen.keys().join(' ')));
    const QStringList texts = seen.value(dialog);
    QVERIFY2(texts.contains(french), qPrintable(texts.join(QStringLiteral(" | "))));
    QVERIFY2(!texts.contains(english), qPrintable(texts.join(QStringLiteral(" | "))));
  }

  // The print dialog and its printer's properties ("Propriétés…"), whose
  // title and "Avancé" tab Qt's French catalogue lacks.
  void printDialogsSpeakFrench() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    QStringList print;
    QStringList properties;
    DialogScript dialogs([&](QDialog& shown) {
      if (qobject_cast<QPrintDialog*>(&shown) == nullptr) return int{QDialog::Rejected};
      // Shown, not run, so that this callback keeps control and can read the captions and press
      // the properties button itself.
      shown.show();
      print = textsOf(shown);
      auto* button = shown.findChild<QAbstractButton*>(QStringLiteral("properties"));
      // With no usable button, `properties` stays empty and the check for its French title below
      // fails.
      if (button == nullptr || !button->isEnabled()) return int{QDialog::Rejected};
      // Queued before the click because click() does not return while the properties dialog runs
      // its own event loop. The timer fires inside that loop, reads the dialog and rejects it,
      // which lets click() return. Queued after the click, it would come too late to close
      // anything.
      QTimer::singleShot(0, &shown, [&] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          properties = textsOf(*open);
          open->reject();
        }
      });
      button->click();
      return int{QDialog::Rejected};
    });
    window->findChild<QAction*>(QStringLiteral("ImprimerAvecDialogue"))->trigger();
    for (const char* english : {"Print", "Cancel", "Printer", "Properties", "Double Sided Printing",
                                "Off", "Long side binding"}) {
      QVERIFY2(!print.contains(QLatin1String(english)),
               qPrintable(print.join(QStringLiteral(" | "))));
    }
    // The loop above would pass on an empty list; this check proves that the dialog was really
    // read.
    QVERIFY2(print.contains(QStringLiteral("Imprimante")), qPrintable(print.join(" | ")));
    QVERIFY2(properties.contains(QStringLiteral("Propriétés de l'imprimante")),
             qPrintable(properties.join(QStringLiteral(" | "))));
    QVERIFY2(properties.contains(QStringLiteral("Avancé")),
             qPrintable(properties.join(QStringLiteral(" | "))));
    for (const char* english : {"Printer Properties", "Advanced", "Page size:", "Cancel"}) {
      QVERIFY2(!properties.contains(QLatin1String(english)),
               qPrintable(properties.join(QStringLiteral(" | "))));
    }
  }

  // "fault" selects the obstacle the test sets up, and "reason" is looked for anywhere in the
  // resulting message.
  void saveErrorGivesTheReasonInFrench_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder at the file's name") << "folder"
                                                 << "un dossier porte ce nom";
    QTest::newRow("program folder read-only") << "read-only folder"
                                              << "Autorisation refusée";
    QTest::newRow("file read-only") << "read-only file"
                                    << "le fichier est en lecture seule";
    // A reason Qt has no text of its own for: the C library's, in French too.
    QTest::newRow("a file in the data folder's way") << "blocked data folder"
                                                     << "N'est pas un dossier";
  }
  void saveErrorGivesTheReasonInFrench() {
    QFETCH(QString, fault);
    QFETCH(QString, reason);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("Dodurada_5_2024.rtf");
    QString dataFolder;
    // A directory with the very name of the month's file stops the save from creating that file.
    // The blocked data folder row needs it too, so that the place beside the program is closed as
    // well.
    if (fault == QLatin1String("folder") || fault == QLatin1String("blocked data folder")) {
      QVERIFY(QDir().mkpath(file));
    }
    if (fault == QLatin1String("blocked data folder")) {
      QFile blocking(root.filePath(QStringLiteral("blocked")));
      QVERIFY(blocking.open(QIODevice::WriteOnly));
      // "blocked" is a regular file, so a path such as <root>/blocked/share/Dodurada/ cannot be
      // created: one of its parents is not a folder.
      dataFolder = blocking.fileName() + QStringLiteral("/share/Dodurada/");
    }
    if (fault == QLatin1String("read-only file")) {
      QFile existing(file);
      QVERIFY(existing.open(QIODevice::WriteOnly));
      existing.close();
      QVERIFY(existing.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    if (fault == QLatin1String("read-only folder")) {
      // Read and execute without write: the folder can still be entered and listed, but no new
      // file can be made in it.
      QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    // Declared after `root`, so it runs before the temporary folder is deleted, which needs write
    // permission again. It also covers the early returns of a skip or a failed check.
    const auto restore = qScopeGuard([&] {
      QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    if (fault.startsWith(QLatin1String("read-only"))) {
      if (fault == QLatin1String("read-only file")) {
        QFile probe(file);
        // Append mode tests the permission without emptying the file.
        if (probe.open(QIODevice::Append)) QSKIP("this user writes into read-only files");
      } else if (writesDespitePermissions(folder)) {
        QSKIP("this user writes into read-only folders");
      }
    }

    DialogScript boxes;
    // The date decides the file name the faults were prepared for: 15 May 2024 gives
    // Dodurada_5_2024.rtf, the month without a leading zero.
    Talmana window(Environment{QDate(2024, 5, 15), QLocale(QLocale::French, QLocale::France),
                               folder, dataFolder});
    window.findChild<QPushButton*>(QStringLiteral("lenregistrer"))->click();

    // One box per failed save. The check also guards constFirst() below, which needs a list that
    // is not empty.
    QCOMPARE(boxes.messages.size(), 1);
    const QString message = boxes.messages.constFirst();
    // A file the user made read-only is not replaced; the others cannot be made.
    QVERIFY2(message.startsWith(fault == QLatin1String("read-only file")
                                    ? QStringLiteral("Dodurada|Impossible d'enregistrer le fichier "
                                                     "Dodurada_5_2024.rtf : ")
                                    : QStringLiteral("Dodurada|Impossible de créer le fichier "
                                                     "Dodurada_5_2024.rtf : ")),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
  }

  // "command" is the object name of the button to click, except "error", which makes the test call
  // reportError directly.
  void messageBoxesShowTheirTitlesWhole_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("title");
    // The least width at which openbox (its default theme, titles in 8 pt
    // bold sans) was seen to show the title whole, without "…".
    QTest::addColumn<int>("openboxWidth");
    QTest::newRow("saved") << "lenregistrer"
                           << "Information" << 185;
    QTest::newRow("loaded or not found") << "lirelemois"
                                         << "Dodurada" << 175;
    QTest::newRow("error report") << "error"
                                  << "Dodurada" << 175;
  }
  void messageBoxesShowTheirTitlesWhole() {
    QFETCH(QString, command);
    QFETCH(QString, title);
    QFETCH(int, openboxWidth);

    // Desktops draw titles larger than openbox does: the box holds its title
    // in a 10 pt bold face beside the window's icon and its minimise,
    // maximise and close buttons, 20 px each at least.
    QFont titleFont(QStringLiteral("DejaVu Sans"));
    titleFont.setPointSize(10);
    titleFont.setBold(true);
    // QFontInfo tells which face was really resolved. A substitute would have other letter widths
    // and make the measured title meaningless.
    if (!QFontInfo(titleFont).family().startsWith(QLatin1String("DejaVu Sans")) ||
        !QFontInfo(titleFont).bold()) {
      QSKIP("la police « DejaVu Sans gras » n'est pas installée : paquet fonts-dejavu-core");
    }
    // Four items of 20 px, the icon and three buttons, add 80 px: a title 70 px wide would need a
    // box of at least 150 px.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(title) + 4 * 20;

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList titles;
    QList<int> widths;
    // The callback writes into `titles` and `widths`, which are declared before the runner and so
    // outlive it.
    Runner runner([&](QDialog& dialog) {
      dialog.show();  // sizes itself as on screen
      titles << dialog.windowTitle();
      // Read between show() and hide(), once the box has been laid out for its contents; before
      // show() the width could still be a default one.
      widths << dialog.width();
      dialog.hide();
      return int{QMessageBox::Ok};
    });
    Talmana window(Environment{QDate(2024, 5, 15), QLocale(QLocale::French, QLocale::France),
                               folder.path() + QLatin1Char('/')});
    if (command == QLatin1String("error")) {
      reportError(&window, QStringLiteral("Erreur"));
    } else {
      window.findChild<QPushButton*>(command)->click();
    }

    // Comparing with a one-entry list also proves that exactly one dialog came up, so the first
    // width below belongs to this title.
    QCOMPARE(titles, QStringList{title});
    // The two limits are independent: the width observed with openbox and the one computed from
    // the larger title font. The box has to meet both.
    QVERIFY2(widths.constFirst() >= openboxWidth,
             qPrintable(QStringLiteral("%1 < %2").arg(widths.constFirst()).arg(openboxWidth)));
    QVERIFY2(widths.constFirst() >= needed,
             qPrintable(QStringLiteral("%1 < %2").arg(widths.constFirst()).arg(needed)));
  }
};

// The test class is declared in this source file, so the moc output is included after it to supply
// the code its Q_OBJECT needs.
DODURADA_UI_TEST_MAIN(StandardDialogsTest)
#include "tst_standard_dialogs.moc"
