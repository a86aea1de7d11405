// Printing through a real CUPS server: cups_print_test.sh starts it, adds (or
// not) a capture printer, and runs the functions of this test that fit each
// stage. Without that server the test skips.

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QMessageBox>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <memory>

#include "CapturedJobs.hpp"
#include "PdfProbe.hpp"
#include "core/date.hpp"
#include "core/month_sheet.hpp"
#include "core/movable_feasts.hpp"
#include "tests/TestTexts.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/SheetDocument.hpp"
#include "ui/desktop/Environment.hpp"
#include "ui/dialogs/PrintPreviewDialog.hpp"
#include "ui/printing/SheetPrinter.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada::test {
namespace {

constexpr int kRenderDpi = 100;
const QColor kMainBlue{0, 0, 255};

QString captureFolder() { return qEnvironmentVariable("DODURADA_PRINT_OUT"); }

// The printer's printable area, read from the capture printer's PPD, in
// points from the page's top left corner.
QRectF printableArea(QSizeF page) {
  QFile ppd(QStringLiteral(DODURADA_PRINT_TEST_DIR "/capture-printer.ppd"));
  if (!ppd.open(QIODevice::ReadOnly)) return {};
  const QRegularExpression area(
      QStringLiteral(R"re(\*ImageableArea A4/A4: "([\d.]+) ([\d.]+) ([\d.]+) ([\d.]+)")re"));
  const QRegularExpressionMatch match = area.match(QString::fromLatin1(ppd.readAll()));
  if (!match.hasMatch()) return {};
  // The PPD counts from the bottom left corner.
  return QRectF(
      QPointF(match.captured(1).toDouble(), page.height() - match.captured(4).toDouble()),
      QPointF(match.captured(3).toDouble(), page.height() - match.captured(2).toDouble()));
}

// Records every modal box instead of showing it.
class BoxRecorder {
 public:
  struct Box {
    QString objectName;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
  };

  BoxRecorder()
      : previous_(setModalRunner([this](QDialog& dialog) {
          const auto* box = qobject_cast<QMessageBox*>(&dialog);
          boxes.append(Box{dialog.objectName(), box != nullptr ? box->text() : QString(),
                           box != nullptr ? box->icon() : QMessageBox::NoIcon});
          return int{QMessageBox::Ok};
        })) {}
  ~BoxRecorder() { setModalRunner(std::move(previous_)); }
  BoxRecorder(const BoxRecorder&) = delete;
  BoxRecorder& operator=(const BoxRecorder&) = delete;

  QList<Box> boxes;

 private:
  ModalRunner previous_;
};

QFont sheetFont() {
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(15);
  font.setBold(true);
  font.setUnderline(true);
  return font;
}

std::unique_ptr<QTextDocument> may2024Sheet(const QColor& mainColour) {
  auto document = std::make_unique<QTextDocument>();
  document->setDefaultFont(sheetFont());
  const SheetForm form{"dd/MM/yyyy"};
  writeSheet(*document,
             composeMonthSheet(SheetRequest{encodeDate(2024, 5, 1), "Mai", "2024", form}),
             mainColour);
  return document;
}

// How a row's sheet reaches the printer: straight through the printing
// library, or through the main window's "Imprimer" button. Either way an
// error ends in the standard report, as a click would.
enum class Route { Library, Window };

class SheetSource {
 public:
  explicit SheetSource(Route route) {
    if (route == Route::Library) {
      document_ = may2024Sheet(kMainBlue);
      return;
    }
    window_ = std::make_unique<Talmana>(Environment{QDate(2024, 5, 15),
                                                    QLocale(QLocale::French, QLocale::France),
                                                    folder_.path() + QLatin1Char('/')});
  }

  const QTextDocument& document() const {
    return window_ ? *window_->richEdit()->document() : *document_;
  }
  QColor mainColour() const { return window_ ? window_->mainColour() : kMainBlue; }
  // The window's status line after the print; the library has none.
  QString statusLine() const {
    return window_ ? window_->statusBar()->currentMessage() : QString();
  }

  void print() {
    if (window_) {
      auto* button = window_->findChild<QToolButton*>(QStringLiteral("pourimprimer"));
      QVERIFY(button != nullptr);
      button->click();
    } else {
      guarded(nullptr, [this] { printOnDefaultPrinter(*document_, kMainBlue); });
    }
  }

 private:
  QTemporaryDir folder_;
  std::unique_ptr<QTextDocument> document_;
  std::unique_ptr<Talmana> window_;
};

// A printed fresh sheet: its 34 lines on one page, Sunday lines red, every
// other line (the blank rule lines too) in the main colour, under the job
// title "Dodurada".
void checkPrintedSheet(const CapturedJob& job, const QTextDocument& document,
                       const QColor& mainColour) {
  QCOMPARE(job.title, QStringLiteral("Dodurada"));
  const QStringList sheetLines = blockTexts(document);
  QCOMPARE(sheetLines.size(), 34);
  const QStringList expected = nonBlankLines(sheetLines);
  QCOMPARE(expected.size(), 32);  // lines 0 and 2 hold only spaces

  QString error;
  const std::optional<int> pageCount = pdfPageCount(job.pdf, &error);
  QVERIFY2(pageCount, qPrintable(error));
  QCOMPARE(*pageCount, 1);
  const std::optional<QString> text = pdfLayoutText(job.pdf, &error);
  QVERIFY2(text, qPrintable(error));
  QCOMPARE(nonBlankLines(text->split(QLatin1Char('\n'))), expected);

  const std::optional<QList<PdfPage>> pages = pdfPages(job.pdf, &error);
  QVERIFY2(pages, qPrintable(error));
  const QList<PdfLine>& lines = pages->front().lines;
  QCOMPARE(lines.size(), expected.size());
  const std::optional<QImage> image = renderPdfPage(job.pdf, 1, kRenderDpi, &error);
  QVERIFY2(image, qPrintable(error));

  int sundays = 0;
  for (qsizetype index = 0; index < lines.size(); ++index) {
    QCOMPARE(lines[index].text(), expected[index]);
    // The middle of the line's box: clear of the lines above and below.
    const QRectF box = lines[index].box();
    const InkCount ink =
        countInk(*image, kRenderDpi, kSundayRed,
                 box.adjusted(0, box.height() * 0.15, 0, -box.height() * 0.15), mainColour);
    const bool sunday = expected[index].startsWith(QStringLiteral("Dimanche"));
    sundays += sunday ? 1 : 0;
    const QByteArray where = expected[index].toUtf8();
    if (sunday) {
      QVERIFY2(ink.red > 0 && ink.main == 0, where.constData());
    } else {
      QVERIFY2(ink.main > 0 && ink.red == 0, where.constData());
    }
  }
  QVERIFY(sundays >= 4);

  // The blank lines 0 and 2 keep their place around the header and show
  // their rule in the main colour.
  const QRectF header = lines[0].box();
  const qreal pitch = lines[2].box().top() - lines[1].box().top();
  QVERIFY(pitch > 0);
  QVERIFY(std::abs(lines[1].box().top() - header.top() - 2 * pitch) < 1.0);
  for (const qreal top : {header.top() - pitch, header.top() + pitch}) {
    const InkCount rule =
        countInk(*image, kRenderDpi, kSundayRed,
                 QRectF(header.left(), top, pages->front().size.width(), pitch), mainColour);
    QVERIFY2(rule.main > 0 && rule.red == 0, "blank rule line");
  }
}

}  // namespace

class PrintThroughCupsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (captureFolder().isEmpty()) QSKIP("needs the CUPS server that cups_print_test.sh starts");
  }

  void reportsMissingPrinter_data() { routes(); }
  void reportsMissingPrinter() {
    // The window's box offers the PDF instead (answered OK here).
    checkErrorReport(QStringLiteral("Aucune imprimante n'est installée."),
                     QStringLiteral("noPrinter"));
  }

  void reportsRefusedJob_data() { routes(); }
  void reportsRefusedJob() {
    const int jobsBefore = capturedJobCount(captureFolder());
    checkErrorReport(
        QStringLiteral("L'impression a échoué : l'imprimante n'accepte pas de travaux."));
    QCOMPARE(capturedJobCount(captureFolder()), jobsBefore);
  }

  void printsSheet_data() { routes(); }
  void printsSheet() {
    QFETCH(Route, route);
    SheetSource source(route);
    BoxRecorder recorder;
    const int jobsBefore = capturedJobCount(captureFolder());
    source.print();
    QVERIFY2(recorder.boxes.isEmpty(), qPrintable(recorder.boxes.value(0).text));
    QString error;
    const std::optional<CapturedJob> job = waitForCapturedJob(captureFolder(), jobsBefore, &error);
    QVERIFY2(job, qPrintable(error));
    checkPrintedSheet(*job, source.document(), source.mainColour());
    // The window says where the job went, without a box.
    if (route == Route::Window) {
      QCOMPARE(source.statusLine(), QStringLiteral("Envoyé à l'imprimante « capture »."));
    }
  }

  // "Aperçu avant impression…" with the default printer: no error box when
  // it opens, nor when the layout changes; it names the printer, pages
  // through a year ("Page 2 sur 12") and zooms. Closed, it prints nothing.
  void previewsWithoutError() {
    QTemporaryDir folder;
    Talmana window(Environment{QDate(2024, 5, 15), QLocale(QLocale::French, QLocale::France),
                               folder.path() + QLatin1Char('/')});
    QStringList boxes;
    QStringList seen;
    const int jobsBefore = capturedJobCount(captureFolder());
    const ModalRunner previous = setModalRunner([&](QDialog& dialog) {
      auto* preview = qobject_cast<PrintPreviewDialog*>(&dialog);
      if (preview == nullptr) {
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        boxes << (box != nullptr ? box->text() : dialog.objectName());
        return int{QDialog::Rejected};
      }
      preview->show();
      QTest::qWait(50);
      const auto text = [&](const char* name) {
        return preview->findChild<QLabel*>(QLatin1String(name))->text();
      };
      seen << text("imprimanteApercu");
      auto* layout = preview->findChild<QComboBox*>(QStringLiteral("disposition"));
      layout->setCurrentIndex(1 - layout->currentIndex());
      preview->findChild<QWidget*>(QStringLiteral("plageDeMois"))->setProperty("checked", true);
      QTest::qWait(50);
      seen << text("numeroDePage");
      preview->findChild<QToolButton*>(QStringLiteral("pageSuivante"))->click();
      seen << text("numeroDePage");
      QPrintPreviewWidget* pages = preview->preview();
      const qreal fitted = pages->zoomFactor();
      preview->findChild<QToolButton*>(QStringLiteral("zoomAvant"))->click();
      seen << QString::number(pages->zoomFactor() > fitted);
      preview->findChild<QToolButton*>(QStringLiteral("pleineLargeur"))->click();
      seen << QString::number(pages->zoomMode() == QPrintPreviewWidget::FitToWidth);
      preview->hide();
      return int{QDialog::Rejected};
    });
    window.findChild<QAction*>(QStringLiteral("ApercuAvantImpression"))->trigger();
    setModalRunner(previous);
    QCOMPARE(boxes, QStringList{});
    QVERIFY2(seen.value(0).startsWith(QStringLiteral("Pour l'imprimante « %1 », papier ")
                                          .arg(QPrinterInfo::defaultPrinterName())),
             qPrintable(seen.value(0)));
    QCOMPARE(seen.mid(1), (QStringList{"Page 1 sur 12", "Page 2 sur 12", "1", "1"}));
    QTest::qWait(500);
    QCOMPARE(capturedJobCount(captureFolder()), jobsBefore);
  }

  // Typed notes push the sheet over two pages; the text starts at the corner
  // of the printable area on each page and never leaves it.
  void printsOverSeveralPages() {
    const std::unique_ptr<QTextDocument> document = may2024Sheet(Qt::black);
    QTextCursor cursor(document.get());
    cursor.insertText(QStringLiteral("Notes"));
    cursor.movePosition(QTextCursor::End);
    constexpr int kNotes = 50;
    for (int note = 1; note <= kNotes; ++note) {
      cursor.insertBlock();
      cursor.insertText(QStringLiteral("Note %1 du mois").arg(note));
    }
    const int jobsBefore = capturedJobCount(captureFolder());
    printOnDefaultPrinter(*document);

    QString error;
    const std::optional<CapturedJob> job = waitForCapturedJob(captureFolder(), jobsBefore, &error);
    QVERIFY2(job, qPrintable(error));
    const std::optional<int> pageCount = pdfPageCount(job->pdf, &error);
    QVERIFY2(pageCount, qPrintable(error));
    QCOMPARE(*pageCount, 2);

    const std::optional<QString> text = pdfLayoutText(job->pdf, &error);
    QVERIFY2(text, qPrintable(error));
    const QStringList printed = nonBlankLines(text->split(QRegularExpression("[\n\f]")));
    QCOMPARE(printed, nonBlankLines(blockTexts(*document)));

    const std::optional<QList<PdfPage>> pages = pdfPages(job->pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->size(), 2);
    for (const PdfPage& page : *pages) {
      QCOMPARE(page.size, QSizeF(595, 842));  // A4, the printer's paper
      const QRectF area = printableArea(page.size);
      QVERIFY(area.isValid());
      QVERIFY(!page.lines.isEmpty());
      qreal left = page.size.width();
      for (const PdfLine& line : page.lines) {
        const QRectF box = line.box();
        left = std::min(left, box.left());
        const QByteArray where = line.text().toUtf8();
        QVERIFY2(area.adjusted(-0.5, -0.5, 0.5, 0.5).contains(box), where.constData());
      }
      // No margin of the program's own: the first line sits at the top of
      // the printable area and the lines start at its left edge.
      QVERIFY2(std::abs(left - area.left()) < 1.0, qPrintable(QString::number(left)));
      const qreal top = page.lines.front().box().top();
      QVERIFY2(std::abs(top - area.top()) < 3.0, qPrintable(QString::number(top)));
    }
  }

 private:
  static void routes() {
    QTest::addColumn<Route>("route");
    QTest::newRow("printing library") << Route::Library;
    QTest::newRow("window's Imprimer button") << Route::Window;
  }

  // The print command ends in the standard error report with the message
  // (the window may show a box of its own, `windowBox`); the program goes on
  // and the same command fails the same way again.
  static void checkErrorReport(const QString& message,
                               const QString& windowBox = QStringLiteral("errorReport")) {
    QFETCH(Route, route);
    SheetSource source(route);
    const QString before = source.document().toPlainText();
    BoxRecorder recorder;
    for (int attempt = 1; attempt <= 2; ++attempt) {
      source.print();
      QCOMPARE(recorder.boxes.size(), attempt);
      const BoxRecorder::Box& box = recorder.boxes.back();
      QCOMPARE(box.objectName, route == Route::Window ? windowBox : QStringLiteral("errorReport"));
      QCOMPARE(box.icon, QMessageBox::Critical);
      QCOMPARE(box.text, message);
    }
    // A failed print is never said to have gone anywhere.
    QCOMPARE(source.statusLine(), QString());
    QCOMPARE(source.document().toPlainText(), before);
  }
};

}  // namespace dodurada::test

QTEST_MAIN(dodurada::test::PrintThroughCupsTest)
#include "print_cups_test.moc"
