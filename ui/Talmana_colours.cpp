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
  // The dialog lists installed faces only: it opens on the face that draws
  // its last font, and OK on that face untouched keeps the font itself, name
  // and size included, rather than the face standing in for it.
  FontDialog1->setCurrentFont(drawnFace(chosenFont_));
  const QFont opened = FontDialog1->currentFont();
  if (runModal(*FontDialog1) == QDialog::Accepted) {
    const QFont picked = FontDialog1->currentFont();
    if (picked != opened) chosenFont_ = picked;
    RichEdit1->setFont(chosenFont_);
    RichEdit1->document()->setDefaultFont(chosenFont_);
  }
  boutoncouleurClick();
  setLabelText(lafonte, fontCaption(chosenFont_));
}

}  // namespace dodurada
