// The colour and font commands: both end in a fresh sheet.

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QTextEdit>

#include "ui/Fonts.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/Talmana.hpp"

namespace dodurada {

void Talmana::boutoncouleurClick() {
  // The dialog reopens on the colour last confirmed in it, which is always
  // the main colour: a cancelled browse is forgotten.
  ColorDialog1->setCurrentColor(lacouleur);
  if (runModal(*ColorDialog1) == QDialog::Accepted) lacouleur = ColorDialog1->currentColor();
  misenformClick();
}

void Talmana::latailleimpressClick() {
  QFont start = chosenFont_;
  if (start.pointSizeF() <= 0) start.setPointSize(pointSizeOf(start));  // the dialog lists points
  FontDialog1->setCurrentFont(start);
  if (runModal(*FontDialog1) == QDialog::Accepted) {
    chosenFont_ = FontDialog1->currentFont();
    RichEdit1->setFont(chosenFont_);
    RichEdit1->document()->setDefaultFont(chosenFont_);
  }
  boutoncouleurClick();
  setLabelText(lafonte, fontCaption(chosenFont_));
}

}  // namespace dodurada
