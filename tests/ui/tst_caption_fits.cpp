// The window's captions as fitted, kept between starts: a start from the
// kept fits draws the captions as a start that fits them, a damaged or stale
// file is fitted again and written anew, and what decides a fit changes the
// setup the fits are kept under.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "tests/TestFiles.hpp"
#include "ui/Fonts.hpp"
#include "ui/desktop/FontSetup.hpp"
#include "ui/widgets/CaptionLabel.hpp"
#include "ui/window/CaptionFits.hpp"

using namespace dodurada;
using namespace dodurada::testing;
using dodurada::test::readFile;
using dodurada::test::writeFile;

using Damage = std::function<void(const QString& file)>;
using Change = std::function<void()>;
using Restyle = std::function<void(CaptionLabel& caption)>;
Q_DECLARE_METATYPE(Damage)
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(Restyle)

namespace {

const char* const kCaptions[] = {"Label11", "Label9", "Label4",  "Label5",  "Label6",
                                 "Label7",  "Label8", "Label13", "Label14", "Label16"};

// The font and size of each caption, in the order of kCaptions.
struct Drawn {
  QList<QFont> fonts;
  QList<QSize> sizes;
};

Drawn captionsOf(const Talmana& window) {
  Drawn drawn;
  for (const char* name : kCaptions) {
    const auto* label = window.findChild<QLabel*>(QLatin1String(name));
    if (label == nullptr) qFatal("no caption %s", name);
    drawn.fonts << label->font();
    drawn.sizes << label->size();
  }
  return drawn;
}

std::unique_ptr<Talmana> windowKeepingFits(const QString& file) {
  Environment environment = frenchEnvironment(QDate(2024, 5, 15));
  environment.captionFitsFile = file;
  return std::make_unique<Talmana>(environment);
}

// The pictures file kept beside the fits file `file`.
QString picturesBeside(const QString& file) {
  return QFileInfo(file).dir().filePath(QStringLiteral("caption-pictures"));
}

// A window keeping its fits in `file`, shown and drawn.
std::unique_ptr<Talmana> shownWindow(const QString& file) {
  std::unique_ptr<Talmana> window = windowKeepingFits(file);
  window->show();
  if (!QTest::qWaitForWindowExposed(window.get())) qFatal("the window was not shown");
  return window;
}

QList<CaptionLabel*> captionLabelsOf(const Talmana& window) {
  QList<CaptionLabel*> labels;
  for (const char* name : kCaptions) {
    auto* label = window.findChild<CaptionLabel*>(QLatin1String(name));
    if (label == nullptr) qFatal("no caption %s", name);
    labels << label;
  }
  return labels;
}

// What the window shows where `label` is.
QImage shownAt(Talmana& window, const QWidget& label) {
  return window.grab(QRect(label.mapTo(&window, QPoint(0, 0)), label.size())).toImage();
}

// Every event posted, the queued calls among them, handled.
void settle() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

// A damage that rewrites the file's content through `change`.
Damage rewrite(std::function<QByteArray(QByteArray)> change) {
  return Damage(
      [change](const QString& file) { QVERIFY(writeFile(file, change(readFile(file)))); });
}

// What identifies a file's content as written: a rewrite through a
// temporary file gives it another inode.
QString writtenAs(const QString& file) {
  struct stat status {};
  if (::stat(QFile::encodeName(file).constData(), &status) != 0) return QStringLiteral("none");
  return QStringLiteral("%1 %2.%3 %4")
      .arg(status.st_ino)
      .arg(status.st_mtim.tv_sec)
      .arg(status.st_mtim.tv_nsec)
      .arg(status.st_size);
}

// The lines of a file written by a window: header, setup, then one per caption.
QList<QByteArray> linesOf(const QByteArray& data) { return data.trimmed().split('\n'); }

// The font setup key a child process of this test computes, with the
// environment changed by `variables` ("NAME=value").
constexpr char kPrintKey[] = "CAPTION_FITS_PRINT_SETUP";

QByteArray childSetup(const QStringList& variables) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QLatin1String(kPrintKey), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (const QString& variable : variables) {
    environment.insert(variable.section(QLatin1Char('='), 0, 0),
                       variable.section(QLatin1Char('='), 1));
  }
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(), {});
  if (!child.waitForFinished(60000) || child.exitCode() != 0) return "failed";
  return child.readAllStandardOutput();
}

}  // namespace

class CaptionFitsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    // The cache folder is made by the first save.
    file_ = folder_->filePath(QStringLiteral("cache/Dodurada/caption-fits"));
  }

  void aStartFromTheKeptFitsDrawsAsOneThatFits() {
    const Drawn fitted = captionsOf(*windowKeepingFits({}));
    const Drawn first = captionsOf(*windowKeepingFits(file_));
    const QString written = writtenAs(file_);
    QCOMPARE(linesOf(readFile(file_)).size(), 2 + qsizetype(std::size(kCaptions)));
    const Drawn kept = captionsOf(*windowKeepingFits(file_));
    for (qsizetype i = 0; i < fitted.fonts.size(); ++i) {
      const QString name = QLatin1String(kCaptions[i]);
      QVERIFY2(first.fonts[i] == fitted.fonts[i], qPrintable(name));
      QVERIFY2(kept.fonts[i] == fitted.fonts[i], qPrintable(name));
      QCOMPARE(kept.fonts[i].toString(), fitted.fonts[i].toString());
      QCOMPARE(kept.sizes[i], fitted.sizes[i]);
    }
    // Nothing fitted, nothing written.
    QCOMPARE(writtenAs(file_), written);
    // The user's alone.
    QCOMPARE(QFile::permissions(file_),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(QFileInfo(file_).absolutePath()).constData(), &status), 0);
    QCOMPARE(status.st_mode & 0777, 0700U);
  }

  // Kept fits are taken as they are, not fitted again: a caption kept at
  // 9 px and stretch 80 is drawn so, though its fit is larger.
  void theKeptFitIsTakenWithoutFitting() {
    windowKeepingFits(file_);
    QList<QByteArray> lines = linesOf(readFile(file_));
    for (qsizetype i = 2; i < lines.size(); ++i) lines[i] = lines[i].split(' ')[0] + " 9 80";
    QVERIFY(writeFile(file_, lines.join('\n') + '\n'));
    const QString written = writtenAs(file_);
    const Drawn kept = captionsOf(*windowKeepingFits(file_));
    for (qsizetype i = 0; i < kept.fonts.size(); ++i) {
      QCOMPARE(kept.fonts[i].pixelSize(), 9);
      QCOMPARE(kept.fonts[i].stretch(), 80);
    }
    QCOMPARE(writtenAs(file_), written);
  }

  void aDamagedOrStaleFileIsFittedAgain_data() {
    QTest::addColumn<Damage>("damage");
    const auto line = [](int index, QByteArray text) {
      return rewrite([index, text](QByteArray data) {
        QList<QByteArray> lines = linesOf(data);
        lines[index] = text;
        return lines.join('\n') + '\n';
      });
    };
    const auto entry = [line](const QByteArray& numbers) {
      return line(3, QByteArray(64, 'a') + ' ' + numbers);
    };
    QTest::newRow("missing") << Damage([](const QString& file) { QFile::remove(file); });
    QTest::newRow("empty") << rewrite([](QByteArray) { return QByteArray(); });
    QTest::newRow("cut in a line") << rewrite([](QByteArray data) { return data.chopped(5); });
    QTest::newRow("cut after a line") << rewrite(
        [](QByteArray data) { return data.left(data.lastIndexOf('\n', data.size() - 2) + 1); });
    QTest::newRow("not ours") << rewrite(
        [](QByteArray) { return QByteArray("\x89PNG\r\n\x1a\n"); });
    QTest::newRow("other version") << line(0, "Dodurada caption fits 0");
    QTest::newRow("other setup") << line(1, "setup " + QByteArray(64, '0'));
    QTest::newRow("size not a number") << entry("x 100");
    QTest::newRow("no size") << entry("0 100");
    QTest::newRow("stretch below zero") << entry("12 -1");
    QTest::newRow("stretch beyond Qt's") << entry("12 4001");
    QTest::newRow("a field too many") << entry("12 100 7");
    QTest::newRow("too long") << rewrite(
        [](QByteArray data) { return data + QByteArray(70 * 1024, '\n'); });
  }
  void aDamagedOrStaleFileIsFittedAgain() {
    QFETCH(Damage, damage);
    const Drawn fitted = captionsOf(*windowKeepingFits({}));
    windowKeepingFits(file_);
    const QByteArray good = readFile(file_);
    damage(file_);
    const Drawn drawn = captionsOf(*windowKeepingFits(file_));
    QCOMPARE(drawn.fonts, fitted.fonts);
    QCOMPARE(drawn.sizes, fitted.sizes);
    // Written anew, as a start that fits writes it.
    QCOMPARE(linesOf(readFile(file_)).size(), linesOf(good).size());
    QCOMPARE(linesOf(readFile(file_))[1], linesOf(good)[1]);
    const QString written = writtenAs(file_);
    windowKeepingFits(file_);
    QCOMPARE(writtenAs(file_), written);
  }

  // Once shown, each caption's picture is kept; the next start draws the
  // pictures, which the screen cannot tell from the text, and keeps the file.
  void aShownStartKeepsPicturesTheNextOneDraws() {
    const QString pictures = picturesBeside(file_);
    const std::unique_ptr<Talmana> first = shownWindow(file_);
    QTRY_VERIFY(QFileInfo::exists(pictures));
    QCOMPARE(QFile::permissions(pictures),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    const QString written = writtenAs(pictures);
    const Drawn fitted = captionsOf(*first);
    const std::unique_ptr<Talmana> kept = shownWindow(file_);
    const Drawn drawn = captionsOf(*kept);
    QCOMPARE(drawn.fonts, fitted.fonts);
    QCOMPARE(drawn.sizes, fitted.sizes);
    const QList<CaptionLabel*> fromText = captionLabelsOf(*first);
    const QList<CaptionLabel*> fromPicture = captionLabelsOf(*kept);
    for (qsizetype i = 0; i < fromPicture.size(); ++i) {
      const QString name = fromPicture[i]->objectName();
      fromPicture[i]->repaint();
      QVERIFY2(fromPicture[i]->drawnFromPicture(), qPrintable(name));
      QVERIFY2(shownAt(*kept, *fromPicture[i]) == shownAt(*first, *fromText[i]), qPrintable(name));
    }
    settle();
    QCOMPARE(writtenAs(pictures), written);
  }

  // A caption that no longer looks as its picture did draws its text again,
  // and its picture is taken anew.
  void aCaptionLookingOtherwiseDrawsItsText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<Restyle>("restyle");
    QTest::newRow("another text colour") << "Label11" << Restyle([](CaptionLabel& caption) {
      QPalette palette = caption.palette();
      palette.setColor(QPalette::WindowText, Qt::darkGreen);
      caption.setPalette(palette);
    });
    QTest::newRow("another colour beneath") << "Label5" << Restyle([](CaptionLabel& caption) {
      QWidget& panel = *caption.parentWidget();
      QPalette palette = panel.palette();
      palette.setColor(QPalette::Window, Qt::yellow);
      panel.setPalette(palette);
    });
    QTest::newRow("another font") << "Label13" << Restyle([](CaptionLabel& caption) {
      QFont font = caption.font();
      font.setPixelSize(font.pixelSize() + 2);
      caption.setFont(font);
    });
    QTest::newRow("disabled") << "Label4"
                              << Restyle([](CaptionLabel& caption) { caption.setEnabled(false); });
  }
  void aCaptionLookingOtherwiseDrawsItsText() {
    QFETCH(QString, name);
    QFETCH(Restyle, restyle);
    const QString pictures = picturesBeside(file_);
    {
      const std::unique_ptr<Talmana> first = shownWindow(file_);
      QTRY_VERIFY(QFileInfo::exists(pictures));
    }
    const QString written = writtenAs(pictures);
    const std::unique_ptr<Talmana> window = shownWindow(file_);
    auto* caption = window->findChild<CaptionLabel*>(name);
    QVERIFY(caption != nullptr);
    caption->repaint();
    QVERIFY(caption->drawnFromPicture());
    restyle(*caption);
    caption->repaint();
    QVERIFY(!caption->drawnFromPicture());
    QCOMPARE(shownAt(*window, *caption), caption->picture());
    QTRY_VERIFY(writtenAs(pictures) != written);
    caption->repaint();
    QVERIFY(caption->drawnFromPicture());
  }

  // A pictures file that is not as written is not half believed: the
  // captions draw their text, and the file is written anew.
  void aDamagedPicturesFileIsDrawnAgain_data() {
    QTest::addColumn<Damage>("damage");
    const auto replaced = [](QByteArray from, QByteArray to) {
      return rewrite([from, to](QByteArray data) {
        if (!data.contains(from)) qFatal("no %s in the pictures", from.constData());
        return data.replace(from, to);
      });
    };
    QTest::newRow("missing") << Damage([](const QString& file) { QFile::remove(file); });
    QTest::newRow("empty") << rewrite([](QByteArray) { return QByteArray(); });
    QTest::newRow("cut short") << rewrite([](QByteArray data) { return data.chopped(7); });
    QTest::newRow("a byte more") << rewrite([](QByteArray data) { return data + '\0'; });
    QTest::newRow("not ours") << rewrite(
        [](QByteArray) { return QByteArray("\x89PNG\r\n\x1a\n"); });
    QTest::newRow("other version")
        << replaced("Dodurada caption pictures 1", "Dodurada caption pictures 0");
    QTest::newRow("other setup") << rewrite([](QByteArray data) {
      // The setup's digest follows the header, each with its length first.
      const qsizetype at = data.indexOf("pictures 1") + 10 + 4;
      data[at] = data[at] == '0' ? '1' : '0';
      return data;
    });
  }
  void aDamagedPicturesFileIsDrawnAgain() {
    QFETCH(Damage, damage);
    const QString pictures = picturesBeside(file_);
    {
      const std::unique_ptr<Talmana> first = shownWindow(file_);
      QTRY_VERIFY(QFileInfo::exists(pictures));
    }
    const QByteArray good = readFile(pictures);
    damage(pictures);
    const std::unique_ptr<Talmana> window = shownWindow(file_);
    for (CaptionLabel* caption : captionLabelsOf(*window)) {
      caption->repaint();
      QVERIFY2(!caption->drawnFromPicture(), qPrintable(caption->objectName()));
    }
    QTRY_COMPARE(readFile(pictures).size(), good.size());
  }

  // A cache folder that cannot be made: the captions are fitted, each start.
  void aFileThatCannotBeWrittenLeavesTheFits() {
    QVERIFY(writeFile(folder_->filePath(QStringLiteral("cache")), "pas un dossier"));
    DialogScript script;
    const Drawn fitted = captionsOf(*windowKeepingFits({}));
    const Drawn drawn = captionsOf(*windowKeepingFits(file_));
    QCOMPARE(drawn.fonts, fitted.fonts);
    QVERIFY(!QFileInfo::exists(file_));
    QCOMPARE(script.shown, QStringList());
  }

  // A run as root carrying another user's variables leaves nothing in that
  // user's places (their saves' lock may live in their cache folder): the
  // captions are fitted, nothing is made or written there.
  void anotherUsersFolderIsLeftAlone_data() {
    QTest::addColumn<QString>("theirs");  // under the test's folder
    QTest::addColumn<QString>("file");
    QTest::newRow("their home") << "home"
                                << "home/.cache/Dodurada/caption-fits";
    QTest::newRow("their cache folder") << "cache/Dodurada"
                                        << "cache/Dodurada/caption-fits";
  }
  void anotherUsersFolderIsLeftAlone() {
    QFETCH(QString, theirs);
    QFETCH(QString, file);
    if (::geteuid() != 0) QSKIP("giving a folder to another user needs root");
    constexpr uid_t kNobody = 65534;
    const QString folder = folder_->filePath(theirs);
    QVERIFY(QDir().mkpath(folder));
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), kNobody, kNobody), 0);
    const Drawn fitted = captionsOf(*windowKeepingFits({}));
    const Drawn drawn = captionsOf(*windowKeepingFits(folder_->filePath(file)));
    QCOMPARE(drawn.fonts, fitted.fonts);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
  }

  // A fit is found by everything the caption's own fit depends on, under
  // the setup it was made in.
  void aFitIsFoundByWhatDecidesIt_data() {
    QTest::addColumn<QByteArray>("setup");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("found");
    const QFont font = windowFont(15);
    const QString text = QStringLiteral("Changer la couleur");
    const QSize box(112, 16);
    QTest::newRow("all the same") << QByteArray("A") << text << font << box << true;
    QTest::newRow("other setup") << QByteArray("B") << text << font << box << false;
    QTest::newRow("other text") << QByteArray("A") << QStringLiteral("Changer la taille") << font
                                << box << false;
    QTest::newRow("other size") << QByteArray("A") << text << windowFont(16) << box << false;
    QTest::newRow("bold") << QByteArray("A") << text << windowFont(15, true) << box << false;
    QTest::newRow("other family") << QByteArray("A") << text << pixelFont(kQuitFamily, 15) << box
                                  << false;
    QTest::newRow("narrower box") << QByteArray("A") << text << font << QSize(111, 16) << false;
    QTest::newRow("lower box") << QByteArray("A") << text << font << QSize(112, 15) << false;
  }
  void aFitIsFoundByWhatDecidesIt() {
    QFETCH(QByteArray, setup);
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(QSize, box);
    QFETCH(bool, found);
    const CaptionFit fit{14, 93};
    {
      CaptionFits fits(file_, "A");
      QVERIFY(!fits.find(QStringLiteral("Changer la couleur"), windowFont(15), {112, 16}));
      fits.add(QStringLiteral("Changer la couleur"), windowFont(15), {112, 16}, fit);
      QVERIFY(fits.save());
    }
    CaptionFits fits(file_, setup);
    const std::optional<CaptionFit> kept = fits.find(text, font, box);
    QCOMPARE(kept.has_value(), found);
    if (found) QCOMPARE(*kept, fit);
  }

  // What decides how a text is measured changes the setup, so fits kept
  // under the old one are fitted again.
  void theSetupFollowsWhatMeasuresText_data() {
    QTest::addColumn<QStringList>("before");  // the first start's environment
    QTest::addColumn<Change>("change");       // made between the two starts
    QTest::addColumn<QStringList>("after");   // the second start's environment
    QTest::addColumn<bool>("same");

    // Its own folder: init() gives each row a new one after this has run.
    setupFolder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(setupFolder_->isValid());
    const QString fonts = setupFolder_->filePath(QStringLiteral("fonts"));
    const QString configuration = setupFolder_->filePath(QStringLiteral("fonts.conf"));
    QVERIFY(QDir().mkpath(fonts));
    QVERIFY(writeFile(configuration,
                      QStringLiteral("<?xml version=\"1.0\"?>\n"
                                     "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                                     "<fontconfig><include>/etc/fonts/fonts.conf</include>"
                                     "<dir>%1</dir></fontconfig>\n")
                          .arg(fonts)
                          .toUtf8()));
    const QStringList own{QStringLiteral("FONTCONFIG_FILE=") + configuration};
    const Change nothing = [] {};
    QTest::newRow("nothing") << QStringList() << nothing << QStringList() << true;
    QTest::newRow("nothing, own configuration") << own << nothing << own << true;
    QTest::newRow("scale") << QStringList() << nothing << QStringList{"QT_SCALE_FACTOR=2"} << false;
    QTest::newRow("desktop") << QStringList{"XDG_CURRENT_DESKTOP="} << nothing
                             << QStringList{"XDG_CURRENT_DESKTOP=GNOME"} << false;
    QTest::newRow("other configuration") << QStringList() << nothing << own << false;
    QTest::newRow("font installed") << own << Change([fonts] {
      QVERIFY(QFile::copy(
          QStringLiteral("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"),
          fonts + QStringLiteral("/LiberationSans-Regular.ttf")));
    }) << own << false;
    QTest::newRow("configuration edited") << own << Change([configuration] {
      QFile file(configuration);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                               QFileDevice::FileModificationTime));
    }) << own << false;
  }
  void theSetupFollowsWhatMeasuresText() {
    QFETCH(QStringList, before);
    QFETCH(Change, change);
    QFETCH(QStringList, after);
    QFETCH(bool, same);
    const QByteArray first = childSetup(before);
    QVERIFY2(first.contains("\nfonts\n"), first.constData());
    change();
    const QByteArray second = childSetup(after);
    QVERIFY2(second.contains("\nfonts\n"), second.constData());
    QCOMPARE(second == first, same);
  }

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  std::unique_ptr<QTemporaryDir> setupFolder_;
  QString file_;
};

int main(int argc, char** argv) {
  // A child of the setup test: prints the setup its environment gives.
  if (qEnvironmentVariableIsSet(kPrintKey)) {
    QGuiApplication application(argc, argv);
    const QByteArray setup = fontSetupKey();
    std::fwrite(setup.constData(), 1, std::size_t(setup.size()), stdout);
    return 0;
  }
  dodurada::Application::prepareProcess();
  dodurada::Application application(argc, argv);
  CaptionFitsTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_caption_fits.moc"
