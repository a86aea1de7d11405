// The colour and font commands: both draw the sheet's lines again, in the
// new colour and font, and keep the notes; notes written in the sheet's old
// font or colour take the new ones.

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>

#include "ui/Fonts.hpp"
#include "ui/ModalRunner.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

QColorDialog& Talmana::colourDialog() {
  if (ColorDialog1 == nullptr) {
    ColorDialog1 = new QColorDialog(Qt::black, this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
  }
  return *ColorDialog1;
}

QFontDialog& Talmana::fontDialog() {
  if (FontDialog1 == nullptr) {
    FontDialog1 = new QFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    FontDialog1->setCurrentFont(chosenFont_);
  }
  return *FontDialog1;
}

void Talmana::boutoncouleurClick() { chooseColour(RichEdit1->document()->defaultFont()); }

void Talmana::chooseColour(const QFont& fontBefore) {
  // The dialog reopens on the colour last confirmed in it, which is always
  // the main colour: a cancelled browse is forgotten. The sheet's lines are
  // drawn again after it, confirmed or not, and the notes stay.
  QColorDialog& dialog = colourDialog();
  dialog.setCurrentColor(lacouleur);
  const QColor colourBefore = lacouleur;
  if (runModal(dialog) == QDialog::Accepted) lacouleur = dialog.currentColor();
  redrawKeepingNotes(fontBefore, colourBefore);
  keepPreferences();
}

void Talmana::latailleimpressClick() {
  // The dialog lists installed faces only: it opens on the face that draws
  // its last font, and OK on that face untouched keeps the font itself, name
  // and size included, rather than the face standing in for it.
  const QFont before = RichEdit1->document()->defaultFont();
  QFontDialog& dialog = fontDialog();
  dialog.setCurrentFont(drawnFace(chosenFont_));
  const QFont opened = dialog.currentFont();
  if (runModal(dialog) == QDialog::Accepted) {
    const QFont picked = dialog.currentFont();
    if (picked != opened) chosenFont_ = picked;
    RichEdit1->setFont(chosenFont_);
    RichEdit1->document()->setDefaultFont(chosenFont_);
  }
  chooseColour(before);
  setLabelText(lafonte, fontCaption(chosenFont_));
  keepPreferences();
}

}  // namespace dodurada
