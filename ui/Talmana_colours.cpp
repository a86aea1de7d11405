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

void Talmana::boutoncouleurClick() {
  // The dialog reopens on the colour last confirmed in it, which is always
  // the main colour: a cancelled browse is forgotten.
  QColorDialog& dialog = colourDialog();
  dialog.setCurrentColor(lacouleur);
  if (runModal(dialog) == QDialog::Accepted) lacouleur = dialog.currentColor();
  misenformClick();
}

void Talmana::latailleimpressClick() {
  QFont start = chosenFont_;
  if (start.pointSizeF() <= 0) start.setPointSize(pointSizeOf(start));  // the dialog lists points
  QFontDialog& dialog = fontDialog();
  dialog.setCurrentFont(start);
  if (runModal(dialog) == QDialog::Accepted) {
    chosenFont_ = dialog.currentFont();
    RichEdit1->setFont(chosenFont_);
    RichEdit1->document()->setDefaultFont(chosenFont_);
  }
  boutoncouleurClick();
  setLabelText(lafonte, fontCaption(chosenFont_));
}

}  // namespace dodurada
