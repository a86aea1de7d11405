// Printing with Dodurada's own choices, read back from the PDF the window
// writes: a sheet fitted to its page, notes at the sheet's size and colour
// after the font command, the wall grid, a year of months, the colours; and
// the print dialog and the preview, driven through the dialog seam. No
// printer is reachable here (a print server address nobody listens on).

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QHash>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cmath>
#include <optional>

#include "PdfProbe.hpp"
#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "tests/TestTexts.hpp"
#include "ui/dialogs/PrintPreviewDialog.hpp"
#include "ui/printing/PdfExport.hpp"
#include "ui/printing/PrintChoices.hpp"

Q_DECLARE_METATYPE(dodurada::PrintChoices)
Q_DECLARE_METATYPE(dodurada::PrintLayout)

using namespace dodurada;
using namespace dodurada::testing;
using namespace dodurada::test;

namespace {

constexpr int kRenderDpi = 100;
constexpr double kMarginPoints = kPrintMarginMillimetres / 25.4 * 72.0;
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QString kLongNote =
    QStringLiteral("Réunion du conseil de quartier avec les voisins puis courses au marché");

// The sheet's line of a day of the month (1 is the first).
int lineOf(int day) { return 2 + day; }

PrintChoices choicesOf(PrintLayout layout, bool fit, QDate from = {}, QDate to = {}) {
  PrintChoices choices;
  choices.thisMonth = !from.isValid();
  choices.from = from.isValid() ? from : QDate(2024, 1, 1);
  choices.to = to.isValid() ? to : QDate(2024, 12, 1);
  choices.fitToPage = fit;
  choices.layout = layout;
  return choices;
}

// The words of a page, each once with its box, whose text is `text`.
QList<QRectF> boxesOf(const PdfPage& page, const QString& text) {
  QList<QRectF> boxes;
  for (const PdfLine& line : page.lines) {
    for (const PdfWord& word : line.words) {
      if (word.text == text) boxes << word.box;
    }
  }
  return boxes;
}

QRectF inkBox(const PdfPage& page) {
  QRectF united;
  for (const PdfLine& line : page.lines)
    united = united.isNull() ? line.box() : united | line.box();
  return united;
}

// The mean colour of the inked pixels inside `points` of a page rendered at
// kRenderDpi.
QColor inkColour(const QImage& image, const QRectF& points) {
  const double scale = kRenderDpi / 72.0;
  const QRect pixels =
      QRectF(points.topLeft() * scale, points.bottomRight() * scale).toAlignedRect() & image.rect();
  double red = 0;
  double green = 0;
  double blue = 0;
  int count = 0;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    for (int x = pixels.left(); x <= pixels.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      if (std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) > 190) continue;
      red += qRed(pixel);
      green += qGreen(pixel);
      blue += qBlue(pixel);
      ++count;
    }
  }
  if (count == 0) return {};
  return QColor(int(red / count), int(green / count), int(blue / count));
}

// The boxes of the grid's day numbers of the month starting on `first`, day
// by day: the large numbers right of the week column, the neighbouring
// months' days (before the 1st, after the last day) told apart by place.
QList<QRectF> dayNumberBoxes(const PdfPage& page, QDate first,
                             QList<QRectF>* neighbours = nullptr) {
  const qreal weekColumn = kMarginPoints + 0.045 * (page.size.width() - 2 * kMarginPoints);
  const qreal gridTop = kMarginPoints + 0.155 * (page.size.height() - 2 * kMarginPoints);
  const int leading = first.dayOfWeek() - 1;
  const int trailing = (7 - (leading + first.daysInMonth()) % 7) % 7;
  QList<QRectF> days;
  for (int day = 1; day <= first.daysInMonth(); ++day) {
    QList<QRectF> found;
    for (const QRectF& box : boxesOf(page, QString::number(day))) {
      if (box.left() >= weekColumn && box.top() >= gridTop) found << box;
    }
    std::sort(found.begin(), found.end(),
              [](const QRectF& a, const QRectF& b) { return a.top() < b.top(); });
    const bool nextMonthToo = day <= trailing;
    const bool previousMonthToo =
        day > first.addDays(-1).day() - leading && day <= first.addDays(-1).day();
    if (found.size() != 1 + (nextMonthToo ? 1 : 0) + (previousMonthToo ? 1 : 0)) return {};
    // The previous month's days stand in the first row, the next's in the last.
    days << found[previousMonthToo ? 1 : 0];
    if (neighbours != nullptr && previousMonthToo) *neighbours << found.front();
    if (neighbours != nullptr && nextMonthToo) *neighbours << found.back();
  }
  return days;
}

}  // namespace

class MonthPagesTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir root_;
  QString program_;
  QString out_;

  Environment environment(QDate today) const { return frenchEnvironment(today, program_); }

  // Writes the PDF as the user does: "Exporter en PDF…", the choices as they
  // were last time (here, `choices`), then the file. Returns the boxes shown.
  QStringList exportThroughWindow(Talmana& window, const PrintChoices& choices,
                                  const QString& path) {
    rememberPrintChoices(choices);
    DialogScript dialogs([&](QDialog& dialog) {
      if (dialog.objectName() == QLatin1String("pdfOptionsDialog")) return int{QDialog::Accepted};
      if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        files->selectFile(path);
        return int{QDialog::Accepted};
      }
      return int{QDialog::Rejected};
    });
    window.findChild<QAction*>(QStringLiteral("ExporterEnPdf"))->trigger();
    return dialogs.messages;
  }

  // Saves a month file for the month of `today` holding `note` on `day`.
  void saveMonthWithNote(QDate today, int day, const QString& note) {
    DialogScript dialogs;
    Talmana window(environment(today));
    typeAfterLine(window.richEdit(), lineOf(day), note);
    QVERIFY(window.saveMonth(today.month(), today.year()));
  }

 private slots:
  void initTestCase() {
    QVERIFY(root_.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(root_.filePath(QStringLiteral("config"))));
    qputenv("HOME", QFile::encodeName(root_.filePath(QStringLiteral("maison"))));
  }
  void init() {
    program_ = root_.filePath(QStringLiteral("programme/"));
    QDir(program_).removeRecursively();
    QVERIFY(QDir().mkpath(program_));
    out_ = root_.filePath(QStringLiteral("sortie"));
    QDir(out_).removeRecursively();
    QVERIFY(QDir().mkpath(out_));
  }

  // Fitted to the page, a sheet takes one page, as large as it fits inside
  // the margins: at least 85 % of the printable width or height, every line
  // there, nothing outside; Sundays stay red. Long notes on every day wrap,
  // and still nothing is cut.
  void fitFillsOnePage_data() {
    QTest::addColumn<bool>("notes");
    QTest::newRow("fresh sheet") << false;
    QTest::newRow("a long note on every day") << true;
  }
  void fitFillsOnePage() {
    QFETCH(bool, notes);
    Talmana window(environment(QDate(2024, 6, 15)));
    if (notes) {
      for (int day = 1; day <= 31; ++day) {
        typeAfterLine(window.richEdit(), lineOf(day), QStringLiteral(" ") + kLongNote);
      }
    }
    const QString pdf = out_ + QStringLiteral("/juin.pdf");
    QCOMPARE(exportThroughWindow(window, choicesOf(PrintLayout::Sheet, true), pdf), QStringList{});

    QString error;
    const std::optional<QList<PdfPage>> pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->size(), 1);
    const PdfPage& page = pages->front();
    const std::optional<QString> text = pdfLayoutText(pdf, &error);
    QVERIFY2(text, qPrintable(error));
    // Every word of the sheet, in order, wrapped or not.
    const QStringList expected = nonBlankLines(sheetLines(*window.richEdit()));
    QCOMPARE(nonBlankLines(text->split(QLatin1Char('\n'))).join(QLatin1Char(' ')),
             expected.join(QLatin1Char(' ')));

    const QRectF printable =
        QRectF(QPointF(0, 0), page.size)
            .adjusted(kMarginPoints, kMarginPoints, -kMarginPoints, -kMarginPoints);
    const QRectF ink = inkBox(page);
    QVERIFY2(printable.adjusted(-1, -1, 1, 1).contains(ink),
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(ink.left())
                            .arg(ink.top())
                            .arg(ink.right())
                            .arg(ink.bottom())));
    QVERIFY2(ink.width() >= 0.85 * printable.width() || ink.height() >= 0.85 * printable.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(ink.width()).arg(ink.height())));

    const std::optional<QImage> image = renderPdfPage(pdf, 1, kRenderDpi, &error);
    QVERIFY2(image, qPrintable(error));
    int sundays = 0;
    for (const PdfLine& line : page.lines) {
      if (!line.text().startsWith(QStringLiteral("Dimanche"))) continue;
      ++sundays;
      const QRectF word = line.words.front().box;
      const InkCount count = countInk(*image, kRenderDpi, kRed, word, Qt::black);
      QVERIFY2(count.red > 0 && count.main == 0, qPrintable(line.text()));
    }
    QCOMPARE(sundays, 5);
  }

  // "Changer la taille d'impression" to 16 points and a blue main colour:
  // the notes print at the day lines' size and in blue, typed on the sheet
  // or read from the month file; a note the user set in another font and
  // colour keeps both. One undo brings everything back.
  void notesFollowTheFontCommand_data() {
    QTest::addColumn<bool>("fromFile");
    QTest::newRow("typed on the sheet") << false;
    QTest::newRow("read from the month file") << true;
  }
  void notesFollowTheFontCommand() {
    QFETCH(bool, fromFile);
    const QString note = QStringLiteral("dentiste");
    if (fromFile) saveMonthWithNote(QDate(2024, 6, 15), 14, QStringLiteral(" ") + note);
    Talmana window(environment(QDate(2024, 6, 15)));
    if (!fromFile) typeAfterLine(window.richEdit(), lineOf(14), QStringLiteral(" ") + note);
    // A note of the user's own look on the 20th.
    QTextCursor own(window.richEdit()->document()->findBlockByNumber(lineOf(20)));
    own.movePosition(QTextCursor::EndOfBlock);
    QTextCharFormat ownFormat;
    ownFormat.setFontFamilies({QStringLiteral("DejaVu Serif")});
    ownFormat.setFontPointSize(9);
    ownFormat.setForeground(QColor(0, 128, 0));
    own.insertText(QStringLiteral(" gardien"), ownFormat);
    const QString before = window.richEdit()->document()->toHtml();

    DialogScript dialogs([](QDialog& dialog) {
      if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
        fonts->setCurrentFont(QFont(QStringLiteral("Liberation Sans"), 16));
      }
      if (auto* colours = qobject_cast<QColorDialog*>(&dialog)) colours->setCurrentColor(kBlue);
      return int{QDialog::Accepted};
    });
    click(window, "latailleimpress");
    const QString pdf = out_ + QStringLiteral("/seize.pdf");
    QCOMPARE(exportThroughWindow(window, choicesOf(PrintLayout::Sheet, false), pdf), QStringList{});

    QString error;
    const std::optional<QList<PdfPage>> pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    const PdfPage& page = pages->front();
    const QList<QRectF> notes = boxesOf(page, note);
    const QList<QRectF> days = boxesOf(page, QStringLiteral("Vendredi"));
    const QList<QRectF> owns = boxesOf(page, QStringLiteral("gardien"));
    QCOMPARE(notes.size(), 1);
    QCOMPARE(owns.size(), 1);
    QVERIFY(!days.isEmpty());
    // 16 points: the day's word and the note stand as tall.
    QVERIFY2(std::abs(notes[0].height() - days[0].height()) < 0.1 * days[0].height(),
             qPrintable(QStringLiteral("%1 %2").arg(notes[0].height()).arg(days[0].height())));
    QVERIFY2(days[0].height() > 15, qPrintable(QString::number(days[0].height())));
    QVERIFY2(owns[0].height() < 0.75 * days[0].height(),
             qPrintable(QString::number(owns[0].height())));

    const std::optional<QImage> image = renderPdfPage(pdf, 1, kRenderDpi, &error);
    QVERIFY2(image, qPrintable(error));
    const QColor noteInk = inkColour(*image, notes[0]);
    QVERIFY2(noteInk.blue() > 150 && noteInk.red() < 100 && noteInk.green() < 100,
             qPrintable(noteInk.name()));
    const QColor ownInk = inkColour(*image, owns[0]);
    QVERIFY2(ownInk.green() > ownInk.blue() && ownInk.green() > ownInk.red(),
             qPrintable(ownInk.name()));

    window.richEdit()->document()->undo();
    QCOMPARE(window.richEdit()->document()->toHtml(), before);
  }

  // August 2026 as a wall grid: one landscape page, six weeks from Monday
  // 27 July (week 31) to Sunday 6 September (week 36), the 31 days, the
  // Assumption on the 15th, a short note whole and a long one ending in
  // "…"; Sundays and holidays in red, other days in the main colour.
  void gridOfAugust2026_data() {
    QTest::addColumn<int>("paper");  // QPageSize::PageSizeId
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("A4") << int{QPageSize::A4} << QSizeF(842, 595);
    QTest::newRow("A5") << int{QPageSize::A5} << QSizeF(595, 420);
    QTest::newRow("Letter") << int{QPageSize::Letter} << QSizeF(792, 612);
    QTest::newRow("A3") << int{QPageSize::A3} << QSizeF(1191, 842);
  }
  void gridOfAugust2026() {
    QFETCH(int, paper);
    QFETCH(QSizeF, size);
    Talmana window(environment(QDate(2026, 8, 10)));
    typeAfterLine(window.richEdit(), lineOf(14), QStringLiteral(" Pique-nique au lac"));
    QString longNote;
    for (int repeat = 0; repeat < 60; ++repeat) longNote += QStringLiteral(" ") + kLongNote;
    typeAfterLine(window.richEdit(), lineOf(20), longNote + QStringLiteral(" Dernier"));
    const QString pdf = out_ + QStringLiteral("/aout.pdf");
    PrintChoices choices = choicesOf(PrintLayout::Grid, true);
    choices.paper = static_cast<QPageSize::PageSizeId>(paper);
    QCOMPARE(exportThroughWindow(window, choices, pdf), QStringList{});

    QString error;
    const std::optional<QList<PdfPage>> pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->size(), 1);
    const PdfPage& page = pages->front();
    QCOMPARE(page.size, size);
    const std::optional<QString> text = pdfLayoutText(pdf, &error);
    QVERIFY2(text, qPrintable(error));
    for (const QString& expected :
         {QStringLiteral("Août 2026"), QStringLiteral("Lundi"), QStringLiteral("Dimanche"),
          QStringLiteral("Assomption"), QStringLiteral("Pique-nique"),
          QStringLiteral("Réunion du conseil"), QString(QChar(0x2026))}) {
      QVERIFY2(text->contains(expected), qPrintable(expected));
    }
    QVERIFY(!text->contains(QStringLiteral("Dernier")));

    // Week numbers stand in the first column; days in the boxes.
    const qreal weekColumn = kMarginPoints + 0.045 * (page.size.width() - 2 * kMarginPoints);
    for (int week = 31; week <= 36; ++week) {
      int inColumn = 0;
      for (const QRectF& box : boxesOf(page, QString::number(week))) {
        inColumn += box.left() < weekColumn ? 1 : 0;
      }
      QVERIFY2(inColumn == 1, qPrintable(QString::number(week)));
    }
    const QList<QRectF> dayBoxes = dayNumberBoxes(page, QDate(2026, 8, 1));
    QCOMPARE(dayBoxes.size(), 31);
    // Saturday the 1st starts the first row, Monday the 31st the sixth.
    QVERIFY(dayBoxes[0].left() > dayBoxes[2].left() && dayBoxes[0].top() < dayBoxes[2].top());
    QVERIFY(dayBoxes[30].top() > dayBoxes[23].top());
    QVERIFY(dayBoxes[30].left() < dayBoxes[0].left());

    const std::optional<QImage> image = renderPdfPage(pdf, 1, kRenderDpi, &error);
    QVERIFY2(image, qPrintable(error));
    const struct {
      int day;
      bool red;
    } colours[] = {{2, true}, {9, true}, {15, true}, {3, false}, {14, false}, {31, false}};
    for (const auto& expected : colours) {
      const InkCount ink =
          countInk(*image, kRenderDpi, kRed, dayBoxes[expected.day - 1], Qt::black);
      QVERIFY2(expected.red ? ink.red > 0 && ink.main == 0 : ink.main > 0 && ink.red == 0,
               qPrintable(QString::number(expected.day)));
    }
  }

  // The grid as people hang it: day numbers of one height in August 2026
  // (six weeks) and February 2027 (four), larger than the week numbers; the
  // neighbouring months' days in grey; the moon's phases as symbols when the
  // preferences ask for them; the months around in miniature; lines to
  // write on below the notes, when chosen.
  void gridIsAWallCalendar() {
    const QString preferences = root_.filePath(QStringLiteral("lune.conf"));
    QFile file(preferences);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\nmoonPhases=true\n");
    file.close();
    Environment where = environment(QDate(2026, 8, 10));
    where.preferencesFile = preferences;
    Talmana window(where);
    const QString pdf = out_ + QStringLiteral("/mur.pdf");
    PrintChoices choices = choicesOf(PrintLayout::Grid, true, QDate(2026, 8, 1), QDate(2027, 2, 1));
    choices.writingLines = true;
    QCOMPARE(exportThroughWindow(window, choices, pdf), QStringList{});
    QSettings settings(programSettings().fileName(), QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("print/lignes")).toBool(), true);

    QString error;
    const std::optional<QList<PdfPage>> pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->size(), 7);
    QList<QRectF> neighbours;
    const QList<QRectF> august = dayNumberBoxes(pages->front(), QDate(2026, 8, 1), &neighbours);
    const QList<QRectF> february = dayNumberBoxes(pages->back(), QDate(2027, 2, 1));
    QCOMPARE(august.size(), 31);
    QCOMPARE(february.size(), 28);
    QCOMPARE(neighbours.size(), 5 + 6);  // 27 to 31 July, 1 to 6 September
    const qreal height = august[7].height();
    QVERIFY2(std::abs(february[7].height() - height) < 0.5,
             qPrintable(QStringLiteral("%1 %2").arg(february[7].height()).arg(height)));
    const QList<QRectF> week = boxesOf(pages->front(), QStringLiteral("33"));
    QVERIFY(!week.isEmpty());
    QVERIFY2(height > 1.3 * week.front().height(), qPrintable(QString::number(height)));

    const std::optional<QStringList> texts = pdfPageTexts(pdf, &error);
    QVERIFY2(texts, qPrintable(error));
    for (const char* symbol : {"●", "◐", "○", "◑"}) {
      QVERIFY2(texts->front().contains(QString::fromUtf8(symbol)), symbol);
    }
    // Juillet and Septembre beside the title.
    QVERIFY(texts->front().contains(QStringLiteral("juillet 2026")));
    QVERIFY(texts->front().contains(QStringLiteral("septembre 2026")));

    const std::optional<QImage> image = renderPdfPage(pdf, 1, kRenderDpi, &error);
    QVERIFY2(image, qPrintable(error));
    for (const QRectF& neighbour : neighbours) {
      const QColor grey = inkColour(*image, neighbour);
      QVERIFY2(grey.isValid() && std::abs(grey.red() - grey.blue()) < 10 && grey.red() > 100,
               qPrintable(grey.name()));
    }
    // The 4th holds nothing: ruled lines below its number, down its box.
    const double scale = kRenderDpi / 72.0;
    const QRectF box(august[3].left(), august[3].bottom() + 4,
                     august[4].left() - august[3].left() - 8,
                     august[10].top() - august[3].bottom() - 12);
    int ruled = 0;
    for (int y = int(box.top() * scale); y < int(box.bottom() * scale); ++y) {
      int inked = 0;
      for (int x = int(box.left() * scale); x < int(box.right() * scale); ++x) {
        inked += qGray(image->pixel(x, y)) < 230 ? 1 : 0;
      }
      ruled += inked > 0.8 * box.width() * scale ? 1 : 0;
    }
    QVERIFY2(ruled >= 2, qPrintable(QString::number(ruled)));
  }

  // A year from January to December 2027: twelve pages in order, each with
  // its own notes: the month files' for March and October, and for May, the
  // month on screen, its unsaved note; the sheet on screen stays as it was.
  void yearGivesTwelvePages_data() {
    QTest::addColumn<PrintLayout>("layout");
    QTest::newRow("Feuille") << PrintLayout::Sheet;
    QTest::newRow("Grille") << PrintLayout::Grid;
  }
  void yearGivesTwelvePages() {
    QFETCH(PrintLayout, layout);
    saveMonthWithNote(QDate(2027, 3, 1), 8, QStringLiteral(" Vernissage"));
    saveMonthWithNote(QDate(2027, 10, 1), 2, QStringLiteral(" Vendanges"));
    Talmana window(environment(QDate(2027, 5, 15)));
    typeAfterLine(window.richEdit(), lineOf(5), QStringLiteral(" Inédite"));
    const QString shown = window.richEdit()->document()->toHtml();
    const QString pdf = out_ + QStringLiteral("/annee.pdf");
    QCOMPARE(exportThroughWindow(
                 window, choicesOf(layout, true, QDate(2027, 1, 1), QDate(2027, 12, 1)), pdf),
             QStringList{});

    QString error;
    const std::optional<QStringList> pages = pdfPageTexts(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->size(), 12);
    const QStringList months{"Janvier", "Février", "Mars",      "Avril",   "Mai",      "Juin",
                             "Juillet", "Août",    "Septembre", "Octobre", "Novembre", "Décembre"};
    const QHash<int, QString> notes{
        {3, QStringLiteral("Vernissage")},
        {5, QStringLiteral("Inédite")},
        {10, QStringLiteral("Vendanges")},
    };
    for (int month = 1; month <= 12; ++month) {
      const QString& text = (*pages)[month - 1];
      const QString heading = months[month - 1] + QStringLiteral(" +2027");
      QVERIFY2(text.contains(QRegularExpression(heading)), qPrintable(heading));
      for (auto note = notes.cbegin(); note != notes.cend(); ++note) {
        QVERIFY2(text.contains(note.value()) == (note.key() == month),
                 qPrintable(QStringLiteral("%1 %2").arg(month).arg(note.value())));
      }
    }
    QCOMPARE(window.richEdit()->document()->toHtml(), shown);
    QVERIFY(window.holdsUnsavedNotes());
  }

  // A range prints each month as its own sheet shows it: June, printed from
  // May's screen, ends with 1 July and its note from July's file; April,
  // whose file is refused, prints nothing (no blank sheet) and the status
  // line names it with the reason. Every month refused: no file, an error.
  void rangePrintsWhatEachSheetShows_data() {
    QTest::addColumn<PrintLayout>("layout");
    QTest::newRow("Feuille") << PrintLayout::Sheet;
    QTest::newRow("Grille") << PrintLayout::Grid;
  }
  void rangePrintsWhatEachSheetShows() {
    QFETCH(PrintLayout, layout);
    saveMonthWithNote(QDate(2027, 7, 1), 1, QStringLiteral(" Feu d'artifice"));
    QFile refused(program_ + QStringLiteral("Dodurada_4_2027.rtf"));
    QVERIFY(refused.open(QIODevice::WriteOnly));
    refused.write(QByteArray("avril\0illisible", 15));
    refused.close();
    Talmana window(environment(QDate(2027, 5, 15)));
    const QString pdf = out_ + QStringLiteral("/plage.pdf");
    QCOMPARE(exportThroughWindow(
                 window, choicesOf(layout, true, QDate(2027, 3, 1), QDate(2027, 6, 1)), pdf),
             QStringList{});
    QString error;
    const std::optional<QStringList> pages = pdfPageTexts(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->size(), 3);
    QVERIFY((*pages)[0].contains(QStringLiteral("Mars")));
    QVERIFY((*pages)[1].contains(QStringLiteral("Mai")));
    QVERIFY((*pages)[2].contains(QStringLiteral("Juin")));
    // The grid shows June's own days only.
    QCOMPARE((*pages)[2].contains(QStringLiteral("Feu d'artifice")), layout == PrintLayout::Sheet);
    const QString status = window.statusBar()->currentMessage();
    QVERIFY2(status.startsWith(QStringLiteral("Exporté dans « %1 ». Non imprimé : avril 2027 : "
                                              "Impossible de lire le fichier ")
                                   .arg(pdf)),
             qPrintable(status));

    // Only the refused month: nothing written, the reason in a box.
    const QString none = out_ + QStringLiteral("/aucun.pdf");
    const QStringList boxes = exportThroughWindow(
        window, choicesOf(layout, true, QDate(2027, 4, 1), QDate(2027, 4, 1)), none);
    QCOMPARE(boxes.size(), 1);
    QVERIFY2(boxes.front().contains(QStringLiteral("Non imprimé : avril 2027 : ")),
             qPrintable(boxes.front()));
    QVERIFY(!QFile::exists(none));
  }

  // "Imprimer…" opens the system's print dialog with Dodurada's choices in
  // a tab of their own; what the user sets there prints, under the job's
  // title, and is remembered in the settings file for the next print.
  void printDialogCarriesTheChoices_data() {
    QTest::addColumn<bool>("range");
    QTest::addColumn<int>("layoutIndex");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("title");
    QTest::newRow("this month, Feuille") << false << 0 << 1 << "Dodurada – juin 2024";
    QTest::newRow("March to May, Grille") << true << 1 << 3 << "Dodurada";
  }
  void printDialogCarriesTheChoices() {
    QFETCH(bool, range);
    QFETCH(int, layoutIndex);
    QFETCH(int, pages);
    QFETCH(QString, title);
    QFile::remove(programSettings().fileName());
    const QString pdf = out_ + QStringLiteral("/imprime.pdf");
    QStringList tabs;
    DialogScript dialogs([&](QDialog& dialog) {
      auto* print = qobject_cast<QPrintDialog*>(&dialog);
      if (print == nullptr) return int{QDialog::Rejected};
      tabs << print->windowTitle();
      auto* options = print->findChild<QWidget*>(QStringLiteral("printOptions"));
      if (options == nullptr) return int{QDialog::Rejected};
      tabs << options->windowTitle();
      // The defaults: this month, fitted, the sheet.
      tabs << QString::number(
          options->findChild<QRadioButton*>(QStringLiteral("ceMoisCi"))->isChecked());
      options->findChild<QComboBox*>(QStringLiteral("disposition"))->setCurrentIndex(layoutIndex);
      if (range) {
        options->findChild<QDateEdit*>(QStringLiteral("moisDebut"))->setDate(QDate(2024, 3, 1));
        options->findChild<QDateEdit*>(QStringLiteral("moisFin"))->setDate(QDate(2024, 5, 1));
      }
      print->printer()->setOutputFormat(QPrinter::PdfFormat);
      print->printer()->setOutputFileName(pdf);
      return int{QDialog::Accepted};
    });
    Talmana window(environment(QDate(2024, 6, 15)));
    window.findChild<QAction*>(QStringLiteral("ImprimerAvecDialogue"))->trigger();
    QCOMPARE(dialogs.shown, QStringList{"printDialog"});
    QCOMPARE(tabs, (QStringList{"Imprimer", "Dodurada", "1"}));
    QString error;
    const std::optional<int> count = pdfPageCount(pdf, &error);
    QVERIFY2(count, qPrintable(error));
    QCOMPARE(*count, pages);
    const std::optional<QString> pdfTitleText = pdfTitle(pdf, &error);
    QVERIFY2(pdfTitleText, qPrintable(error));
    QCOMPARE(*pdfTitleText, title);
    QCOMPARE(window.statusBar()->currentMessage(),
             QStringLiteral("Enregistré dans « %1 ».").arg(pdf));

    const PrintChoices remembered = rememberedPrintChoices(QDate(2024, 6, 1));
    QCOMPARE(remembered.thisMonth, !range);
    QCOMPARE(remembered.layout, layoutIndex == 0 ? PrintLayout::Sheet : PrintLayout::Grid);
    QVERIFY(remembered.fitToPage);
    QSettings file(root_.filePath(QStringLiteral("config/Dodurada/Dodurada.conf")),
                   QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("print/disposition")).toString(),
             layoutIndex == 0 ? QStringLiteral("feuille") : QStringLiteral("grille"));
  }

  // Choices are kept when they are used: a print, an export, or "Imprimer…"
  // from the preview; a dialog cancelled leaves the settings file as it was.
  // Each row changes the layout to Grille in the first dialog it meets.
  void choicesKeptOnlyWhenUsed_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("accepted");  // the dialogs answered yes
    QTest::addColumn<bool>("kept");
    QTest::newRow("preview closed") << "ApercuAvantImpression" << QStringList{} << false;
    QTest::newRow("preview's Imprimer…, print dialog cancelled")
        << "ApercuAvantImpression" << QStringList{"printPreview"} << true;
    QTest::newRow("print dialog cancelled") << "ImprimerAvecDialogue" << QStringList{} << false;
    QTest::newRow("PDF choices cancelled") << "ExporterEnPdf" << QStringList{} << false;
    QTest::newRow("PDF file not chosen")
        << "ExporterEnPdf" << QStringList{"pdfOptionsDialog"} << false;
    QTest::newRow("PDF exported") << "ExporterEnPdf"
                                  << QStringList{"pdfOptionsDialog", "pdfExportDialog"} << true;
  }
  void choicesKeptOnlyWhenUsed() {
    QFETCH(QString, item);
    QFETCH(QStringList, accepted);
    QFETCH(bool, kept);
    rememberPrintChoices(choicesOf(PrintLayout::Sheet, true));
    QFile settings(programSettings().fileName());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray before = settings.readAll();
    settings.close();
    bool changed = false;
    DialogScript dialogs([&](QDialog& dialog) {
      if (auto* layout = dialog.findChild<QComboBox*>(QStringLiteral("disposition"));
          layout != nullptr && !changed) {
        layout->setCurrentIndex(1);
        changed = true;
      }
      if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
        files->selectFile(out_ + QStringLiteral("/choix.pdf"));
      }
      if (!accepted.contains(dialog.objectName())) return int{QDialog::Rejected};
      return dialog.objectName() == QLatin1String("printPreview") ? PrintPreviewDialog::kPrint
                                                                  : int{QDialog::Accepted};
    });
    Talmana window(environment(QDate(2024, 6, 15)));
    window.findChild<QAction*>(item)->trigger();
    QVERIFY(changed);
    QVERIFY(dialogs.messages.isEmpty());
    QVERIFY(settings.open(QIODevice::ReadOnly));
    if (kept) {
      QCOMPARE(rememberedPrintChoices(QDate(2024, 6, 1)).layout, PrintLayout::Grid);
    } else {
      QCOMPARE(settings.readAll(), before);
    }
  }

  // The PDF's paper: the region's (Letter in Québec, A4 in France) until the
  // user picks another in the export's dialog; that one is remembered in
  // [print] and offered next time. The preview lays pages out on it when no
  // printer has a paper of its own.
  void pdfPaper_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("pick");  // the paper picked, or none
    QTest::addColumn<QSizeF>("size");   // in points
    QTest::addColumn<QString>("remembered");
    const QLocale quebec(QLocale::French, QLocale::Canada);
    const QLocale france(QLocale::French, QLocale::France);
    QTest::newRow("fr_CA: Letter") << quebec << QString() << QSizeF(612, 792) << QString();
    QTest::newRow("fr_FR: A4") << france << QString() << QSizeF(595, 842) << QString();
    QTest::newRow("fr_FR, A5 picked") << france << "A5" << QSizeF(420, 595) << "A5";
    QTest::newRow("fr_CA, A4 picked") << quebec << "A4" << QSizeF(595, 842) << "A4";
  }
  void pdfPaper() {
    QFETCH(QLocale, locale);
    QFETCH(QString, pick);
    QFETCH(QSizeF, size);
    QFETCH(QString, remembered);
    QFile::remove(programSettings().fileName());
    const QString pdf = out_ + QStringLiteral("/papier.pdf");
    Environment where = environment(QDate(2024, 6, 15));
    where.locale = locale;
    Talmana window(where);
    QStringList offered;
    const auto exportOnce = [&] {
      DialogScript dialogs([&](QDialog& dialog) {
        if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
          files->selectFile(pdf);
          return int{QDialog::Accepted};
        }
        if (auto* paper = dialog.findChild<QComboBox*>(QStringLiteral("papier"))) {
          offered << paper->currentText();
          if (!pick.isEmpty() && offered.size() == 1) {
            paper->setCurrentIndex(paper->findText(pick));
          }
        }
        return int{QDialog::Accepted};
      });
      window.findChild<QAction*>(QStringLiteral("ExporterEnPdf"))->trigger();
    };
    exportOnce();
    QString error;
    const std::optional<QList<PdfPage>> pages = pdfPages(pdf, &error);
    QVERIFY2(pages, qPrintable(error));
    QCOMPARE(pages->front().size, size);
    QSettings file(programSettings().fileName(), QSettings::IniFormat);
    QCOMPARE(file.value(QStringLiteral("print/papier")).toString(), remembered);
    exportOnce();
    const QString region = locale.territory() == QLocale::Canada ? "Lettre US" : "A4";
    QCOMPARE(offered, (QStringList{region, pick.isEmpty() ? region : pick}));
  }

  // The preview shows the pages the choices give, and a choice changed in
  // it shows at once; "Imprimer…" goes on to the print dialog.
  void previewShowsWhatWouldPrint_data() {
    QTest::addColumn<PrintChoices>("choices");
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("landscape");
    QTest::newRow("this month, Feuille") << choicesOf(PrintLayout::Sheet, true) << 1 << false;
    QTest::newRow("a year, Feuille")
        << choicesOf(PrintLayout::Sheet, true, QDate(2024, 1, 1), QDate(2024, 12, 1)) << 12
        << false;
    QTest::newRow("a year, Grille")
        << choicesOf(PrintLayout::Grid, true, QDate(2024, 1, 1), QDate(2024, 12, 1)) << 12 << true;
  }
  void previewShowsWhatWouldPrint() {
    QFETCH(PrintChoices, choices);
    QFETCH(int, pages);
    QFETCH(bool, landscape);
    rememberPrintChoices(choices);
    QList<int> counts;
    QList<bool> turned;
    DialogScript dialogs([&](QDialog& dialog) {
      auto* preview = qobject_cast<PrintPreviewDialog*>(&dialog);
      if (preview == nullptr) return int{QDialog::Rejected};
      preview->preview()->updatePreview();
      counts << preview->preview()->pageCount();
      turned << (preview->preview()->orientation() == QPageLayout::Landscape);
      // The other layout, at once.
      auto* layout = preview->findChild<QComboBox*>(QStringLiteral("disposition"));
      layout->setCurrentIndex(1 - layout->currentIndex());
      turned << (preview->preview()->orientation() == QPageLayout::Landscape);
      return PrintPreviewDialog::kPrint;
    });
    Talmana window(environment(QDate(2024, 6, 15)));
    window.findChild<QAction*>(QStringLiteral("ApercuAvantImpression"))->trigger();
    QCOMPARE(dialogs.shown, (QStringList{"printPreview", "printDialog"}));
    QCOMPARE(counts, QList<int>{pages});
    QCOMPARE(turned, (QList<bool>{landscape, !landscape}));
    // What the preview ended on is what the next print offers.
    QCOMPARE(rememberedPrintChoices(QDate(2024, 6, 1)).layout,
             landscape ? PrintLayout::Sheet : PrintLayout::Grid);
  }
};

DODURADA_UI_TEST_MAIN(MonthPagesTest)
#include "month_pages_test.moc"
