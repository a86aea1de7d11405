// The printing library on a PDF printer of Qt's own: where the text lands on
// the page, and what happens when the printer cannot start.

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <stdexcept>

#include "PdfProbe.hpp"
#include "ui/printing/SheetPrinter.hpp"

namespace dodurada::test {

class SheetPrinterTest : public QObject {
  Q_OBJECT

 private slots:
  // Whatever the printer's page layout, the text starts at the corner of its
  // page rectangle (the whole paper on a full-page printer), with no margin of
  // the printing's own.
  void startsAtThePageRectangle_data() {
    QTest::addColumn<bool>("fullPage");
    QTest::addColumn<QMarginsF>("margins");  // in points
    QTest::addColumn<QPointF>("corner");     // where the text starts, in points
    QTest::newRow("inside the margins") << false << QMarginsF(30, 50, 30, 50) << QPointF(30, 50);
    QTest::newRow("full page ignores the margins")
        << true << QMarginsF(30, 50, 30, 50) << QPointF(0, 0);
    QTest::newRow("no margins") << false << QMarginsF(0, 0, 0, 0) << QPointF(0, 0);
  }
  void startsAtThePageRectangle() {
    QFETCH(bool, fullPage);
    QFETCH(QMarginsF, margins);
    QFETCH(QPointF, corner);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("page.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Point));
    printer.setFullPage(fullPage);
    QTextDocument document;
    QTextCursor(&document).insertText(QStringLiteral("Coin\nde la page"));
    printDocument(document, printer);

    QString error;
    const auto pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->size(), 1);
    const QList<PdfLine>& lines = pages->front().lines;
    QCOMPARE(lines.size(), 2);
    QVERIFY2(std::abs(lines[0].box().left() - corner.x()) < 1.0,
             qPrintable(QString::number(lines[0].box().left())));
    QVERIFY2(std::abs(lines[0].box().top() - corner.y()) < 3.0,
             qPrintable(QString::number(lines[0].box().top())));
  }

  void reportsAPrinterThatCannotStart() {
    QTemporaryDir folder;
    const QString pdf = folder.filePath(QStringLiteral("missing/folder/page.pdf"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QTextDocument document(QStringLiteral("Rien"));
    try {
      printDocument(document, printer);
      QFAIL("no error");
    } catch (const std::runtime_error& failure) {
      QVERIFY2(
          QString::fromUtf8(failure.what()).startsWith(QStringLiteral("L'impression a échoué : ")),
          failure.what());
    }
    QVERIFY(!QFile::exists(pdf));
  }
};

}  // namespace dodurada::test

QTEST_MAIN(dodurada::test::SheetPrinterTest)
#include "sheet_printer_test.moc"
