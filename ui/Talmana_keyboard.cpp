// The keyboard's share of the main window: a visible focus on every control
// it reaches, and Enter pressing the focused button as Space does.

#include <QAbstractButton>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "ui/EnterPressesButton.hpp"
#include "ui/FocusRing.hpp"
#include "ui/Talmana.hpp"

namespace dodurada {

void Talmana::serveKeyboard() {
  // The style marks the focus of the plain buttons, the sheet, the picker and
  // the grid; these need a ring of their own.
  auto* ring = new FocusRing(this);
  for (QWidget* control : std::initializer_list<QWidget*>{
           lquitter, ScrollBar1, ScrollBar2, pourimprimer, boutoncouleur, latailleimpress}) {
    ring->watch(*control);
  }
  auto* enter = new EnterPressesButton(this);
  for (QAbstractButton* button :
       std::initializer_list<QAbstractButton*>{lquitter, leapropo, lenregistrer, lirelemois,
                                               pourimprimer, boutoncouleur, latailleimpress}) {
    enter->watch(*button);
  }
}

}  // namespace dodurada
