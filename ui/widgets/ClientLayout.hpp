#pragma once
// Where the sheet and the controls beside it go for a given size of the
// window's client area. At the window's default size every control keeps
// its designed place. A larger window gives the sheet its width and height,
// and the controls on its right keep their places from the sheet's right
// edge. A smaller one shrinks the sheet first, down to a readable minimum;
// where the height runs short but the width allows, the date panel (date,
// month grid and feasts) moves up beside the other controls, so that all of
// them stay in view. Only past that does the client scroll.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace dodurada {

struct ClientLayout {
  QRect sheet;
  // Added to the designed places of the controls on the sheet's right.
  QPoint columnShift;
  // Added to the date panel's designed place, beyond the column's shift.
  QPoint datePanelShift;
  // The client never gets smaller than this; the area scrolls instead.
  QSize minimum;
};

// The designed places the layout starts from, in the client's coordinates.
struct ClientDesign {
  QRect sheet{0, 24, 401, 641};
  // Everything on the sheet's right: from the leftmost control's left to
  // the panels' right edge, and down to the date panel's bottom.
  int columnLeft = 406;
  int columnRight = 801;
  QRect datePanel{432, 368, 369, 313};
  // The controls above the date panel end at the picture buttons' panel.
  int upperColumnBottom = 369;
  // Room kept beyond the right- and bottom-most controls.
  int margin = 8;
  // The client's size at which the sheet starts to grow: the window's
  // outer size less the menu bar.
  QSize growsFrom{835, 749};
};

// The client's width that shows the date panel beside the other controls
// and the sheet at its designed width: on a screen too short for the column,
// the window is started this wide where the screen allows.
int widthBeside(const ClientDesign& design);

// `available`: the room the client may take without scrolling;
// `smallestSheet`: the sheet's readable minimum.
ClientLayout layOutClient(const ClientDesign& design, QSize available, QSize smallestSheet);

}  // namespace dodurada
