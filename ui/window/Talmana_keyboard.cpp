// The keyboard's share of the main window: a visible focus on every control
// it reaches, and Enter pressing the focused button as Space does.

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include "ui/widgets/EnterPressesButton.hpp"
#include "ui/widgets/FocusRing.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

void Talmana::serveKeyboard() {
  // The style marks the focus of the plain buttons and the picker; the
  // other controls need a ring of their own.
  auto* ring = new FocusRing(this);
  for (QWidget* control : std::initializer_list<QWidget*>{
           lquitter, ScrollBar1, ScrollBar2, pourimprimer, boutoncouleur, latailleimpress}) {
    ring->watch(*control);
  }
  // The sheet and the grid's days are drawn on their views' viewports; the
  // sheet's text cursor alone is easily missed, and blinks.
  ring->watch(*RichEdit1, RichEdit1->viewport());
  if (auto* days = Calendar1->findChild<QTableView*>()) ring->watch(*days, days->viewport());
  auto* enter = new EnterPressesButton(this);
  for (QAbstractButton* button :
       std::initializer_list<QAbstractButton*>{lquitter, leapropo, lenregistrer, lirelemois,
                                               pourimprimer, boutoncouleur, latailleimpress}) {
    enter->watch(*button);
  }
}

}  // namespace dodurada
