// The main window's controls: where they are, what they say and look like,
// and how the keyboard moves between them.

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>

#include "TalmanaFixture.hpp"
#include "TestMain.hpp"
#include "ui/Fonts.hpp"

using namespace dodurada;
using namespace dodurada::testing;

namespace {

// Searches the whole tree below the window, so a name nested as deep as Panel3 is found too. The
// window is not part of its own search, and a name that no widget has gives null.
QWidget* control(const Talmana& window, const QString& name) {
  return window.findChild<QWidget*>(name);
}

// The control of ours that holds the focus (the focus may sit in a part of it).
QString focusedControl(const Talmana& window) {
  static const QStringList kChain{"lquitter",     "leapropo",      "ScrollBar1",      "ScrollBar2",
                                  "RichEdit1",    "lenregistrer",  "DateTimePicker1", "Calendar1",
                                  "pourimprimer", "boutoncouleur", "latailleimpress", "lirelemois",
                                  "misenform",    "fetes"};
  // Climbs from the focused widget through its parents, because a composite control such as
  // QCalendarWidget gives the focus to an inner widget whose object name is not in the list. With
  // no focus at all the loop does not run.
  for (QWidget* widget = QApplication::focusWidget(); widget != nullptr;
       widget = widget->parentWidget()) {
    if (kChain.contains(widget->objectName())) return widget->objectName();
    // Checked after the name, so the climb ends at the window and does not go on to whatever may
    // own it.
    if (widget == &window) break;
  }
  // A visible marker rather than an empty string, so a stray focus stands out in the compared list
  // of stops.
  return QStringLiteral("<none>");
}

// The design's captions: their parent, box, text and character height in
// pixels (13 px labels are in the window font, 11 px). Written from the
// window's design, not from the layout code.
struct Caption {
  // Serves as the object name to look up and also as the test row's tag.
  const char* name;
  const char* parent;
  // Left, top, width and height, relative to the parent widget rather than to the window.
  QRect box;
  const char* text;
  int pixels;
};
// Used twice: it supplies the rows of captionsStayInTheirDesignBoxes, and
// controlsHaveTheirFontsAndColours lets any label named here be up to 2 px smaller. Adding a label
// therefore loosens its font check as well.
const Caption kDesignCaptions[] = {
    {"Label11", "client", {7, 6, 203, 16}, "Police de caratères choisie =", 15},
    {"lannee", "client", {432, 88, 87, 24}, "Année = ", 19},
    {"lmois", "client", {440, 160, 69, 24}, "Mois = ", 19},
    {"Label9",
     "client",
     {448, 229, 306, 16},
     "Note = souligner la police pour avoir un trait ",
     15},
    {"Label4", "Panel1", {15, 81, 74, 24}, "Imprimer", 19},
    {"Label5", "Panel1", {121, 73, 112, 16}, "Changer la couleur", 15},
    {"Label6", "Panel1", {109, 97, 132, 16}, "de la police principale", 15},
    {"Label7", "Panel1", {257, 73, 96, 16}, "Changer la taille", 15},
    {"Label8", "Panel1", {260, 97, 77, 16}, "d'impression", 15},
    {"Label13", "Panel3", {16, 16, 101, 13}, "Dâte de Pâques     = ", 11},
    {"Label14", "Panel3", {16, 40, 102, 13}, "Date de Pentecôte = ", 11},
    {"Label16", "Panel3", {16, 64, 106, 13}, "Date de l'Ascension = ", 11},
};

// How far apart two boxes are: the gap along the axis where they part, or
// a negative number when they overlap.
int gapBetween(const QRect& a, const QRect& b) {
  // Uses left + width because QRect::right() is one less; boxes that just touch so give 0. Of the
  // two differences, the larger is the real gap, whichever box comes first.
  const int across = std::max(b.left() - (a.left() + a.width()), a.left() - (b.left() + b.width()));
  const int down = std::max(b.top() - (a.top() + a.height()), a.top() - (b.top() + b.height()));
  // Being apart along one axis is enough. Label13 {16, 16, 101, 13} and Label14 {16, 40, 102, 13}
  // give -101 across and 40 - 29 = 11 down, so the result is 11. Boxes set diagonally give the
  // larger of the two gaps, not the straight distance.
  return std::max(across, down);
}

}  // namespace

// Checks the finished window from outside, through object names and public widget properties. Each
// test builds its own window for 15 May 2024, so no widget state passes from one case to the next.
// Qt Test pairs a function with its "_data" twin by name and runs it once per row; QFETCH reads
// the columns by name and type, so both sides must change together. Tests about focus, visibility
// or the icon show the window first; the others read it unshown.
class LayoutTest : public QObject {
  Q_OBJECT

 private slots:
  void controlsSitInTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("place");  // an empty size: sized to its text
    QTest::addColumn<QString>("text");

    const QString window = QStringLiteral("client");
    // The control's name doubles as the row's tag, so a failure names the control. Names must stay
    // unique within the table to keep that useful.
    auto row = [&](const char* name, const char* kind, const QString& parent, QRect place,
                   const QString& text) {
      QTest::newRow(name) << QString(name) << QString(kind) << parent << place << text;
    };
    // Zero width and height make the size empty, which tells the test to compare only the
    // position.
    auto at = [](int left, int top) { return QRect(left, top, 0, 0); };
    row("Label11", "QLabel", window, at(7, 6), "Police de caratères choisie =");
    row("lafonte", "QLabel", window, at(223, 6), "MS Sans Serif 10");
    // The empty text is not compared: the test reads the text of labels and push buttons only.
    row("RichEdit1", "QTextEdit", window, {0, 24, 401, 641}, {});
    row("leapropo", "QPushButton", window, {488, 8, 113, 33}, "A propos");
    row("lquitter", "QPushButton", window, {630, 8, 123, 34}, "Quitter");
    row("lenregistrer", "QPushButton", window, {406, 51, 211, 30}, "Enregistrer le mois courant");
    row("lirelemois", "QPushButton", window, {632, 56, 161, 25}, "Lire le mois courant");
    row("lannee", "QLabel", window, at(432, 88), "Année = ");
    // The values shown in the labels, here and in the rows below, follow from the fixed date of 15
    // May 2024. Another date in makeWindow would need new ones.
    row("Labelan", "QLabel", window, at(536, 88), "2024");
    row("ScrollBar1", "QScrollBar", window, {432, 128, 297, 17}, {});
    row("lmois", "QLabel", window, at(440, 160), "Mois = ");
    row("lesmois", "QLabel", window, at(544, 160), "5");
    row("ScrollBar2", "QScrollBar", window, {440, 192, 297, 17}, {});
    row("Label9", "QLabel", window, at(448, 229),
        "Note = souligner la police pour avoir un trait ");
    row("Panel1", "QFrame", window, {432, 248, 369, 121}, {});
    row("pourimprimer", "QToolButton", "Panel1", {16, 16, 73, 49}, {});
    row("Label4", "QLabel", "Panel1", at(15, 81), "Imprimer");
    row("boutoncouleur", "QToolButton", "Panel1", {137, 16, 64, 49}, {});
    row("Label5", "QLabel", "Panel1", at(121, 73), "Changer la couleur");
    row("Label6", "QLabel", "Panel1", at(109, 97), "de la police principale");
    row("latailleimpress", "QToolButton", "Panel1", {272, 13, 65, 52}, {});
    row("Label7", "QLabel", "Panel1", at(257, 73), "Changer la taille");
    row("Label8", "QLabel", "Panel1", at(260, 97), "d'impression");
    row("Panel2", "QFrame", window, {432, 368, 369, 313}, {});
    row("DateTimePicker1", "QDateEdit", "Panel2", {88, 12, 177, 21}, {});
    row("Calendar1", "QCalendarWidget", "Panel2", {15, 42, 338, 183}, {});
    row("Panel3", "QFrame", "Panel2", {64, 224, 249, 97}, {});
    row("Label13", "QLabel", "Panel3", at(16, 16), "Dâte de Pâques     = ");
    // Easter 2024 is 31 March. Pentecost comes 49 days later, on 19 May, and Ascension 39 days
    // later, on 9 May, which gives the values for Label2 and Label3.
    row("Label1", "QLabel", "Panel3", at(136, 18), "31/03/2024");
    row("Label14", "QLabel", "Panel3", at(16, 40), "Date de Pentecôte = ");
    row("Label2", "QLabel", "Panel3", at(136, 40), "19/05/2024");
    row("Label16", "QLabel", "Panel3", at(16, 64), "Date de l'Ascension = ");
    row("Label3", "QLabel", "Panel3", at(136, 64), "09/05/2024");
    // findChild also returns hidden widgets, so the places of these two can be checked although
    // invisibleButtonsStayOutOfReach requires that they are not visible.
    row("misenform", "QPushButton", window, {754, 11, 57, 32}, "misenform");
    row("fetes", "QPushButton", window, {752, 132, 49, 25}, "fetes");
  }
  void controlsSitInTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, parent);
    QFETCH(QRect, place);
    QFETCH(QString, text);

    const auto window = makeWindow(QDate(2024, 5, 15));
    const QWidget* widget = control(*window, name);
    QVERIFY(widget != nullptr);
    // inherits() also accepts subclasses, so a control may be a specialised version of the named
    // Qt class. The failure message prints the class actually found.
    QVERIFY2(widget->inherits(qPrintable(kind)), widget->metaObject()->className());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    // Both are relative to the parent, so a panel can move without changing the rows of the
    // controls inside it.
    QCOMPARE(widget->pos(), place.topLeft());
    if (!place.size().isEmpty()) QCOMPARE(widget->size(), place.size());
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      // Compared character for character, including the trailing and repeated spaces of captions
      // such as "Mois = ".
      QCOMPARE(label->text(), text);
      // Sized to its text, so nothing is cut.
      QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(text));
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
      QCOMPARE(button->text(), text);
    }
  }

  void controlsHaveTheirFontsAndColours_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    QTest::addColumn<QColor>("text");        // invalid: left to the style
    QTest::addColumn<QColor>("background");  // invalid: none of its own

    const QString sans = QStringLiteral("MS Sans Serif");
    // A default-constructed QColor is invalid, which makes the test skip that comparison. Such a
    // row does not claim that the control has no colour, only that none is checked.
    const QColor none;
    const QColor lime(0x00, 0xFF, 0x00), aqua(0x00, 0xFF, 0xFF), silver(0xC0, 0xC0, 0xC0);
    const QColor blue(0x00, 0x00, 0xFF), red(0xFF, 0x00, 0x00), black(0, 0, 0);
    auto row = [&](const char* name, const QString& family, int pixels, bool bold, bool underline,
                   QColor text, QColor background) {
      QTest::newRow(name) << QString(name) << family << pixels << bold << underline << text
                          << background;
    };
    // Stands for the window itself rather than a child of it, so the test handles this name apart.
    row("almana", sans, 11, false, false, none, none);
    row("Label11", sans, 15, true, false, blue, none);
    row("lafonte", sans, 15, true, false, none, none);
    row("RichEdit1", sans, 15, true, true, none, none);
    row("leapropo", sans, 19, true, false, none, none);
    row("lquitter", "Neon Lights", 27, true, false, black, none);
    row("lenregistrer", sans, 16, false, false, black, none);
    row("lirelemois", sans, 13, false, false, none, none);
    row("lannee", sans, 19, true, false, red, none);
    row("Labelan", sans, 19, true, false, none, none);
    row("lmois", sans, 19, true, false, blue, none);
    row("lesmois", sans, 19, true, false, none, none);
    row("Label9", sans, 15, true, false, none, lime);
    row("Panel1", sans, 11, false, false, none, lime);
    row("Label4", sans, 19, false, false, none, none);
    row("Label5", sans, 15, false, false, none, none);
    row("Label8", sans, 15, false, false, none, none);
    row("Panel2", sans, 11, false, false, none, silver);
    row("Panel3", sans, 11, false, false, none, aqua);
    row("Label13", sans, 11, false, false, none, none);
    row("Label3", sans, 11, false, false, none, none);
  }
  void controlsHaveTheirFontsAndColours() {
    QFETCH(QString, name);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(QColor, text);
    QFETCH(QColor, background);

    const auto window = makeWindow(QDate(2024, 5, 15));
    // findChild looks only at descendants and could not return the window.
    const QWidget* widget = name == QLatin1String("almana") ? window.get() : control(*window, name);
    QVERIFY(widget != nullptr);
    // family() is the name that was asked for, not the face drawn, so it matches even where the
    // font is not installed. missingFontsHaveInstalledStandIns looks at the face.
    QCOMPARE(widget->font().family(), family);
    const bool caption =
        std::any_of(std::begin(kDesignCaptions), std::end(kDesignCaptions),
                    [&name](const Caption& design) { return name == QLatin1String(design.name); });
    // For Label9, asked at 15 px, 13 to 15 pass. lafonte is not in the caption table, so it must
    // be exactly 15.
    if (caption) {
      // A caption may be drawn a little smaller to stay in its box.
      QVERIFY2(widget->font().pixelSize() <= pixels && widget->font().pixelSize() >= pixels - 2,
               qPrintable(QString::number(widget->font().pixelSize())));
    } else {
      QCOMPARE(widget->font().pixelSize(), pixels);
    }
    QCOMPARE(widget->font().bold(), bold);
    QCOMPARE(widget->font().underline(), underline);
    if (text.isValid()) QCOMPARE(widget->palette().color(QPalette::WindowText), text);
    if (background.isValid()) {
      // A child widget does not paint its own palette's window colour unless this flag is set, so
      // the colour alone would not prove that it is seen.
      QVERIFY(widget->autoFillBackground());
      QCOMPARE(widget->palette().color(QPalette::Window), background);
    }
  }

  void captionsStayInTheirDesignBoxes_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    for (const Caption& caption : kDesignCaptions) {
      // Has no name column: the tag carries the object name, and the test reads it back with
      // currentDataTag(). Texts are decoded as UTF-8 because of their accents.
      QTest::newRow(caption.name) << QString::fromLatin1(caption.parent) << caption.box
                                  << QString::fromUtf8(caption.text) << caption.pixels;
    }
  }
  void captionsStayInTheirDesignBoxes() {
    QFETCH(QString, parent);
    QFETCH(QRect, box);
    QFETCH(QString, text);
    QFETCH(int, pixels);

    const auto window = makeWindow(QDate(2024, 5, 15));
    const auto* label = window->findChild<QLabel*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(label != nullptr);
    QCOMPARE(label->parentWidget()->objectName(), parent);
    QCOMPARE(label->text(), text);  // whole, not shortened with an ellipsis
    QCOMPARE(label->pos(), box.topLeft());
    // Only for the failure messages below, so that a failure shows the box and font size actually
    // used.
    const QString drawn = QStringLiteral("%1,%2 %3 x %4 at %5 px")
                              .arg(label->x())
                              .arg(label->y())
                              .arg(label->width())
                              .arg(label->height())
                              .arg(label->font().pixelSize());
    // The text needs all its width and a line's height inside the label.
    const QSize needed = QFontMetrics(label->font()).size(Qt::TextSingleLine, text);
    // contentsRect() leaves out any frame and margins, so this measures the room the text really
    // has.
    QVERIFY2(
        label->contentsRect().width() >= needed.width() &&
            label->contentsRect().height() >= needed.height(),
        qPrintable(
            drawn +
            QStringLiteral(", the text needs %1 x %2").arg(needed.width()).arg(needed.height())));
    // The top left corners are already equal, so this limits the size: Label11 may take up at most
    // 203 x 16 px.
    QVERIFY2(box.contains(label->geometry()), qPrintable(drawn));
    // The installed faces are wider than the design's; a caption may be drawn
    // up to 2 px smaller to keep in its box, not so small that it reads as
    // another size.
    QVERIFY2(label->font().pixelSize() <= pixels && label->font().pixelSize() >= pixels - 2,
             qPrintable(drawn));
  }

  void labelsOfAPanelKeepApart_data() {
    QTest::addColumn<QString>("panel");
    QTest::newRow("window") << QStringLiteral("client");
    QTest::newRow("buttons panel") << QStringLiteral("Panel1");
    QTest::newRow("date panel") << QStringLiteral("Panel2");
    QTest::newRow("feasts panel") << QStringLiteral("Panel3");
  }
  void labelsOfAPanelKeepApart() {
    QFETCH(QString, panel);
    // Label5 ends at 73 + 16 = 89 in its design box and Label6 starts at 97, a gap of exactly 8.
    // One more pixel of height in Label5 would already fail.
    constexpr int kLeastGap = 8;
    const auto window = makeWindow(QDate(2024, 5, 15));
    const QWidget* parent = window->findChild<QWidget*>(panel);
    QVERIFY(parent != nullptr);
    // Direct children only, because geometry() is relative to the parent: labels from different
    // panels would be measured from different origins.
    const QList<QLabel*> labels = parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    for (qsizetype i = 0; i < labels.size(); ++i) {
      // Starting at i + 1 compares each pair once and never a label with itself. A panel with
      // fewer than two labels passes without a comparison.
      for (qsizetype j = i + 1; j < labels.size(); ++j) {
        const int gap = gapBetween(labels[i]->geometry(), labels[j]->geometry());
        QVERIFY2(gap >= kLeastGap,
                 qPrintable(QStringLiteral("%1 and %2: %3 px")
                                .arg(labels[i]->objectName(), labels[j]->objectName())
                                .arg(gap)));
      }
    }
  }

  void missingFontsHaveInstalledStandIns_data() {
    QTest::addColumn<QString>("family");
    QTest::newRow("window font") << QStringLiteral("MS Sans Serif");
    QTest::newRow("quit button font") << QStringLiteral("Neon Lights");
  }
  void missingFontsHaveInstalledStandIns() {
    QFETCH(QString, family);
    const auto window = makeWindow(QDate(2024, 5, 15));
    const QStringList standIns = QFont::substitutes(family);
    // An empty list means that no substitute is registered for the family, and the check of the
    // face below would have nothing to match against.
    QVERIFY(!standIns.isEmpty());
    // Whatever face is drawn, it is one of the chosen stand-ins, at the asked height.
    const QFontInfo drawn(pixelFont(family, 27, true));
    // Qt may add the foundry in brackets when several offer the same family: "Helvetica [Adobe]"
    // becomes "Helvetica".
    const QString face = drawn.family().section(QStringLiteral(" ["), 0, 0);  // less the foundry
    QVERIFY2(standIns.contains(face, Qt::CaseInsensitive), qPrintable(drawn.family()));
    // QFontInfo reports the font that was matched, so a face that cannot be had at 27 px would
    // show here.
    QCOMPARE(drawn.pixelSize(), 27);
  }

  void windowHasItsCaptionMenuAndSize() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    QCOMPARE(window->windowTitle(), QStringLiteral("almana"));
    QCOMPARE(window->width(), 835);
    QVERIFY(window->height() > 700 && window->height() <= 749);
    // A window of fixed size has the same minimum and maximum.
    QVERIFY(window->minimumSize() != window->maximumSize());  // resizable

    auto* quit = window->findChild<QAction*>(QStringLiteral("Quitter1"));
    QVERIFY(quit != nullptr);
    QCOMPARE(quit->text(), QStringLiteral("&Quitter"));
    QCOMPARE(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The bar's own actions are its top-level entries, so this fails if the command is moved into
    // a submenu.
    QVERIFY(window->menuBar()->actions().contains(quit));
  }

  // The icon comes once the window is shown, at every size it was drawn at.
  void windowGetsItsIconOnceShown() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    // Runs the event loop until the icon is there or the wait times out; a check straight after
    // show() could come too early.
    QVERIFY(QTest::qWaitFor([&] { return !window->windowIcon().isNull(); }));
    QVERIFY(window->windowIcon().availableSizes().contains(QSize(32, 32)));
  }

  void pictureButtonsCarryTheirCaptions_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("print") << "pourimprimer"
                           << "Imprimer";
    // Joins the texts of Label5 and Label6, which stand as two lines under the button; the next
    // row does the same with Label7 and Label8.
    QTest::newRow("colour") << "boutoncouleur"
                            << "Changer la couleur de la police principale";
    QTest::newRow("font") << "latailleimpress"
                          << "Changer la taille d'impression";
  }
  void pictureButtonsCarryTheirCaptions() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    const auto window = makeWindow(QDate(2024, 5, 15));
    const auto* button = window->findChild<QToolButton*>(name);
    QVERIFY(button != nullptr);
    // The button shows a picture, so a screen reader depends on this name, just as a mouse user
    // depends on the tooltip.
    QCOMPARE(button->accessibleName(), caption);
    QCOMPARE(button->toolTip(), caption);
    // Integer division: for a button 73 px wide the limit is 36, so the icon must be at least 37
    // px wide.
    QVERIFY(button->iconSize().width() > button->width() / 2);
  }

  void viewPickerAndGridAreSetUpForTheSheet() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    const QTextEdit* view = window->richEdit();
    QVERIFY(!view->isReadOnly());
    QVERIFY(view->acceptRichText());
    QCOMPARE(view->lineWrapMode(), QTextEdit::WidgetWidth);

    const auto* picker = window->findChild<QDateEdit*>(QStringLiteral("DateTimePicker1"));
    QVERIFY(picker->calendarPopup());
    // Taken from Qt's French locale data rather than written out, so the expected format follows
    // the Qt in use.
    QCOMPARE(picker->displayFormat(),
             QLocale(QLocale::French, QLocale::France).dateFormat(QLocale::LongFormat));
    // Base is the background of an entry field, unlike the Window role checked for the panels.
    QCOMPARE(picker->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));

    const auto* grid = window->findChild<QCalendarWidget*>(QStringLiteral("Calendar1"));
    QCOMPARE(grid->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(grid->horizontalHeaderFormat(), QCalendarWidget::ShortDayNames);
    QVERIFY(!grid->isNavigationBarVisible());

    for (const char* name : {"ScrollBar1", "ScrollBar2"}) {
      const auto* bar = window->findChild<QScrollBar*>(QLatin1String(name));
      QCOMPARE(bar->orientation(), Qt::Horizontal);
    }
    const auto* years = window->findChild<QScrollBar*>(QStringLiteral("ScrollBar1"));
    QCOMPARE(years->minimum(), 2008);
    QCOMPARE(years->maximum(), 2058);
    const auto* months = window->findChild<QScrollBar*>(QStringLiteral("ScrollBar2"));
    QCOMPARE(months->minimum(), 1);
    QCOMPARE(months->maximum(), 12);
  }

  void invisibleButtonsStayOutOfReach() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    // Children of a window that is not shown are all invisible, so without this wait the
    // visibility check would prove nothing.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    for (const char* name : {"misenform", "fetes"}) {
      const auto* button = window->findChild<QPushButton*>(QLatin1String(name));
      QVERIFY2(!button->isVisible(), name);
      // Keeps out both Tab and a mouse click as ways to the focus.
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
  }

  void tabFollowsTheKeyboardOrder() {
    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    window->activateWindow();
    // Only the active window has a focus widget; before that, focusWidget() may be null and the
    // key presses would have no target.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    control(*window, QStringLiteral("lquitter"))->setFocus();

    // Thirteen names for twelve key presses: the first control comes again at the end to show that
    // the order closes into a ring. The stop after RichEdit1 also shows that Tab leaves the text
    // instead of typing a tab into it.
    const QStringList expected{"lquitter",     "leapropo",      "ScrollBar1",      "ScrollBar2",
                               "RichEdit1",    "lenregistrer",  "DateTimePicker1", "Calendar1",
                               "pourimprimer", "boutoncouleur", "latailleimpress", "lirelemois",
                               "lquitter"};
    QStringList visited{focusedControl(*window)};
    for (int step = 1; step < expected.size(); ++step) {
      // The target is read again at each step, since every Tab moves the focus and the focus may
      // lie in an inner part of a control.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << focusedControl(*window);
    }
    QCOMPARE(visited, expected);
  }

  void barsMoveWithArrowKeys_data() {
    QTest::addColumn<QString>("bar");
    // The value the bar has for 15 May 2024, before any key is pressed.
    QTest::addColumn<int>("before");
    QTest::newRow("year bar") << QStringLiteral("ScrollBar1") << 2024;
    QTest::newRow("month bar") << QStringLiteral("ScrollBar2") << 5;
  }
  void barsMoveWithArrowKeys() {
    QFETCH(QString, bar);
    QFETCH(int, before);
    const auto window = makeWindow(QDate(2024, 5, 15));
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto* scrollBar = window->findChild<QScrollBar*>(bar);
    scrollBar->setFocus();
    QVERIFY(scrollBar->hasFocus());
    QTest::keyClick(scrollBar, Qt::Key_Right);
    // One press is one step: 2024 becomes 2025, and month 5 becomes 6.
    QCOMPARE(scrollBar->value(), before + 1);
  }
};

DODURADA_UI_TEST_MAIN(LayoutTest)
#include "tst_layout.moc"
