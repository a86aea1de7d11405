#include "ui/Apropos/Tlapropo.hpp"

#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTimer>

#include "resources/Pictures.hpp"
#include "ui/widgets/AccessibleFactory.hpp"

namespace dodurada {

namespace {

constexpr int kOpenInterval = 1000;  // eyes open
constexpr int kWinkInterval = 200;   // winking

// The box was laid out for "MS Sans Serif"; where it is missing, Liberation
// Sans keeps about the same widths so the texts still fit their places.
QFont boxFont(int pixelHeight, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                    QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QRect& place, const QString& text,
                  const QFont& font, const QColor& colour) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(place);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

QLabel* makePicture(QWidget* parent, const char* name, QPoint place, const QString& drawing,
                    const QString& spoken) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(QString::fromLatin1(name));
  picture->setAccessibleName(spoken);
  picture->setGeometry(QRect(place, QSize(32, 32)));
  picture->setPixmap(picturePixmap(drawing, QSize(32, 32), parent->devicePixelRatioF()));
  return picture;
}

}  // namespace

Tlapropo::Tlapropo(QWidget* parent) : QWidget(parent) {
  // A screen reader finds a dialog here, not a bare window.
  installAccessibleFactory();
  setObjectName(QStringLiteral("lapropo"));
  // A window of its own even when given a parent; single border, no maximise.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle(QStringLiteral("A propos."));
  setWindowIcon(pictureIcon(QStringLiteral("keyboard")));
  setFixedSize(306, 274);
  setFont(boxFont(10, false));

  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(0x00, 0xFF, 0xFF));
  setPalette(palette);
  setAutoFillBackground(true);

  const QColor black(Qt::black);
  Image1 = makePicture(this, "Image1", QPoint(8, 8), QStringLiteral("globe"),
                       QStringLiteral("Emblème bleu en forme de globe"));
  Etiquette2 = makeLabel(this, "Etiquette2", QRect(72, 7, 141, 24), QStringLiteral("Brevalune"),
                         boxFont(19, true), black);
  ouvert = makePicture(this, "ouvert", QPoint(231, 7), QStringLiteral("face-open"),
                       QStringLiteral("Visage souriant"));
  letrait = makeLabel(this, "letrait", QRect(8, 90, 289, 20), QStringLiteral("====="),
                      boxFont(16, true), QColor(0x00, 0x80, 0x00));
  letrait->setAlignment(Qt::AlignCenter);
  Etiquette3 = makeLabel(this, "Etiquette3", QRect(98, 133, 76, 16),
                         QStringLiteral("Version  2.00"), boxFont(15, false), black);
  Etiquette4 =
      makeLabel(this, "Etiquette4", QRect(33, 159, 240, 16), QString(), boxFont(15, true), black);
  // Made after `ouvert` so that, at the same place, the wink covers it.
  borgne = makePicture(this, "borgne", QPoint(247, 163), QStringLiteral("face-wink"),
                       QStringLiteral("Visage souriant qui fait un clin d'œil"));

  // These two labels grow with their text, as the face they were laid out in
  // may be narrower than the one installed; the fixed-size ones keep theirs.
  for (QLabel* label : {Etiquette2, Etiquette3}) {
    label->resize(label->sizeHint().expandedTo(label->size()));
  }

  commande1 = new QPushButton(QStringLiteral("OK"), this);
  commande1->setObjectName(QStringLiteral("commande1"));
  commande1->setGeometry(111, 241, 72, 27);
  commande1->setCursor(Qt::CrossCursor);
  commande1->setFont(boxFont(15, true));
  QPalette buttonPalette = commande1->palette();
  buttonPalette.setColor(QPalette::ButtonText, black);
  commande1->setPalette(buttonPalette);
  connect(commande1, &QPushButton::clicked, this, &Tlapropo::commande1Click);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kOpenInterval);
  connect(Timer1, &QTimer::timeout, this, &Tlapropo::Timer1Timer);

  FormCreate();
  Timer1->start();
}

void Tlapropo::FormCreate() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect place(QPoint(), size());
    place.moveCenter(screen->availableGeometry().center());
    move(place.topLeft());
  }
  Etiquette4->setText(QStringLiteral("Logiciel libre, sans garantie."));
  letrait->setText(QStringLiteral("Bienvenue dans cet dodurada."));
  borgne->move(244, 33);
  ouvert->move(244, 33);
  borgne->raise();
  ouvert->show();
  borgne->hide();
}

void Tlapropo::commande1Click() { close(); }

void Tlapropo::keyPressEvent(QKeyEvent* event) {
  // Enter and Escape close the box as a dialog's would; Space presses "OK".
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
      commande1Click();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void Tlapropo::Timer1Timer() {
  if (Timer1->interval() == kWinkInterval) {
    Timer1->setInterval(kOpenInterval);
    borgne->hide();
    ouvert->show();
  } else {
    Timer1->setInterval(kWinkInterval);
    borgne->show();
  }
}

}  // namespace dodurada
