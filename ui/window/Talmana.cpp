// The main window's life: creation, wiring of the handlers, quitting, the
// About box, and what the window tells of itself.

#include "ui/window/Talmana.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSessionManager>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <utility>

#include "ui/ErrorReport.hpp"
#include "ui/Fonts.hpp"
#include "ui/desktop/OuterSize.hpp"
#include "ui/widgets/ClientLayout.hpp"
#include "ui/window/CaptionFits.hpp"

namespace dodurada {

namespace {

// A screen too short for the controls beside the sheet gets a window wide
// enough to show the date panel beside the others, where it allows: all of
// them in view, no scrolling.
QSize startingOuterSize(const QWidget& window) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return Talmana::kOuterSize;
  const QSize area = screen->availableGeometry().size();
  if (area.height() >= Talmana::kOuterSize.height()) return Talmana::kOuterSize;
  const int wide = widthBeside(ClientDesign{});
  return {std::max(Talmana::kOuterSize.width(), std::min(area.width(), wide)),
          Talmana::kOuterSize.height()};
}

}  // namespace

Talmana::Talmana(Environment environment, QWidget* parent)
    : QMainWindow(parent), environment_(std::move(environment)), chosenFont_(windowFont(13)) {
  installFontSubstitutes();
  buildControls();
  readPreferences();
  buildMenu();
  setTabChain();
  buildConflictBar();
  describeControls();
  serveKeyboard();
  connectHandlers();
  const QSize outer = startingOuterSize(*this);
  resize(size() + outer - kOuterSize);
  keepOuterSize(*this, outer);
  guarded(this, [this] { FormCreate(); });
  keepRecovery();
  // The user's first key goes into the sheet, at its start, not to a button.
  RichEdit1->setFocus(Qt::OtherFocusReason);
}

Talmana::~Talmana() { setLastWords({}); }

void Talmana::connectHandlers() {
  // Every handler the user can start runs guarded, so an error becomes the
  // standard report and never reaches the event loop.
  const auto run = [this](void (Talmana::*handler)()) {
    return [this, handler] { guarded(this, [this, handler] { (this->*handler)(); }); };
  };
  connect(ScrollBar1, &QScrollBar::valueChanged, this, run(&Talmana::ScrollBar1Change));
  connect(ScrollBar2, &QScrollBar::valueChanged, this, run(&Talmana::ScrollBar2Change));
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, run(&Talmana::touteladate));
  connect(misenform, &QPushButton::clicked, this, run(&Talmana::misenformClick));
  connect(fetes, &QPushButton::clicked, this, run(&Talmana::fetesClick));
  connect(boutoncouleur, &QToolButton::clicked, this, run(&Talmana::boutoncouleurClick));
  connect(latailleimpress, &QToolButton::clicked, this, run(&Talmana::latailleimpressClick));
  connect(pourimprimer, &QToolButton::clicked, this, run(&Talmana::pourimprimerClick));
  connect(lenregistrer, &QPushButton::clicked, this, run(&Talmana::lenregistrerClick));
  connect(lirelemois, &QPushButton::clicked, this, run(&Talmana::lirelemoisClick));
  connect(lquitter, &QPushButton::clicked, this, run(&Talmana::lquitterClick));
  connect(leapropo, &QPushButton::clicked, this, run(&Talmana::leapropoClick));
  connect(Quitter1, &QAction::triggered, this, run(&Talmana::Quitter1Click));
  // The grid marks the days with notes as the user types them.
  connect(RichEdit1->document(), &QTextDocument::contentsChange, this, &Talmana::sheetChanged);
  // The desktop session ending asks about unsaved notes as a quit does.
  // Back to the program: the month file may have changed meanwhile.
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
              guarded(this, [this] { sheetFileMayHaveChanged(); });
          });
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    bool interacting = false;
    const bool mayEnd = mayEndSession([&manager, &interacting] {
      interacting = manager.allowsInteraction();
      return interacting;
    });
    if (!mayEnd) {
      manager.cancel();
    } else if (interacting) {
      manager.release();
    }
  });
}

void Talmana::lquitterClick() {
  // Whatever other window is open; unsaved notes are asked about first.
  if (!maySheetGo()) return;
  QCoreApplication::exit(0);
}

void Talmana::Quitter1Click() { lquitterClick(); }

void Talmana::closeEvent(QCloseEvent* event) {
  // The title bar's close ends the program even while the About box is open,
  // unless the user goes back to unsaved notes.
  bool mayEnd = ending_;
  if (!mayEnd) guarded(this, [this, &mayEnd] { mayEnd = maySheetGo(); });
  if (!mayEnd) {
    event->ignore();
    return;
  }
  QMainWindow::closeEvent(event);
  if (event->isAccepted()) QCoreApplication::exit(0);
}

void Talmana::leapropoClick() {
  if (aboutBox_ == nullptr && makeAboutBox_) aboutBox_ = std::exchange(makeAboutBox_, nullptr)();
  if (aboutBox_ == nullptr) return;
  aboutBox_->show();
  aboutBox_->raise();
  aboutBox_->activateWindow();
}

void Talmana::setAboutBox(QWidget* box) { aboutBox_ = box; }
void Talmana::setAboutBoxMaker(std::function<QWidget*()> make) { makeAboutBox_ = std::move(make); }

QTextEdit* Talmana::richEdit() const { return RichEdit1; }
QString Talmana::programFolder() const { return repertoire; }
int Talmana::yearPosition() const { return ScrollBar1->value(); }
int Talmana::monthPosition() const { return ScrollBar2->value(); }
QColor Talmana::mainColour() const { return lacouleur; }
std::uint16_t Talmana::sheetYear() const { return static_cast<std::uint16_t>(sheetMonth_.year()); }

}  // namespace dodurada
