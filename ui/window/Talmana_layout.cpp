// The main window's controls: kinds, places, texts, fonts, colours and the
// keyboard order. Places are fixed from the top left of the client area.

#include <QAction>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFontMetrics>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>

#include "resources/Pictures.hpp"
#include "ui/Fonts.hpp"
#include "ui/SheetDocument.hpp"
#include "ui/desktop/FontSetup.hpp"
#include "ui/widgets/CaptionLabel.hpp"
#include "ui/widgets/ClientLayout.hpp"
#include "ui/widgets/DatePicker.hpp"
#include "ui/widgets/MonthGrid.hpp"
#include "ui/widgets/ScrollingClient.hpp"
#include "ui/widgets/SheetView.hpp"
#include "ui/window/CaptionFits.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {
namespace {

const QColor kLime{0x00, 0xFF, 0x00};
const QColor kAqua{0x00, 0xFF, 0xFF};
const QColor kSilver{0xC0, 0xC0, 0xC0};
const QColor kBlue{0x00, 0x00, 0xFF};
const QColor kRed{0xFF, 0x00, 0x00};
const QColor kBlack{0x00, 0x00, 0x00};

// Outer size of the window; the title bar takes about 30 px of it.
constexpr int kOuterWidth = 835;
constexpr int kOuterHeight = 749;
constexpr int kTitleBarHeight = 30;

void setTextColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::ButtonText, colour);
  widget->setPalette(palette);
}

void setBackground(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

QLabel* newLabel(QWidget* parent, const char* name, QPoint place, const QString& text,
                 const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->setFont(font);
  label->move(place);
  return label;
}

QLabel* makeLabel(QWidget* parent, const char* name, int left, int top, const QString& text,
                  const QFont& font) {
  QLabel* label = newLabel(parent, name, {left, top}, text, font);
  label->adjustSize();
  return label;
}

// The design gives each caption a box, drawn with a face narrower than the
// installed stand-ins. A caption that would outgrow its box, and so run into
// its neighbour, is drawn a little smaller or narrower until it fits; it
// still sizes itself to its text. Returns the size and stretch it is drawn
// with.
CaptionFit fitCaption(QLabel* label, QSize box) {
  constexpr int kSmallestPixels = 8;
  constexpr int kNarrowestStretch = 75;
  QFont font = label->font();
  // Every font tried is a font loaded, which costs at start: the narrowing
  // starts from the stretch the width calls for, not from 100 down.
  const auto hint = [label, &font] {
    label->setFont(font);
    return label->sizeHint();
  };
  while (font.pixelSize() > kSmallestPixels && hint().height() > box.height()) {
    font.setPixelSize(font.pixelSize() - 1);
  }
  const int natural = hint().width();
  if (natural > box.width()) {
    // Text widths scale with the stretch; the first guess may be a little wide.
    const int guess = (100 * box.width() + natural - 1) / natural;
    font.setStretch(std::max(guess, kNarrowestStretch));
    while (font.stretch() > kNarrowestStretch && hint().width() > box.width()) {
      font.setStretch(font.stretch() - 1);
    }
    // Where the face cannot be narrowed, a smaller size is the way left.
    while (font.pixelSize() > kSmallestPixels && hint().width() > box.width()) {
      font.setPixelSize(font.pixelSize() - 1);
    }
  }
  label->adjustSize();
  // The font last tried, which the loops' last step may not be.
  return {label->font().pixelSize(), label->font().stretch()};
}

QFrame* makePanel(QWidget* parent, const char* name, const QRect& place, const QColor& colour) {
  auto* panel = new QFrame(parent);
  panel->setObjectName(QLatin1String(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setGeometry(place);
  setBackground(panel, colour);
  return panel;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& place, const QString& text,
                        const QFont& font) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setFont(font);
  return button;
}

QToolButton* makePictureButton(QWidget* parent, const char* name, const QRect& place,
                               const QString& picture, const QString& caption) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  // The picture fills the button, less room for its bevel; it was drawn at
  // that size so it stays sharp.
  constexpr int kBevel = 6;
  const QSize pictureSize = place.size() - QSize(kBevel, kBevel);
  button->setIcon(pictureIcon(picture, pictureSize));
  button->setIconSize(pictureSize);
  button->setAccessibleName(caption);
  button->setToolTip(caption);
  return button;
}

QScrollBar* makeBar(QWidget* parent, const char* name, const QRect& place, int minimum,
                    int maximum) {
  auto* bar = new QScrollBar(Qt::Horizontal, parent);
  bar->setObjectName(QLatin1String(name));
  bar->setGeometry(place);
  bar->setRange(minimum, maximum);
  bar->setValue(minimum);
  // A click beside the thumb moves one step, like the arrows.
  bar->setSingleStep(1);
  bar->setPageStep(1);
  bar->setFocusPolicy(Qt::StrongFocus);
  // The right arrow moves towards the larger value, as the bar is drawn.
  bar->setInvertedControls(false);
  return bar;
}

// Carries a routine as its click handler; the user can never reach it.
QPushButton* makeHiddenButton(QWidget* parent, const char* name, const QRect& place) {
  auto* button = new QPushButton(QLatin1String(name), parent);
  button->setObjectName(QLatin1String(name));
  button->setGeometry(place);
  button->setFocusPolicy(Qt::NoFocus);
  button->hide();
  return button;
}

}  // namespace

// A caption in its box: fitted as on the last start when nothing that
// decides the fit changed, which loads only the font it is drawn with; sized
// and drawn from its picture when one was kept, which loads none.
CaptionLabel* Talmana::makeCaption(QWidget* parent, const char* name, const QRect& box,
                                   const QString& text, const QFont& font) {
  auto* label = new CaptionLabel(text, parent);
  label->setObjectName(QLatin1String(name));
  label->move(box.topLeft());
  CaptionFits& fits = *captionFits_;
  if (const std::optional<CaptionFit> fit = fits.find(text, font, box.size())) {
    QFont fitted = font;
    // Set as the fit sets them, so the font compares and resolves the same.
    if (fitted.pixelSize() != fit->pixelSize) fitted.setPixelSize(fit->pixelSize);
    if (fitted.stretch() != fit->stretch) fitted.setStretch(fit->stretch);
    label->setFont(fitted);
    if (const std::optional<CaptionPicture> picture = fits.findPicture(text, font, box.size())) {
      label->resize(picture->size);
      label->setPicture(picture->look, picture->image);
    } else {
      label->adjustSize();
    }
  } else {
    label->setFont(font);
    fits.add(text, font, box.size(), fitCaption(label, box.size()));
  }
  if (fits.keeps()) {
    captions_.push_back({label, text, font, box.size()});
    // Taken once the window has drawn, from what it drew.
    label->setDrawnFromText([this] {
      if (captionPicturesWanted_) return;
      captionPicturesWanted_ = true;
      QMetaObject::invokeMethod(
          this, [this] { keepCaptionPictures(); }, Qt::QueuedConnection);
    });
  }
  return label;
}

void Talmana::keepCaptionPictures() {
  captionPicturesWanted_ = false;
  bool taken = false;
  for (const Caption& caption : captions_) {
    CaptionLabel& label = *caption.label;
    if (label.drawnFromPicture() || !label.isVisible()) continue;
    const QByteArray look = label.look();
    const QImage image = label.picture();
    if (look.isEmpty() || image.isNull()) continue;
    captionFits_->addPicture(caption.text, caption.font, caption.box, {look, label.size(), image});
    label.setPicture(look, image);
    taken = true;
  }
  // A picture that cannot be kept is taken again at the next start.
  if (taken) captionFits_->save();
}

void Talmana::buildControls() {
  setObjectName(QStringLiteral("almana"));
  setWindowTitle(QStringLiteral("almana"));
  setFont(windowFont(11));
  setLocale(environment_.locale);
  resize(kOuterWidth, kOuterHeight - kTitleBarHeight);

  auto* window = new QWidget(this);
  window->setObjectName(QStringLiteral("client"));
  const QString& fitsFile = environment_.captionFitsFile;
  captionFits_ = std::make_unique<CaptionFits>(
      fitsFile, fitsFile.isEmpty() ? QByteArray() : fontSetupKey(screen()));

  Label11 = makeCaption(window, "Label11", {7, 6, 203, 16},
                        QStringLiteral("Police de caratères choisie ="), windowFont(15, true));
  setTextColour(Label11, kBlue);
  lafonte = makeLabel(window, "lafonte", 223, 6, QStringLiteral("lafonte"), windowFont(15, true));

  auto* sheet = new SheetView(window);
  RichEdit1 = sheet;
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  // A note typed after a day line gets a paragraph of its own below it, in
  // the notes' look (SheetDocument's noteStartAt says why).
  sheet->setNoteStart([this](const QTextCursor& caret) {
    return noteStartAt(caret, sheetMonth_, sheetForm(), lacouleur);
  });
  RichEdit1->setGeometry(0, 24, 401, 641);
  RichEdit1->setAcceptRichText(true);
  RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
  RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Tab moves on to the next control, as in the rest of the window.
  RichEdit1->setTabChangesFocus(true);
  const QFont sheetFont = pixelFont(kWindowFamily, 15, true, true);
  RichEdit1->setFont(sheetFont);
  RichEdit1->document()->setDefaultFont(sheetFont);
  RichEdit1->setPlainText(QStringLiteral("RichEdit1"));

  leapropo = makeButton(window, "leapropo", {488, 8, 113, 33}, QStringLiteral("A propos"),
                        windowFont(19, true));
  lquitter = makeButton(window, "lquitter", {630, 8, 123, 34}, QStringLiteral("Quitter"),
                        pixelFont(kQuitFamily, 27, true));
  setTextColour(lquitter, kBlack);
  lenregistrer = makeButton(window, "lenregistrer", {406, 51, 211, 30},
                            QStringLiteral("Enregistrer le mois courant"), windowFont(16));
  setTextColour(lenregistrer, kBlack);
  lirelemois = makeButton(window, "lirelemois", {632, 56, 161, 25},
                          QStringLiteral("Lire le mois courant"), windowFont(13));

  lannee = makeLabel(window, "lannee", 432, 88, QStringLiteral("Année = "), windowFont(19, true));
  setTextColour(lannee, kRed);
  Labelan = makeLabel(window, "Labelan", 536, 88, QStringLiteral("*******"), windowFont(19, true));
  ScrollBar1 = makeBar(window, "ScrollBar1", {432, 128, 297, 17}, kFirstYear, kLastYear);

  lmois = makeLabel(window, "lmois", 440, 160, QStringLiteral("Mois = "), windowFont(19, true));
  setTextColour(lmois, kBlue);
  lesmois = makeLabel(window, "lesmois", 544, 160, QStringLiteral("*****"), windowFont(19, true));
  ScrollBar2 = makeBar(window, "ScrollBar2", {440, 192, 297, 17}, 1, 12);

  Label9 = makeCaption(window, "Label9", {448, 229, 306, 16},
                       QStringLiteral("Note = souligner la police pour avoir un trait "),
                       windowFont(15, true));
  setBackground(Label9, kLime);

  Panel1 = makePanel(window, "Panel1", {432, 248, 369, 121}, kLime);
  pourimprimer = makePictureButton(Panel1, "pourimprimer", {16, 16, 73, 49},
                                   QStringLiteral("printer"), QStringLiteral("Imprimer"));
  pourimprimer->setCursor(Qt::PointingHandCursor);
  Label4 =
      makeCaption(Panel1, "Label4", {15, 81, 74, 24}, QStringLiteral("Imprimer"), windowFont(19));
  boutoncouleur =
      makePictureButton(Panel1, "boutoncouleur", {137, 16, 64, 49}, QStringLiteral("colours"),
                        QStringLiteral("Changer la couleur de la police principale"));
  Label5 = makeCaption(Panel1, "Label5", {121, 73, 112, 16}, QStringLiteral("Changer la couleur"),
                       windowFont(15));
  Label6 = makeCaption(Panel1, "Label6", {109, 97, 132, 16},
                       QStringLiteral("de la police principale"), windowFont(15));
  latailleimpress =
      makePictureButton(Panel1, "latailleimpress", {272, 13, 65, 52}, QStringLiteral("fontpage"),
                        QStringLiteral("Changer la taille d'impression"));
  Label7 = makeCaption(Panel1, "Label7", {257, 73, 96, 16}, QStringLiteral("Changer la taille"),
                       windowFont(15));
  Label8 = makeCaption(Panel1, "Label8", {260, 97, 77, 16}, QStringLiteral("d'impression"),
                       windowFont(15));

  Panel2 = makePanel(window, "Panel2", {432, 368, 369, 313}, kSilver);
  auto* picker = new DatePicker(Panel2);
  DateTimePicker1 = picker;
  DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
  DateTimePicker1->setGeometry(88, 12, 177, 21);
  DateTimePicker1->setLocale(environment_.locale);
  DateTimePicker1->setDisplayFormat(environment_.locale.dateFormat(QLocale::LongFormat));
  DateTimePicker1->setCalendarPopup(true);
  // A typed date counts once it is complete (Enter or leaving the field),
  // not at every keystroke.
  DateTimePicker1->setKeyboardTracking(false);
  {
    QPalette palette = DateTimePicker1->palette();
    palette.setColor(QPalette::Base, kAqua);
    palette.setColor(QPalette::Window, kAqua);
    DateTimePicker1->setPalette(palette);
    DateTimePicker1->setAutoFillBackground(true);
  }

  auto* grid = new MonthGrid(Panel2);
  Calendar1 = grid;
  Calendar1->setObjectName(QStringLiteral("Calendar1"));
  Calendar1->setGeometry(15, 42, 338, 183);
  Calendar1->setLocale(environment_.locale);
  Calendar1->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
  Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  grid->startWeeksOn(Qt::Sunday);
  if (environment_.today.isValid()) grid->setToday(environment_.today);
  Calendar1->setSelectionMode(QCalendarWidget::SingleSelection);
  // Only the bars and the picker change the displayed month.
  Calendar1->setNavigationBarVisible(false);

  picker->matchDropDownTo(*Calendar1);

  Panel3 = makePanel(Panel2, "Panel3", {64, 224, 249, 97}, kAqua);
  Label13 = makeCaption(Panel3, "Label13", {16, 16, 101, 13},
                        QStringLiteral("Dâte de Pâques     = "), windowFont(11));
  Label1 = makeLabel(Panel3, "Label1", 136, 18, QStringLiteral("******"), windowFont(11));
  Label14 = makeCaption(Panel3, "Label14", {16, 40, 102, 13},
                        QStringLiteral("Date de Pentecôte = "), windowFont(11));
  Label2 = makeLabel(Panel3, "Label2", 136, 40, QStringLiteral("******"), windowFont(11));
  Label16 = makeCaption(Panel3, "Label16", {16, 64, 106, 13},
                        QStringLiteral("Date de l'Ascension = "), windowFont(11));
  Label3 = makeLabel(Panel3, "Label3", 136, 64, QStringLiteral("******"), windowFont(11));

  // A file that cannot be written leaves the next start to fit again.
  captionFits_->save();

  misenform = makeHiddenButton(window, "misenform", {754, 11, 57, 32});
  fetes = makeHiddenButton(window, "fetes", {752, 132, 49, 25});

  // The controls on the sheet's right follow its right edge; the places
  // above are their places at the default size.
  for (QWidget* control : std::initializer_list<QWidget*>{
           leapropo, lquitter, lenregistrer, lirelemois, lannee, Labelan, ScrollBar1, lmois,
           lesmois, ScrollBar2, Label9, Panel1, Panel2, misenform, fetes}) {
    columnPlaces_.emplace_back(control, control->pos());
  }
  setCentralWidget(
      new ScrollingClient(window, [this, window](QSize room) { placeControls(*window, room); }));
}

void Talmana::placeControls(QWidget& client, QSize room) {
  ClientDesign design;
  design.growsFrom = QSize(kOuterWidth, kOuterHeight - menuBar()->sizeHint().height());
  // Readable: a few words of a note on a day line, and 20 day lines.
  constexpr int kNarrowestSheet = 300;
  constexpr int kFewestLines = 20;
  const int frame =
      2 * (RichEdit1->frameWidth() + static_cast<int>(RichEdit1->document()->documentMargin()));
  const QSize smallest(kNarrowestSheet,
                       kFewestLines * QFontMetrics(RichEdit1->font()).lineSpacing() + frame);
  const ClientLayout layout = layOutClient(design, room, smallest);
  RichEdit1->setGeometry(layout.sheet);
  for (const auto& [control, place] : columnPlaces_) {
    control->move(place + layout.columnShift +
                  (control == Panel2 ? layout.datePanelShift : QPoint()));
  }
  client.setMinimumSize(layout.minimum);
}

void Talmana::buildMenu() {
  // One "Quitter", in the bar and at the end of the "Mois" menu, which shows
  // its key.
  Quitter1 = new QAction(QStringLiteral("&Quitter"), this);
  buildMonthMenu();
  menuBar()->addAction(Quitter1);
  Quitter1->setObjectName(QStringLiteral("Quitter1"));
  Quitter1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Ctrl+Q works wherever the focus is, the sheet and the picker's drop-down
  // (a window of its own) included; a modal dialog still holds it back.
  Quitter1->setShortcutContext(Qt::ApplicationShortcut);
  addAction(Quitter1);
}

void Talmana::setTabChain() {
  QWidget* const chain[] = {lquitter,     leapropo,      ScrollBar1,      ScrollBar2,
                            RichEdit1,    lenregistrer,  DateTimePicker1, Calendar1,
                            pourimprimer, boutoncouleur, latailleimpress, lirelemois};
  for (std::size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void Talmana::setLabelText(QLabel* label, const QString& text) {
  label->setText(text);
  label->adjustSize();
}

void Talmana::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (centred_) return;
  centred_ = true;
  // The icon once the window is mapped: on X11 every drawn size is decoded
  // as it is set (about 4 million instructions), which the first sight of
  // the window need not wait for; the window manager takes it when it comes.
  QMetaObject::invokeMethod(
      this, [this] { setWindowIcon(pictureIcon(QStringLiteral("almana"))); }, Qt::QueuedConnection);
  if (const QScreen* where = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(where->availableGeometry().center());
    move(frame.topLeft());
  }
}

}  // namespace dodurada
