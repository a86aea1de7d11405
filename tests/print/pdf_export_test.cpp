// The sheet as a PDF: laid out as printing lays it out, read back with
// poppler's tools, on the paper of the user's region, written whole or not
// at all, with the old file's mode (a new one's as the umask says), through
// a link; the window's save dialog; and printing with no printer leading to
// the PDF. No printer is reachable here (a print server address nobody
// listens on).

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>
#include <optional>

#include "PdfProbe.hpp"
#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "store/FileSystem.hpp"
#include "tests/TestFiles.hpp"
#include "tests/TestTexts.hpp"
#include "ui/printing/PdfExport.hpp"

using namespace dodurada;
using namespace dodurada::testing;
using namespace dodurada::test;

using dodurada::test::readFile;

namespace {

constexpr int kRenderDpi = 100;
constexpr double kMarginPoints = kPdfMarginMillimetres / 25.4 * 72.0;
const QString kNote = QStringLiteral("rendez-vous chez le dentiste");
const QColor kRed(255, 0, 0);

}  // namespace

class PdfExportTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  QString documents_;
  QString out_;

  Environment environment(QLocale locale = QLocale(QLocale::French, QLocale::France)) const {
    return Environment{QDate(2024, 6, 15), locale, program_};
  }

 private slots:
  void initTestCase() {
    QVERIFY(root_.isValid());
    // A home of the test's own, with its documents folder.
    const QString home = root_.filePath(QStringLiteral("maison"));
    documents_ = home + QStringLiteral("/Documents");
    QVERIFY(QDir().mkpath(documents_));
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    program_ = root_.filePath(QStringLiteral("programme/"));
    QVERIFY(QDir().mkpath(program_));
  }
  void init() {
    out_ = root_.filePath(QStringLiteral("sortie"));
    QDir(out_).removeRecursively();
    QVERIFY(QDir().mkpath(out_));
  }

  // June 2024 with a note: the 34 lines and the note as text, Sundays red
  // and every other line black, 10 mm from the paper's edges, on one A4 page.
  void exportsTheSheetAsPrinted() {
    Talmana window(environment());
    QTextCursor cursor(window.richEdit()->document()->findBlockByNumber(17));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertText(kNote);
    const QString pdf = out_ + QStringLiteral("/juin.pdf");
    exportPdf(*window.richEdit()->document(), pdf, QLocale(QLocale::French, QLocale::France));

    QString error;
    const std::optional<int> pageCount = pdfPageCount(pdf, &error);
    QVERIFY2(pageCount, qPrintable(error));
    QCOMPARE(*pageCount, 1);
    const QStringList sheet = sheetLines(*window.richEdit());
    QCOMPARE(sheet.size(), 34);
    const QStringList expected = nonBlankLines(sheet);
    QCOMPARE(expected.size(), 32);  // lines 0 and 2 hold only spaces
    const std::optional<QString> text = pdfLayoutText(pdf, &error);
    QVERIFY2(text, qPrintable(error));
    // The note makes its line wrap on paper as in the view: the words are
    // compared, in order.
    QCOMPARE(nonBlankLines(text->split(QLatin1Char('\n'))).join(QLatin1Char(' ')),
             expected.join(QLatin1Char(' ')));
    QVERIFY(text->contains(kNote));

    const std::optional<QList<PdfPage>> pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    const PdfPage& page = pages->front();
    QCOMPARE(page.size, QSizeF(595, 842));
    const QList<PdfLine>& lines = page.lines;
    QVERIFY(lines.size() >= expected.size());
    const std::optional<QImage> image = renderPdfPage(pdf, 1, kRenderDpi, &error);
    QVERIFY2(image, qPrintable(error));

    int sundays = 0;
    for (qsizetype index = 0; index < lines.size(); ++index) {
      const QRectF box = lines[index].box();
      const InkCount ink =
          countInk(*image, kRenderDpi, kRed,
                   box.adjusted(0, box.height() * 0.15, 0, -box.height() * 0.15), Qt::black);
      const QByteArray where = lines[index].text().toUtf8();
      if (lines[index].text().startsWith(QStringLiteral("Dimanche"))) {
        ++sundays;
        QVERIFY2(ink.red > 0 && ink.main == 0, where.constData());
      } else {
        QVERIFY2(ink.main > 0 && ink.red == 0, where.constData());
      }
    }
    QCOMPARE(sundays, 5);  // 2, 9, 16, 23 and 30 June 2024

    // The text starts at the margins' corner, and nothing is drawn in them.
    QVERIFY2(std::abs(lines[0].box().left() - kMarginPoints) < 1.0,
             qPrintable(QString::number(lines[0].box().left())));
    const qreal top = lines[0].box().top() - (lines[1].box().top() - lines[0].box().top()) / 2;
    QVERIFY2(top > kMarginPoints - 1.0, qPrintable(QString::number(top)));
    const qreal inner = kMarginPoints - 1.0;
    const QSizeF size = page.size;
    for (const QRectF& band :
         {QRectF(0, 0, size.width(), inner), QRectF(0, size.height() - inner, size.width(), inner),
          QRectF(0, 0, inner, size.height()),
          QRectF(size.width() - inner, 0, inner, size.height())}) {
      const InkCount ink = countInk(*image, kRenderDpi, kRed, band, Qt::black);
      QCOMPARE(ink.red + ink.main, 0);
    }
  }

  // A4, or US Letter where the region prints on it: measuring in US units,
  // or in Canada, which measures in metric units.
  void paperOfTheRegion_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QSizeF>("paper");  // in points
    QTest::newRow("France: A4") << QLocale(QLocale::French, QLocale::France) << QSizeF(595, 842);
    QTest::newRow("Belgium: A4") << QLocale(QLocale::French, QLocale::Belgium) << QSizeF(595, 842);
    QTest::newRow("United Kingdom: A4")
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << QSizeF(595, 842);
    QTest::newRow("Québec: Letter")
        << QLocale(QLocale::French, QLocale::Canada) << QSizeF(612, 792);
    QTest::newRow("Switzerland: A4")
        << QLocale(QLocale::French, QLocale::Switzerland) << QSizeF(595, 842);
    QTest::newRow("United States: Letter")
        << QLocale(QLocale::English, QLocale::UnitedStates) << QSizeF(612, 792);
  }
  void paperOfTheRegion() {
    QFETCH(QLocale, locale);
    QFETCH(QSizeF, paper);
    Talmana window(environment(locale));
    const QString pdf = out_ + QStringLiteral("/page.pdf");
    exportPdf(*window.richEdit()->document(), pdf, locale);
    QString error;
    const auto pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->front().size, paper);
    QVERIFY(std::abs(pages->front().lines.front().box().left() - kMarginPoints) < 1.0);
  }

  // The PDF replaces a file whole; a failure leaves what was there, and no
  // temporary file is left either way.
  void writesWholeOrNothing_data() {
    QTest::addColumn<QString>("target");  // under the output folder
    QTest::addColumn<QString>("before");  // "", "file" or "folder"
    QTest::addColumn<bool>("fails");
    QTest::newRow("new file") << "juin.pdf"
                              << "" << false;
    QTest::newRow("old file replaced") << "juin.pdf"
                                       << "file" << false;
    QTest::newRow("folder missing") << "absent/juin.pdf"
                                    << "" << true;
    QTest::newRow("a folder at the name") << "juin.pdf"
                                          << "folder" << true;
  }
  void writesWholeOrNothing() {
    QFETCH(QString, target);
    QFETCH(QString, before);
    QFETCH(bool, fails);
    const QString path = out_ + QLatin1Char('/') + target;
    if (before == QLatin1String("file")) {
      QFile old(path);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("ancien");
    }
    if (before == QLatin1String("folder")) QVERIFY(QDir().mkpath(path + QStringLiteral("/dedans")));
    Talmana window(environment());
    QString message;
    try {
      exportPdf(*window.richEdit()->document(), path, QLocale(QLocale::French, QLocale::France));
    } catch (const std::runtime_error& error) {
      message = QString::fromUtf8(error.what());
    }
    const QStringList left =
        QDir(out_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!fails) {
      QCOMPARE(message, QString());
      QVERIFY(readFile(path).startsWith("%PDF-"));
      QCOMPARE(left, QStringList{target});
      // The old file's mode, or a new file's: 0666 less the umask.
      const mode_t mask = ::umask(0);
      ::umask(mask);
      struct stat status {};
      QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
      QCOMPARE(status.st_mode & 07777, mode_t(0666 & ~mask));
      return;
    }
    QVERIFY2(message.startsWith(QStringLiteral("Impossible d'exporter le PDF %1 : ").arg(path)),
             qPrintable(message));
    QVERIFY(!message.contains(QStringLiteral("XXXXXX")));
    if (before == QLatin1String("folder")) {
      QCOMPARE(left, QStringList{target});
      QVERIFY(QFileInfo::exists(path + QStringLiteral("/dedans")));
    } else {
      QCOMPARE(left, QStringList{});
    }
  }

  // An old PDF keeps its mode; a new one gets what the umask lets a new
  // file have; a link is written through and stays a link; a link to
  // nothing is refused, and stays as it was.
  void keepsModesAndLinks_data() {
    QTest::addColumn<QString>("before");  // "", "file" or "link", "dangling link"
    QTest::addColumn<int>("mode");        // the old file's, or the umask for a new one
    QTest::addColumn<int>("expected");
    QTest::newRow("old file 0600") << "file" << 0600 << 0600;
    QTest::newRow("old file 0640") << "file" << 0640 << 0640;
    QTest::newRow("new file, umask 027") << "" << 027 << 0640;
    QTest::newRow("new file, umask 077") << "" << 077 << 0600;
    QTest::newRow("link to a 0600 file") << "link" << 0600 << 0600;
    QTest::newRow("link to nothing") << "dangling link" << 0 << 0;
  }
  void keepsModesAndLinks() {
    QFETCH(QString, before);
    QFETCH(int, mode);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("juin.pdf"));
    const QString linked = dir.filePath(QStringLiteral("ailleurs.pdf"));
    const QString file = before.endsWith(QLatin1String("link")) ? linked : path;
    if (before == QLatin1String("file") || before == QLatin1String("link")) {
      QVERIFY(writeFile(file, "ancien"));
      QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);
    }
    if (before.endsWith(QLatin1String("link"))) QVERIFY(QFile::link(linked, path));
    const mode_t mask = ::umask(before.isEmpty() ? mode_t(mode) : 022);
    Talmana window(environment());
    QString message;
    try {
      exportPdf(*window.richEdit()->document(), path, QLocale(QLocale::French, QLocale::France));
    } catch (const std::runtime_error& error) {
      message = QString::fromUtf8(error.what());
    }
    ::umask(mask);
    if (before == QLatin1String("dangling link")) {
      QVERIFY2(message.contains(QStringLiteral("lien symbolique")), qPrintable(message));
      QCOMPARE(QFileInfo(path).symLinkTarget(), linked);
      QVERIFY(!QFileInfo::exists(linked));
      return;
    }
    QCOMPARE(message, QString());
    QVERIFY(readFile(file).startsWith("%PDF-"));
    if (file != path) QCOMPARE(QFileInfo(path).symLinkTarget(), linked);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(expected));
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
        file == path ? 1 : 2);
  }

  // The folder's flush fails after the rename: the PDF is there, and the
  // export says so, with the doubt about a power cut.
  void folderNotFlushedIsExportedWithAWarning() {
    const QString path = out_ + QStringLiteral("/juin.pdf");
    Talmana window(environment());
    fs::setFaultInjector([](fs::Step step) { return step == fs::Step::SyncFolder ? EIO : 0; });
    QString warning;
    QString message;
    try {
      warning = exportPdf(*window.richEdit()->document(), path,
                          QLocale(QLocale::French, QLocale::France));
    } catch (const std::runtime_error& error) {
      message = QString::fromUtf8(error.what());
    }
    fs::setFaultInjector({});
    QCOMPARE(message, QString());
    QVERIFY2(warning.startsWith(QStringLiteral("Le PDF %1 a été exporté, mais").arg(path)),
             qPrintable(warning));
    QVERIFY(readFile(path).startsWith("%PDF-"));
  }

  // A PDF cut short (a full disk; Qt's writer does not say so) ends without
  // its trailer: the export fails and the old file stays.
  void unfinishedPdfReplacesNothing() {
    const QString path = out_ + QStringLiteral("/coupe.pdf");
    QVERIFY(writeFile(path, "ancien"));
    Talmana window(environment());
    QString message;
    struct rlimit limit {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const struct rlimit small = {4096, limit.rlim_max};
    ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    try {
      exportPdf(*window.richEdit()->document(), path, QLocale(QLocale::French, QLocale::France));
    } catch (const std::runtime_error& error) {
      message = QString::fromUtf8(error.what());
    }
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    ::signal(SIGXFSZ, SIG_DFL);
    QVERIFY2(message.endsWith(QStringLiteral("le fichier n'a pas pu être écrit en entier.")),
             qPrintable(message));
    QCOMPARE(readFile(path), QByteArray("ancien"));
    QCOMPARE(QDir(out_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("coupe.pdf")});
    QVERIFY(QFile::remove(path));
  }

  // Exporter en PDF… proposes Dodurada_6_2024.pdf in the documents folder,
  // writes where the user chose, and reports a failure.
  void windowProposesAndWrites_data() {
    QTest::addColumn<QString>("chosen");  // under the output folder; empty: Annuler
    QTest::addColumn<bool>("written");
    QTest::addColumn<QStringList>("afterwards");  // the boxes after the dialog
    QTest::newRow("Annuler") << "" << false << QStringList{};
    QTest::newRow("a file chosen") << "choisi.pdf" << true << QStringList{};
    QTest::newRow("a folder that is gone")
        << "parti/choisi.pdf" << false << QStringList{"errorReport"};
  }
  void windowProposesAndWrites() {
    QFETCH(QString, chosen);
    QFETCH(bool, written);
    QFETCH(QStringList, afterwards);
    const QString path = out_ + QLatin1Char('/') + chosen;
    QString proposed;
    QString title;
    bool saving = false;
    DialogScript dialogs([&](QDialog& dialog) {
      // Dodurada's print choices come first, as they were last time.
      if (dialog.objectName() == QLatin1String("pdfOptionsDialog")) return int{QDialog::Accepted};
      auto* files = qobject_cast<QFileDialog*>(&dialog);
      if (files == nullptr) return int{QDialog::Rejected};
      proposed = files->selectedFiles().value(0);
      title = files->windowTitle();
      saving = files->acceptMode() == QFileDialog::AcceptSave;
      if (chosen.isEmpty()) return int{QDialog::Rejected};
      files->selectFile(path);
      return int{QDialog::Accepted};
    });
    Talmana window(environment());
    window.findChild<QAction*>(QStringLiteral("ExporterEnPdf"))->trigger();
    QCOMPARE(proposed, documents_ + QStringLiteral("/Dodurada_6_2024.pdf"));
    QCOMPARE(title, QStringLiteral("Exporter en PDF"));
    QVERIFY(saving);
    QCOMPARE(dialogs.shown, QStringList({"pdfOptionsDialog", "pdfExportDialog"}) + afterwards);
    QCOMPARE(readFile(path).startsWith("%PDF-"), written);
    QCOMPARE(QDir(documents_).entryList(QDir::Files | QDir::Hidden), QStringList{});
  }

  // With no printer, the error box offers the PDF: taken, the save dialog
  // opens and the PDF is written; OK ends there.
  void noPrinterOffersThePdf_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("Exporter en PDF…") << int{QMessageBox::Save} << true;
    QTest::newRow("OK") << int{QMessageBox::Ok} << false;
  }
  void noPrinterOffersThePdf() {
    QFETCH(int, answer);
    QFETCH(bool, written);
    const QString path = out_ + QStringLiteral("/sans-imprimante.pdf");
    QStringList boxes;
    QStringList buttons;
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      boxes << dialog.objectName();
      if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        boxes << box->text();
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        buttons.sort();
        return answer;
      }
      if (auto* files = qobject_cast<QFileDialog*>(&dialog)) files->selectFile(path);
      return int{QDialog::Accepted};
    });
    Talmana window(environment());
    window.findChild<QToolButton*>(QStringLiteral("pourimprimer"))->click();
    setModalRunner(previous);
    QStringList expected{"noPrinter", "Aucune imprimante n'est installée."};
    if (written)
      expected << "pdfOptionsDialog"
               << "pdfExportDialog";
    QCOMPARE(boxes, expected);
    QCOMPARE(buttons, (QStringList{"E&xporter en PDF…", "OK"}));
    QString error;
    if (written) {
      const std::optional<QString> text = pdfLayoutText(path, &error);
      QVERIFY2(text, qPrintable(error));
      QVERIFY(text->contains(QStringLiteral("Juin")));
    } else {
      QVERIFY(!QFile::exists(path));
    }
  }
};

DODURADA_UI_TEST_MAIN(PdfExportTest)
#include "pdf_export_test.moc"
