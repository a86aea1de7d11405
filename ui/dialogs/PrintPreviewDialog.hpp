#pragma once
// "Aperçu avant impression…": the pages a print would give, beside
// Dodurada's print choices; a changed choice shows its pages at once. The
// dialog names the printer the pages are laid out for, zooms (the whole
// page, the page's width, in and out) and goes from page to page ("Page 3
// sur 12"). "Imprimer…" goes on to the print dialog with these choices.

#include <QDialog>
#include <functional>

#include "ui/printing/PrintChoices.hpp"

class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class QToolButton;

namespace dodurada {

class PrintOptionsPanel;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT

 public:
  // The dialog's result when the user asks to print.
  static constexpr int kPrint = 2;
  // Paints the pages of `choices` on the preview's printer; returns a line
  // naming the months left out, shown beside the pages, or nothing.
  using Paint = std::function<QString(QPrinter&, const PrintChoices&)>;

  PrintPreviewDialog(QPrinter& printer, const PrintChoices& choices, QDate first, QDate last,
                     Paint paint, QWidget* parent = nullptr);

  PrintChoices choices() const;
  QPrintPreviewWidget* preview() const { return preview_; }

 private:
  // The page label and the buttons that can act follow the preview.
  void followPreview();
  void turnTo(int page);

  PrintOptionsPanel* options_ = nullptr;
  QPrintPreviewWidget* preview_ = nullptr;
  QLabel* page_ = nullptr;
  QLabel* leftOut_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
};

// What the preview says of the printer it lays pages out for.
QString previewPrinterText(const QPrinter& printer);

}  // namespace dodurada
