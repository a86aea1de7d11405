// What the program writes to its standard error: a month file full of
// broken pictures, read and painted again and again, is said once per file
// and kind of fault, with the file's name; Qt's debug chatter stays out.

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/MessageSubject.hpp"
#include "store/MonthFolders.hpp"
#include "ui/desktop/QtMessages.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// What reached the handler that stood before the program's: what would be
// written.
QStringList& written() {
  static QStringList lines;
  return lines;
}

void capture(QtMsgType, const QMessageLogContext&, const QString& message) {
  static QMutex lock;
  const QMutexLocker locker(&lock);
  written() << message;
}

// `count` pictures that say they are JPEG and hold no image.
QByteArray brokenPictures(int count) {
  QByteArray pictures;
  for (int i = 0; i < count; ++i) pictures += "{\\pict\\jpegblip\\picw40\\pich40 ffd8ffd9}";
  return pictures;
}

}  // namespace

class QuietTest : public QObject {
  Q_OBJECT

  QTemporaryDir root_;

 private slots:
  void initTestCase() {
    qInstallMessageHandler(capture);
    installMessageHandler();
  }
  void init() { written().clear(); }

  // The file is read twice (a start, then Lire le mois courant) and painted
  // ten times: each kind of warning once, naming the file.
  void brokenPicturesSaidOnce() {
    const QString program = root_.filePath(QStringLiteral("pictures/"));
    QVERIFY(QDir().mkpath(program));
    const QString path = program + monthFileName(6, 2024);
    {
      auto window = std::make_unique<Talmana>(frenchEnvironment(QDate(2024, 6, 3), program));
      typeAfterLine(window->richEdit(), 5, QStringLiteral(" vacances"));
      QVERIFY(window->saveMonth(6, 2024));
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.insert(bytes.lastIndexOf('}'), brokenPictures(300));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();

    written().clear();
    Talmana window(frenchEnvironment(QDate(2024, 6, 3), program));
    window.resize(Talmana::kOuterSize);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(holdsText(*window.richEdit(), QStringLiteral("vacances")));
    DialogScript dialogs;
    click(window, "lirelemois");
    for (int i = 0; i < 10; ++i) {
      window.richEdit()->viewport()->repaint();
      QTest::qWait(1);
    }
    // One warning a kind at most, and the reader has a few kinds.
    // The platform may have a word of its own about the window.
    const QStringList aboutTheFile = written().filter(path + QStringLiteral(" : "));
    QVERIFY2(!aboutTheFile.isEmpty(), "the broken pictures went unsaid");
    QVERIFY2(aboutTheFile.size() <= 3, qPrintable(written().join(u'\n')));
    QVERIFY2(written().size() <= aboutTheFile.size() + 2, qPrintable(written().join(u'\n')));
  }

  // The same message about another file, or outside any, is said again;
  // debug messages never.
  void oncePerFileAndKind() {
    const auto say = [](const char* text) { qWarning("%s", text); };
    {
      const MessageSubject one(QStringLiteral("/a/Dodurada_1_2024.rtf"));
      say("cassée");
      say("cassée");
      say("autre");
    }
    {
      const MessageSubject two(QStringLiteral("/a/Dodurada_2_2024.rtf"));
      say("cassée");
    }
    say("cassée");
    say("cassée");
    qDebug("bavard");
    QCOMPARE(written(), (QStringList{QStringLiteral("/a/Dodurada_1_2024.rtf : cassée"),
                                     QStringLiteral("/a/Dodurada_1_2024.rtf : autre"),
                                     QStringLiteral("/a/Dodurada_2_2024.rtf : cassée"),
                                     QStringLiteral("cassée")}));
  }
};

DODURADA_UI_TEST_MAIN(QuietTest)
#include "tst_quiet.moc"
