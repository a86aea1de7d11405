// Printing the sheet: the view's whole content, as shown, on the current
// printer.

#include <QPalette>
#include <QTextEdit>

#include "ui/Talmana.hpp"
#include "ui/printing/SheetPrinter.hpp"

namespace dodurada {

void Talmana::pourimprimerClick() {
  // Lines without a colour of their own show in the view's default colour,
  // which the view keeps in its palette.
  printOnDefaultPrinter(*RichEdit1->document(), RichEdit1->palette().color(QPalette::Text));
}

}  // namespace dodurada
