#include "ui/widgets/ClientLayout.hpp"

#include <algorithm>

namespace dodurada {

namespace {

// How much the sheet's side changes: what the room exceeds `growsFrom`, or
// what it lacks below `needed` (negative), else nothing.
int change(int room, int growsFrom, int needed) {
  if (room > growsFrom) return room - growsFrom;
  if (room < needed) return room - needed;
  return 0;
}

int columnWidth(const ClientDesign& design) {
  return design.columnRight - design.sheet.right() - 1 + design.margin;
}

int besideWidth(const ClientDesign& design) { return design.datePanel.width() + design.margin; }

}  // namespace

int widthBeside(const ClientDesign& design) {
  return design.sheet.width() + columnWidth(design) + besideWidth(design);
}

ClientLayout layOutClient(const ClientDesign& design, QSize available, QSize smallestSheet) {
  const int columnWidth = dodurada::columnWidth(design);
  const int columnHeight = design.datePanel.bottom() + 1 + design.margin;
  const int sheetBelow = design.sheet.top() + design.margin;

  // Side by side, the date panel right of the upper controls at their top.
  const int datePanelGap = design.margin;
  const int besideWidth = dodurada::besideWidth(design);
  const int besideTop = design.margin;
  const bool beside = available.height() < columnHeight &&
                      available.width() >= smallestSheet.width() + columnWidth + besideWidth;

  ClientLayout out;
  const int besideRoom = beside ? besideWidth : 0;
  const int sheetWidth = std::max(
      smallestSheet.width(),
      design.sheet.width() + change(available.width() - besideRoom, design.growsFrom.width(),
                                    design.sheet.width() + columnWidth));
  // The column scrolls when it must; the sheet fits the room all the same.
  const int sheetHeight =
      std::max(smallestSheet.height(),
               design.sheet.height() + change(available.height(), design.growsFrom.height(),
                                              design.sheet.bottom() + 1 + design.margin));
  out.sheet = QRect(design.sheet.topLeft(), QSize(sheetWidth, sheetHeight));
  out.columnShift = QPoint(sheetWidth - design.sheet.width(), 0);
  if (beside) {
    out.datePanelShift = QPoint(design.columnRight + datePanelGap - design.datePanel.left(),
                                besideTop - design.datePanel.top());
  }
  out.minimum =
      QSize(smallestSheet.width() + columnWidth + besideRoom,
            std::max(sheetBelow + smallestSheet.height(),
                     beside ? design.upperColumnBottom + 1 + design.margin : columnHeight));
  return out;
}

}  // namespace dodurada
