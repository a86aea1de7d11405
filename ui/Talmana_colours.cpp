// The colour and font commands: both end in a fresh sheet.

#include <QColorDialog>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QScopedValueRollback>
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
  // the main colour: a cancelled browse is forgotten. Unsaved notes are
  // asked about before it opens, as the sheet is drawn afresh after it.
  if (!maySheetGo()) return;
  QColorDialog& dialog = colourDialog();
  dialog.setCurrentColor(lacouleur);
  if (runModal(dialog) == QDialog::Accepted) lacouleur = dialog.currentColor();
  misenformClick();
}

void Talmana::latailleimpressClick() {
  // The dialog lists installed faces only: it opens on the face that draws
  // its last font, and OK on that face untouched keeps the font itself, name
  // and size included, rather than the face standing in for it. Unsaved
  // notes are asked about once, before the first dialog opens.
  if (!maySheetGo()) return;
  const QScopedValueRollback<bool> confirmed(replacing_, true);
  QFontDialog& dialog = fontDialog();
  dialog.setCurrentFont(drawnFace(chosenFont_));
  const QFont opened = dialog.currentFont();
  if (runModal(dialog) == QDialog::Accepted) {
    const QFont picked = dialog.currentFont();
    if (picked != opened) chosenFont_ = picked;
    RichEdit1->setFont(chosenFont_);
    RichEdit1->document()->setDefaultFont(chosenFont_);
  }
  boutoncouleurClick();
  setLabelText(lafonte, fontCaption(chosenFont_));
}

}  // namespace dodurada
