// "Versions précédentes…": the kept versions of the month shown, newest
// first, each previewed as a load reads it, and one brought back onto the
// sheet as unsaved changes, after the question about unsaved notes.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/MonthFile.hpp"
#include "store/MonthFileVersions.hpp"
#include "tests/TestFiles.hpp"
#include "ui/dialogs/VersionsDialog.hpp"

using namespace dodurada;
using namespace dodurada::testing;

using dodurada::test::readFile;

namespace {

const QString kNote = QStringLiteral("rendez-vous chez le dentiste");
const QString kJuneFile = QStringLiteral("Dodurada_6_2024.rtf");

QByteArray rtfWith(const QString& text) { return "{\\rtf1\\ansi " + text.toLatin1() + "\\par}"; }

// What the dialog showed, and what the test did in it.
struct Seen {
  QString title;
  QStringList rows;
  QStringList previews;  // the preview of each row, in order
  QList<bool> restorable;
  QString listName;
  QString previewName;
  QStringList buttons;
  int result = -1;
};

}  // namespace

class VersionsTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;

  Environment environment() const { return frenchEnvironment(QDate(2024, 6, 15), program_); }
  QString monthFile() const { return program_ + kJuneFile; }

  // A kept version of June 2024's file, written at `when` (local time).
  void keepVersion(const QDateTime& when, const QByteArray& content,
                   const QString& fileName = kJuneFile) {
    const QDir folder(program_ + QLatin1String(kOldVersionsFolder));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    QFile file(folder.filePath(oldVersionName(fileName, when)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
  }

  void writeMonthFile(const QByteArray& content) {
    QFile file(monthFile());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  // Opens the dialog from the menu; `act` then works in it (nothing: the
  // dialog is closed with Escape's answer).
  // `answer` answers the question about unsaved notes.
  Seen openVersions(Talmana& window, const std::function<int(VersionsDialog&)>& act = {},
                    int answer = QMessageBox::Discard) {
    Seen seen;
    DialogScript dialogs([&seen, &act](QDialog& dialog) {
      auto* versions = qobject_cast<VersionsDialog*>(&dialog);
      if (versions == nullptr) return int{QDialog::Rejected};
      seen.title = dialog.windowTitle();
      auto* list = dialog.findChild<QListWidget*>(QLatin1String(kVersionsList));
      auto* preview = dialog.findChild<QTextEdit*>(QLatin1String(kVersionPreview));
      auto* restore = dialog.findChild<QPushButton*>(QLatin1String(kRestoreVersion));
      seen.listName = list->accessibleName();
      seen.previewName = preview->accessibleName();
      for (auto* button : dialog.findChildren<QPushButton*>()) seen.buttons << button->text();
      for (int row = 0; row < list->count(); ++row) {
        list->setCurrentRow(row);
        seen.rows << list->item(row)->text();
        seen.previews << preview->toPlainText();
        seen.restorable << restore->isEnabled();
      }
      list->setCurrentRow(0);
      seen.result = act ? act(*versions) : int{QDialog::Rejected};
      return seen.result;
    });
    dialogs.questionAnswer = answer;
    // Enregistrer saves this fresh sheet over a month file it does not show:
    // the user says to replace it.
    dialogs.unseenAnswer = QMessageBox::Yes;
    window.findChild<QAction*>(QStringLiteral("VersionsPrecedentes"))->trigger();
    messages_ = dialogs.messages;
    questions_ = dialogs.questions;
    shown_ = dialogs.shown;
    return seen;
  }
  QStringList messages_;
  QStringList questions_;
  QStringList shown_;

  // Restores the version at `row`, as a click on "Restaurer".
  static std::function<int(VersionsDialog&)> restoreRow(int row) {
    return [row](VersionsDialog& dialog) {
      dialog.findChild<QListWidget*>(QLatin1String(kVersionsList))->setCurrentRow(row);
      dialog.findChild<QPushButton*>(QLatin1String(kRestoreVersion))->click();
      return dialog.result();
    };
  }

 private slots:
  void init() {
    QVERIFY(root_.isValid());
    program_ = root_.filePath(QStringLiteral("programme/"));
    QDir(program_).removeRecursively();
    QVERIFY(QDir().mkpath(program_));
  }

  // Newest first, whatever the order of their names; dates in French with
  // the size; a version of another month or year is not listed.
  void listsNewestFirstWithPreview() {
    writeMonthFile(rtfWith(QStringLiteral("aujourd'hui")));
    keepVersion(QDateTime(QDate(2024, 6, 10), QTime(10, 31, 2)), rtfWith(QStringLiteral("lundi")));
    keepVersion(QDateTime(QDate(2024, 6, 12), QTime(8, 5, 0)),
                rtfWith(QStringLiteral("mercredi")) + QByteArray(2000, ' '));
    keepVersion(QDateTime(QDate(2024, 5, 31), QTime(23, 59, 59)), rtfWith(QStringLiteral("mai")));
    keepVersion(QDateTime(QDate(2024, 6, 14), QTime(9, 0, 0)), rtfWith(QStringLiteral("autre")),
                QStringLiteral("Dodurada_6_2025.rtf"));
    keepVersion(QDateTime(QDate(2024, 6, 14), QTime(9, 0, 0)), rtfWith(QStringLiteral("autre")),
                QStringLiteral("Dodurada_7_2024.rtf"));
    Talmana window(environment());
    const Seen seen = openVersions(window);
    QCOMPARE(seen.title, QStringLiteral("Versions précédentes de juin 2024"));
    QCOMPARE(seen.rows, (QStringList{"mercredi 12 juin 2024 à 08:05:00 (2,0 Ko)",
                                     "lundi 10 juin 2024 à 10:31:02 (22 octets)",
                                     "vendredi 31 mai 2024 à 23:59:59 (20 octets)"}));
    QCOMPARE(seen.previews, (QStringList{"mercredi", "lundi", "mai"}));
    QCOMPARE(seen.restorable, (QList<bool>{true, true, true}));
    // Named for a screen reader; each button has its letter for Alt.
    QCOMPARE(seen.listName, QStringLiteral("Versions gardées de juin 2024"));
    QCOMPARE(seen.previewName, QStringLiteral("Aperçu de la version choisie"));
    QCOMPARE(seen.buttons, (QStringList{"&Restaurer", "&Fermer"}));
    // Closing restores nothing.
    QCOMPARE(window.richEdit()->toPlainText().contains(QStringLiteral("lundi")), false);
    QVERIFY(!window.holdsUnsavedNotes());
  }

  void sizesInFrenchUnits_data() {
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("one byte") << qint64{1} << "1 octet";
    QTest::newRow("bytes") << qint64{845} << "845 octets";
    QTest::newRow("kilobytes") << qint64{12800} << "12,5 Ko";
    QTest::newRow("megabytes") << qint64{5 * 1024 * 1024 + 300 * 1024} << "5,3 Mo";
  }
  void sizesInFrenchUnits() {
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(fileSizeText(bytes, QLocale(QLocale::French, QLocale::France)), text);
  }

  // A conflict copy kept among the versions is listed under its own name,
  // by its time, and restores as a version does.
  void keptCopyListedByName() {
    writeMonthFile(rtfWith(QStringLiteral("aujourd'hui")));
    keepVersion(QDateTime(QDate(2024, 6, 10), QTime(10, 31, 2)), rtfWith(QStringLiteral("lundi")));
    const QString copy = QStringLiteral("Dodurada_6_2024-PC-MARIE.rtf");
    keepVersion(QDateTime(QDate(2024, 6, 11), QTime(9, 0, 0)), rtfWith(QStringLiteral("Marie")),
                copy);
    // keepVersion names it as a version: it takes the copy's own name.
    const QDir folder(program_ + QLatin1String(kOldVersionsFolder));
    QVERIFY(QFile::rename(
        folder.filePath(oldVersionName(copy, QDateTime(QDate(2024, 6, 11), QTime(9, 0, 0)))),
        folder.filePath(copy)));
    Talmana window(environment());
    const Seen seen = openVersions(window, restoreRow(0));
    QCOMPARE(seen.rows.size(), 2);
    QCOMPARE(seen.rows[0], QStringLiteral("« %1 », mardi 11 juin 2024 à 09:00:00 (%2)")
                               .arg(copy, seen.rows[0].section(QLatin1Char('('), -1).chopped(1)));
    QCOMPARE(window.richEdit()->toPlainText(), QStringLiteral("Marie"));
  }

  // A version a load would refuse shows why, and cannot be restored.
  void refusedVersionSaysWhy() {
    keepVersion(QDateTime(QDate(2024, 6, 10), QTime(10, 0, 0)), QByteArray("bin\0aire", 8));
    keepVersion(QDateTime(QDate(2024, 6, 11), QTime(10, 0, 0)), rtfWith(QStringLiteral("bonne")));
    Talmana window(environment());
    const QString before = window.richEdit()->toPlainText();
    const Seen seen = openVersions(window, restoreRow(1));
    QCOMPARE(seen.restorable, (QList<bool>{true, false}));
    QVERIFY2(seen.previews[1].startsWith(QStringLiteral("Impossible de lire le fichier ")),
             qPrintable(seen.previews[1]));
    QVERIFY2(seen.previews[1].contains(QLatin1String(kOldVersionsFolder)),
             qPrintable(seen.previews[1]));
    QCOMPARE(seen.result, int{QDialog::Rejected});
    QCOMPARE(window.richEdit()->toPlainText(), before);
    QVERIFY(!window.holdsUnsavedNotes());
  }

  void noVersionSaysSo() {
    writeMonthFile(rtfWith(QStringLiteral("aujourd'hui")));
    keepVersion(QDateTime(QDate(2024, 6, 10), QTime(10, 0, 0)), rtfWith(QStringLiteral("x")),
                QStringLiteral("Dodurada_6_2023.rtf"));
    Talmana window(environment());
    openVersions(window);
    QCOMPARE(shown_, QStringList{"noVersions"});
    QCOMPARE(messages_, QStringList{"Dodurada|Aucune version précédente de juin 2024."});
  }

  // Restaurer: the version on the sheet as unsaved changes; with notes
  // typed, the question first, and each answer honoured.
  void restores_data() {
    QTest::addColumn<bool>("typed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("noteSaved");
    QTest::newRow("nothing typed: no question") << false << 0 << true << false;
    QTest::newRow("note typed, Enregistrer") << true << int{QMessageBox::Save} << true << true;
    QTest::newRow("note typed, Ne pas enregistrer")
        << true << int{QMessageBox::Discard} << true << false;
    QTest::newRow("note typed, Annuler") << true << int{QMessageBox::Cancel} << false << false;
  }
  void restores() {
    QFETCH(bool, typed);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(bool, noteSaved);
    writeMonthFile(rtfWith(QStringLiteral("aujourd'hui")));
    keepVersion(QDateTime(QDate(2024, 6, 10), QTime(10, 31, 2)), rtfWith(QStringLiteral("lundi")));
    keepVersion(QDateTime(QDate(2024, 6, 12), QTime(8, 0, 0)), rtfWith(QStringLiteral("mercredi")));
    Talmana window(environment());
    if (typed) {
      QTextCursor cursor(window.richEdit()->document());
      cursor.movePosition(QTextCursor::End);
      cursor.insertText(kNote);
    }
    const QString before = window.richEdit()->toPlainText();
    const Seen seen = openVersions(window, restoreRow(1), answer);

    QCOMPARE(questions_.size(), typed ? 1 : 0);
    // Restored: the dialog closes, the sheet shows the version, unsaved.
    QCOMPARE(seen.result, restored ? int{QDialog::Accepted} : int{QDialog::Rejected});
    QCOMPARE(window.richEdit()->toPlainText(), restored ? QStringLiteral("lundi") : before);
    QVERIFY(window.holdsUnsavedNotes());
    QCOMPARE(readFile(monthFile()).contains(kNote.toUtf8()), noteSaved);
    QVERIFY(!shown_.contains(QStringLiteral("errorReport")));
    // The restored sheet saves over the month file; the month file as it
    // was is kept as a version.
    if (!restored) return;
    const std::size_t versionsBefore = keptVersions(monthFile()).size();
    const DialogScript saved;
    window.lenregistrerClick();
    QVERIFY(readFile(monthFile()).contains("lundi"));
    QVERIFY(!window.holdsUnsavedNotes());
    QCOMPARE(keptVersions(monthFile()).size(), versionsBefore + 1);
  }

  // Another computer's save lands while the sheet holds unsaved notes, so
  // the sheet does not show it; a version restored over the dropped notes
  // does not make it seen: the save asks, and Annuler keeps it.
  void restoreOverUnseenNotesAsks() {
    writeMonthFile(rtfWith(QStringLiteral("aujourd'hui")));
    keepVersion(QDateTime(QDate(2024, 6, 10), QTime(10, 31, 2)), rtfWith(QStringLiteral("lundi")));
    Talmana window(environment());
    QTextCursor(window.richEdit()->document()).insertText(kNote);
    writeMonthFile(rtfWith(QStringLiteral("Vacances")));
    window.sheetFileMayHaveChanged();
    QVERIFY(!window.richEdit()->toPlainText().contains(QStringLiteral("Vacances")));
    const Seen seen = openVersions(window, restoreRow(0), QMessageBox::Discard);
    QCOMPARE(seen.result, int{QDialog::Accepted});
    QCOMPARE(window.richEdit()->toPlainText(), QStringLiteral("lundi"));
    DialogScript save;
    save.unseenAnswer = QMessageBox::Cancel;
    QVERIFY(!window.saveMonth(6, 2024));
    QCOMPARE(save.unseen.size(), 1);
    QVERIFY(readFile(monthFile()).contains("Vacances"));
  }

  // Enregistrer in the question keeps the month file as a version and
  // prunes the oldest: the oldest, chosen, is still the one restored.
  void restoresTheOldestAfterASavePrunedIt() {
    writeMonthFile(rtfWith(QStringLiteral("aujourd'hui")));
    const QDateTime first(QDate(2024, 5, 1), QTime(12, 0, 0));
    for (int day = 0; day < kKeptVersions; ++day) {
      keepVersion(first.addDays(day), rtfWith(QStringLiteral("version%1").arg(day)));
    }
    Talmana window(environment());
    QTextCursor(window.richEdit()->document()).insertText(kNote);
    const Seen seen = openVersions(window, restoreRow(kKeptVersions - 1), QMessageBox::Save);
    QCOMPARE(seen.result, int{QDialog::Accepted});
    QCOMPARE(window.richEdit()->toPlainText(), QStringLiteral("version0"));
    QVERIFY(readFile(monthFile()).contains(kNote.toUtf8()));
  }

  // The keys: Enter restores the chosen version, Escape closes.
  void keys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("restored");
    QTest::newRow("Enter") << int{Qt::Key_Return} << true;
    QTest::newRow("Escape") << int{Qt::Key_Escape} << false;
  }
  void keys() {
    QFETCH(int, key);
    QFETCH(bool, restored);
    keepVersion(QDateTime(QDate(2024, 6, 10), QTime(10, 31, 2)), rtfWith(QStringLiteral("lundi")));
    Talmana window(environment());
    const Seen seen = openVersions(window, [key](VersionsDialog& dialog) {
      QTimer::singleShot(0, &dialog, [&dialog, key] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &dialog, Qt::Key(key));
      });
      return dialog.exec();
    });
    QCOMPARE(seen.result, restored ? int{QDialog::Accepted} : int{QDialog::Rejected});
    QCOMPARE(window.richEdit()->toPlainText() == QStringLiteral("lundi"), restored);
  }
};

DODURADA_UI_TEST_MAIN(VersionsTest)
#include "tst_versions.moc"
