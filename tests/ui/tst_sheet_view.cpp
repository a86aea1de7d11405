// The sheet in its view: it wraps at the view's width, each day's rule runs
// as far as its trailing spaces or to the view's edge, and the view never
// moves sideways, whatever the font and whatever the user types.

#include <QAbstractTextDocumentLayout>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/widgets/FocusRing.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

QFont underlined(const QString& family, int points, bool bold, bool italic) {
  QFont font(family, points);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(true);
  return font;
}

// Whether `font`'s own face is installed, so that the view draws it and not
// a stand-in the system picks.
bool installed(const QFont& font) {
  const QFontInfo drawn(font);
  const QString face = drawn.family().section(QStringLiteral(" ["), 0, 0);  // less the foundry
  return face.compare(font.family(), Qt::CaseInsensitive) == 0 && drawn.bold() == font.bold() &&
         drawn.italic() == font.italic();
}

// The rightmost column in which anything is drawn across a block's rows.
int rightmostInk(const QImage& picture, const QRect& box, const QColor& paper) {
  for (int x = picture.width() - 1; x >= 0; --x) {
    for (int y = std::max(box.top(), 0); y <= std::min(box.bottom(), picture.height() - 1); ++y) {
      if (picture.pixelColor(x, y) != paper) return x;
    }
  }
  return -1;
}

}  // namespace

class SheetViewTest : public QObject {
  Q_OBJECT

 private slots:
  void neverScrollsSideways_data() {
    QTest::addColumn<QFont>("font");  // chosen in the font dialog; none: the sheet's own
    QTest::addColumn<bool>("ruleToTheEdge");
    QTest::addColumn<QString>("package");  // the Debian package of the face
    QTest::newRow("the sheet's own font") << QFont() << false << QString();
    // A serif italic, a bold fixed-width face and a large sans: faces of very
    // different widths, each from the packages the test command installs.
    QTest::newRow("DejaVu Serif Italic 16")
        << underlined(QStringLiteral("DejaVu Serif"), 16, false, true) << true
        << QStringLiteral("fonts-dejavu-extra");
    QTest::newRow("Liberation Mono 12 bold")
        << underlined(QStringLiteral("Liberation Mono"), 12, true, false) << true
        << QStringLiteral("fonts-liberation");
    QTest::newRow("DejaVu Sans 24") << underlined(QStringLiteral("DejaVu Sans"), 24, false, false)
                                    << true << QStringLiteral("fonts-dejavu-core");
  }
  void neverScrollsSideways() {
    QFETCH(QFont, font);
    QFETCH(bool, ruleToTheEdge);
    QFETCH(QString, package);
    if (!package.isEmpty() && !installed(font)) {
      const QString face = font.family() + (font.bold() ? QStringLiteral(" gras") : QString()) +
                           (font.italic() ? QStringLiteral(" italique") : QString());
      QSKIP(qPrintable(
          QStringLiteral("la police « %1 » n'est pas installée : paquet %2").arg(face, package)));
    }

    DialogScript dialogs([font](QDialog& dialog) {
      if (auto* fonts = qobject_cast<QFontDialog*>(&dialog)) {
        fonts->setCurrentFont(font);
        return int{QDialog::Accepted};
      }
      return int{QDialog::Rejected};
    });
    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    if (font != QFont()) window->latailleimpressClick();
    QTextEdit* view = window->richEdit();
    const QScrollBar* sideways = view->horizontalScrollBar();
    QCOMPARE(sideways->maximum(), 0);

    // A long note typed at the end of a day line, after its trailing spaces.
    view->setFocus();
    QTextCursor cursor(view->document()->findBlockByNumber(17));
    cursor.movePosition(QTextCursor::EndOfBlock);
    view->setTextCursor(cursor);
    QTest::keyClicks(view, QStringLiteral("rendez-vous chez le dentiste a dix heures, puis "
                                          "anticonstitutionnellementanticonstitutionnellement"));
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(sideways->maximum(), 0);
    QCOMPARE(sideways->value(), 0);
    QVERIFY(view->toPlainText().contains(QStringLiteral("dentiste")));

    // The day line above the note: its rule ends with its spaces, or at the
    // view's edge when the spaces run further.
    QCoreApplication::processEvents();
    const QImage picture = view->viewport()->grab().toImage();
    const QTextBlock day = view->document()->findBlockByNumber(16);
    const QRect box =
        view->document()->documentLayout()->blockBoundingRect(day).toAlignedRect().translated(
            -sideways->value(), -view->verticalScrollBar()->value());
    QVERIFY2(box.top() >= 0 && box.bottom() < picture.height(), "the day line is on show");
    const QString text = day.text();
    const qsizetype textEnd = text.trimmed().size();
    const QTextLine last = day.layout()->lineAt(day.layout()->lineCount() - 1);
    const int spacesEnd =
        box.left() + qRound(last.cursorToX(static_cast<int>(textEnd)) +
                            QFontMetricsF(view->document()->defaultFont(), view->viewport())
                                .horizontalAdvance(text.mid(textEnd)));
    const int edge = view->viewport()->width();
    QCOMPARE(spacesEnd >= edge, ruleToTheEdge);
    const int ruleEnd = rightmostInk(picture, box, view->palette().color(QPalette::Base));
    QVERIFY2(qAbs(ruleEnd - (std::min(spacesEnd, edge) - 1)) <= 2,
             qPrintable(QStringLiteral("rule ends at %1, spaces at %2, edge at %3")
                            .arg(ruleEnd)
                            .arg(spacesEnd)
                            .arg(edge)));
  }

  // A focused sheet with a long note, scrolled: what is on the screen is
  // what a fresh paint of the view gives, with the focus ring on the view's
  // edges and nowhere across the text.
  void scrolledFocusedSheetKeepsItsRing_data() {
    QTest::addColumn<QList<int>>("moves");  // scroll steps: lines, or pages when +/-100
    QTest::newRow("a line down") << QList<int>{1};
    QTest::newRow("three lines down, one at a time") << QList<int>{1, 1, 1};
    QTest::newRow("a page down") << QList<int>{100};
    QTest::newRow("to the end and a line back") << QList<int>{100, 100, 100, 100, -1};
  }
  void scrolledFocusedSheetKeepsItsRing() {
    QFETCH(QList<int>, moves);
    // A steady caret: drawn alike on the screen and in the fresh paint.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    const auto restore = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });

    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    QTextEdit* view = window->richEdit();
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    for (int line = 1; line <= 80; ++line) {
      cursor.insertText(QStringLiteral("\nnote %1 : rendez-vous chez le dentiste").arg(line));
    }
    view->moveCursor(QTextCursor::Start);
    // Tab brings the focus, so the ring shows.
    view->setFocus(Qt::TabFocusReason);
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    QVERIFY(FocusRing::shows(*view));
    QScrollBar* bar = view->verticalScrollBar();
    QVERIFY(bar->maximum() > 2 * bar->pageStep());
    bar->setValue(0);
    QTest::qWait(50);

    for (const int move : moves) {
      const int step = std::abs(move) == 100 ? bar->pageStep() : bar->singleStep();
      bar->setValue(bar->value() + (move > 0 ? step : -step));
      QTest::qWait(50);  // the scroll and its paint reach the screen
    }
    QVERIFY(bar->value() > 0);

    QWidget* viewport = view->viewport();
    const QPoint place = viewport->mapTo(window.get(), QPoint(0, 0));
    const QImage onScreen = window->screen()
                                ->grabWindow(window->winId(), place.x(), place.y(),
                                             viewport->width(), viewport->height())
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(onScreen.size(), fresh.size());
    int differing = 0;
    int firstRow = -1;
    for (int y = 0; y < fresh.height(); ++y) {
      for (int x = 0; x < fresh.width(); ++x) {
        if (onScreen.pixel(x, y) == fresh.pixel(x, y)) continue;
        ++differing;
        if (firstRow < 0) firstRow = y;
      }
    }
    QVERIFY2(
        differing == 0,
        qPrintable(
            QStringLiteral("%1 pixels differ, the first in row %2").arg(differing).arg(firstRow)));
  }
};

DODURADA_UI_TEST_MAIN(SheetViewTest)
#include "tst_sheet_view.moc"
