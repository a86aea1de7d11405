// Where month files go when the program sits in a folder its user cannot
// write to, as an installed program does. Run as an unprivileged user (see
// unprivileged.sh): root may write anywhere, so the folders' modes would not
// hold it back.

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "tests/TestFiles.hpp"
#include "ui/window/Talmana.hpp"

using dodurada::Environment;
using dodurada::Talmana;
using dodurada::testing::DialogScript;
using dodurada::testing::frenchEnvironment;
using dodurada::testing::typeAfterLine;

using dodurada::test::readFile;
using dodurada::test::writeFile;

namespace {

const QString kMayFile = QStringLiteral("Dodurada_5_2024.rtf");

bool readOnly(const QString& folder) {
  return QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
}

// Every entry of a folder, hidden ones too: a save leaves no temporary file.
QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

class MonthFoldersTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;  // read-only, as /usr/bin is to a user
  QString data_;     // the user's data folder, not made yet

  Environment environment() const { return frenchEnvironment(QDate(2024, 5, 14), program_, data_); }

 private slots:
  void initTestCase() {
    // Without this the folders' modes do not bind and every case would pass.
    QTemporaryDir probeRoot;
    QVERIFY(readOnly(probeRoot.path()));
    QVERIFY2(!QFile(probeRoot.filePath(QStringLiteral("probe"))).open(QIODevice::WriteOnly),
             "run this test as an unprivileged user");
    QFile::setPermissions(probeRoot.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  void init() {
    QVERIFY(root_.isValid());
    QDir(root_.filePath(QStringLiteral("case"))).removeRecursively();
    program_ = root_.filePath(QStringLiteral("case/bin/"));
    data_ = root_.filePath(QStringLiteral("case/home/.local/share/Dodurada/"));
    QVERIFY(QDir().mkpath(program_));
    QVERIFY(QDir().mkpath(root_.filePath(QStringLiteral("case/home"))));
  }

  void cleanup() {
    // Writable again, so the next case and the temporary folder can remove them.
    for (const QString& folder : {program_, data_}) {
      QFile::setPermissions(
          folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
  }

  void savedMonthGoesToTheDataFolderAndLoadsBack() {
    QVERIFY(readOnly(program_));
    DialogScript boxes;
    QString saved;
    {
      Talmana window(environment());
      typeAfterLine(window.richEdit(), 16, QStringLiteral(" réunion à 10h"));
      saved = window.richEdit()->toPlainText();
      window.lenregistrerClick();
    }
    QCOMPARE(boxes.messages, QStringList{"Information|Fichier enregistré."});
    QCOMPARE(entries(data_), QStringList{kMayFile});
    QVERIFY(entries(program_).isEmpty());

    // The month's file from the data folder is the sheet at the next start.
    Talmana restarted(environment());
    QCOMPARE(restarted.richEdit()->toPlainText(), saved);
    restarted.lirelemoisClick();
    QCOMPARE(boxes.messages.value(1), QStringLiteral("Dodurada|Fichier lu."));
    QCOMPARE(restarted.richEdit()->toPlainText(), saved);
  }

  // Which copy a load reads, when the program's folder is closed to the user.
  void loadPrefersTheUsersOwnFile_data() {
    QTest::addColumn<bool>("besideProgram");
    QTest::addColumn<bool>("inData");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("an administrator's file beside the program")
        << true << false << "Dodurada|Fichier lu."
        << "copie de l'administrateur";
    QTest::newRow("the user's own file wins over it") << true << true << "Dodurada|Fichier lu."
                                                      << "copie de l'utilisateur";
    QTest::newRow("the user's own file alone") << false << true << "Dodurada|Fichier lu."
                                               << "copie de l'utilisateur";
    QTest::newRow("neither") << false << false << "Dodurada|Fichier non trouvé."
                             << "";
  }
  void loadPrefersTheUsersOwnFile() {
    QFETCH(bool, besideProgram);
    QFETCH(bool, inData);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    if (besideProgram)
      QVERIFY(writeFile(program_ + kMayFile, "{\\rtf1 copie de l'administrateur}"));
    if (inData) {
      QVERIFY(QDir().mkpath(data_));
      QVERIFY(writeFile(data_ + kMayFile, "{\\rtf1 copie de l'utilisateur}"));
    }
    QVERIFY(readOnly(program_));
    DialogScript boxes;
    Talmana window(environment());
    const QString before = window.richEdit()->toPlainText();
    window.lirelemoisClick();
    QCOMPARE(boxes.messages, QStringList{message});
    QCOMPARE(window.richEdit()->toPlainText(), shown.isEmpty() ? before : shown);
  }

  // A portable copy keeps its files beside itself, even when the user also
  // has files of an installed copy.
  void writableProgramFolderKeepsItsFilesBesideItself() {
    QVERIFY(QDir().mkpath(data_));
    QVERIFY(writeFile(data_ + kMayFile, "{\\rtf1 copie de l'utilisateur}"));
    DialogScript boxes;
    Talmana window(environment());
    typeAfterLine(window.richEdit(), 3, QStringLiteral(" note"));
    const QString saved = window.richEdit()->toPlainText();
    window.lenregistrerClick();
    QCOMPARE(entries(program_), QStringList{kMayFile});
    QCOMPARE(readFile(data_ + kMayFile), QByteArray("{\\rtf1 copie de l'utilisateur}"));
    window.misenformClick();
    window.lirelemoisClick();
    QCOMPARE(boxes.messages,
             (QStringList{"Information|Fichier enregistré.", "Dodurada|Fichier lu."}));
    QCOMPARE(window.richEdit()->toPlainText(), saved);
  }

  // A folder standing at the file's name beside a writable program: the save
  // goes to the data folder, and the load finds it there.
  void folderAtTheFileNameSendsTheMonthToTheDataFolder() {
    QVERIFY(QDir(program_).mkdir(kMayFile));
    DialogScript boxes;
    Talmana window(environment());
    typeAfterLine(window.richEdit(), 3, QStringLiteral(" note"));
    const QString saved = window.richEdit()->toPlainText();
    window.lenregistrerClick();
    QCOMPARE(entries(data_), QStringList{kMayFile});
    window.misenformClick();
    window.lirelemoisClick();
    QCOMPARE(boxes.messages,
             (QStringList{"Information|Fichier enregistré.", "Dodurada|Fichier lu."}));
    QCOMPARE(window.richEdit()->toPlainText(), saved);
  }

  // Save and load choose the same folder in every situation, and a save that
  // cannot be made there says so and moves nothing elsewhere.
  void saveAndLoadShareOneHome_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("home");    // where the save goes; empty: it fails
    QTest::addColumn<QString>("error");   // the start of the error report
    QTest::addColumn<QString>("loaded");  // what a load then shows; empty: what was saved
    QTest::newRow("portable copy") << "portable"
                                   << "program"
                                   << ""
                                   << "";
    QTest::newRow("read-only month file")
        << "read-only file"
        << ""
        << "Impossible d'enregistrer le fichier Dodurada_5_2024.rtf : le fichier est en lecture "
           "seule."
        << "ancienne note";
    QTest::newRow("read-only program folder") << "read-only folder"
                                              << "data"
                                              << ""
                                              << "";
    QTest::newRow("nothing writable") << "nothing writable"
                                      << ""
                                      << "Impossible de créer le fichier Dodurada_5_2024.rtf : "
                                      << "Fichier non trouvé.";
    QTest::newRow("a folder at the file's name") << "folder at the name"
                                                 << "data"
                                                 << ""
                                                 << "";
  }
  void saveAndLoadShareOneHome() {
    QFETCH(QString, situation);
    QFETCH(QString, home);
    QFETCH(QString, error);
    QFETCH(QString, loaded);
    const QByteArray old = "{\\rtf1 ancienne note}";
    if (situation == "read-only file") {
      QVERIFY(writeFile(program_ + kMayFile, old));
      QVERIFY(QFile::setPermissions(program_ + kMayFile, QFileDevice::ReadOwner));
    } else if (situation == "read-only folder") {
      QVERIFY(readOnly(program_));
    } else if (situation == "nothing writable") {
      QVERIFY(readOnly(program_));
      QVERIFY(readOnly(root_.filePath(QStringLiteral("case/home"))));
    } else if (situation == "folder at the name") {
      QVERIFY(QDir(program_).mkdir(kMayFile));
    }
    DialogScript boxes;
    QString saved;
    {
      Talmana window(environment());
      typeAfterLine(window.richEdit(), 3, QStringLiteral(" note du jour"));
      saved = window.richEdit()->toPlainText();
      window.findChild<QPushButton*>(QStringLiteral("lenregistrer"))->click();
    }
    if (home.isEmpty()) {
      QCOMPARE(boxes.icons, QList<int>{QMessageBox::Critical});
      QVERIFY2(boxes.messages.value(0).startsWith(QStringLiteral("Dodurada|") + error),
               qPrintable(boxes.messages.value(0)));
      QVERIFY(!QFileInfo::exists(data_ + kMayFile));
      if (situation == "read-only file") QCOMPARE(readFile(program_ + kMayFile), old);
    } else {
      QCOMPARE(boxes.messages, QStringList{"Information|Fichier enregistré."});
      const QString other = home == "data" ? program_ : data_;
      QVERIFY(QFileInfo((home == "data" ? data_ : program_) + kMayFile).isFile());
      QVERIFY(!QFileInfo(other + kMayFile).isFile());
    }
    // No temporary file is left beside the program.
    for (const QString& entry : entries(program_)) QVERIFY2(entry == kMayFile, qPrintable(entry));

    boxes.messages.clear();
    Talmana restarted(environment());
    const QString fresh = restarted.richEdit()->toPlainText();
    restarted.lirelemoisClick();
    if (loaded == "Fichier non trouvé.") {
      QCOMPARE(boxes.messages, QStringList{"Dodurada|Fichier non trouvé."});
      QCOMPARE(restarted.richEdit()->toPlainText(), fresh);
    } else {
      QCOMPARE(boxes.messages, QStringList{"Dodurada|Fichier lu."});
      QCOMPARE(restarted.richEdit()->toPlainText(), loaded.isEmpty() ? saved : loaded);
    }
    QFile::setPermissions(root_.filePath(QStringLiteral("case/home")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  // A month file the user may not read is there: the load says why, and
  // does not read another copy instead.
  void unreadableMonthFileIsReportedNotMissing() {
    QVERIFY(writeFile(program_ + kMayFile, "{\\rtf1 note}"));
    QVERIFY(QDir().mkpath(data_));
    QVERIFY(writeFile(data_ + kMayFile, "{\\rtf1 autre copie}"));
    QVERIFY(QFile::setPermissions(program_ + kMayFile, QFileDevice::WriteOwner));
    DialogScript boxes;
    Talmana window(environment());
    const QString before = window.richEdit()->toPlainText();
    window.findChild<QPushButton*>(QStringLiteral("lirelemois"))->click();
    QCOMPARE(boxes.icons, QList<int>{QMessageBox::Critical});
    QCOMPARE(boxes.messages.value(0),
             QStringLiteral("Dodurada|Impossible de lire le fichier %1 : %2.")
                 .arg(program_ + kMayFile, qt_error_string(EACCES)));
    QCOMPARE(window.richEdit()->toPlainText(), before);
  }

  // Neither place can be written: the error report, and nothing lost.
  void neitherPlaceWritableReportsAndKeepsTheOldFile_data() {
    QTest::addColumn<bool>("dataFolderExists");
    QTest::newRow("data folder read-only, with last month's save") << true;
    QTest::newRow("data folder cannot be made") << false;
  }
  void neitherPlaceWritableReportsAndKeepsTheOldFile() {
    QFETCH(bool, dataFolderExists);
    const QByteArray old = "{\\rtf1 ancienne version}";
    if (dataFolderExists) {
      QVERIFY(QDir().mkpath(data_));
      QVERIFY(writeFile(data_ + kMayFile, old));
      QVERIFY(readOnly(data_));
    } else {
      QVERIFY(readOnly(root_.filePath(QStringLiteral("case/home"))));
    }
    QVERIFY(readOnly(program_));
    DialogScript boxes;
    // Last month's save is not this fresh sheet: the user says to replace it.
    boxes.unseenAnswer = QMessageBox::Yes;
    Talmana window(environment());
    typeAfterLine(window.richEdit(), 3, QStringLiteral(" note"));
    window.findChild<QPushButton*>(QStringLiteral("lenregistrer"))->click();
    QCOMPARE(boxes.icons, QList<int>{QMessageBox::Critical});
    QVERIFY2(boxes.messages.value(0).startsWith(
                 QStringLiteral("Dodurada|Impossible de créer le fichier Dodurada_5_2024.rtf")),
             qPrintable(boxes.messages.value(0)));
    QVERIFY(entries(program_).isEmpty());
    if (dataFolderExists) {
      QCOMPARE(entries(data_), QStringList{kMayFile});
      QCOMPARE(readFile(data_ + kMayFile), old);
    } else {
      QVERIFY(!QFileInfo::exists(data_));
    }
    QFile::setPermissions(root_.filePath(QStringLiteral("case/home")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
};

DODURADA_UI_TEST_MAIN(MonthFoldersTest)
#include "tst_month_folders.moc"
