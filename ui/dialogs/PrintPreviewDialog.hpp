#pragma once
// "Aperçu avant impression…": the pages a print would give, one after the
// other, beside Dodurada's print choices; a changed choice shows its pages
// at once. "Imprimer…" goes on to the print dialog with these choices.

#include <QDialog>
#include <functional>

#include "ui/printing/PrintChoices.hpp"

class QPrinter;
class QPrintPreviewWidget;

namespace dodurada {

class PrintOptionsPanel;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog's result when the user asks to print.
  static constexpr int kPrint = 2;
  // Paints the pages of `choices` on the preview's printer.
  using Paint = std::function<void(QPrinter&, const PrintChoices&)>;

  PrintPreviewDialog(QPrinter& printer, const PrintChoices& choices, QDate first, QDate last,
                     Paint paint, QWidget* parent = nullptr);

  PrintChoices choices() const;
  QPrintPreviewWidget* preview() const { return preview_; }

 private:
  PrintOptionsPanel* options_ = nullptr;
  QPrintPreviewWidget* preview_ = nullptr;
};

}  // namespace dodurada
