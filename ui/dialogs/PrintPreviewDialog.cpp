#include "ui/dialogs/PrintPreviewDialog.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/ErrorReport.hpp"
#include "ui/dialogs/PrintOptionsPanel.hpp"

namespace dodurada {

PrintPreviewDialog::PrintPreviewDialog(QPrinter& printer, const PrintChoices& choices, QDate first,
                                       QDate last, Paint paint, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("printPreview"));
  setWindowTitle(QStringLiteral("Aperçu avant impression"));
  options_ = new PrintOptionsPanel(choices, first, last, this);
  preview_ = new QPrintPreviewWidget(&printer, this);
  preview_->setObjectName(QStringLiteral("previewPages"));
  preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
  preview_->setZoomMode(QPrintPreviewWidget::FitInView);
  // The sheet's own orientation is the printer's; the grid turns the page.
  const QPageLayout::Orientation sheetOrientation = printer.pageLayout().orientation();
  connect(preview_, &QPrintPreviewWidget::paintRequested, this,
          [this, paint = std::move(paint), sheetOrientation](QPrinter* target) {
            target->setPageOrientation(sheetOrientation);
            guarded(this, [&] { paint(*target, options_->choices()); });
          });
  connect(options_, &PrintOptionsPanel::changed, preview_, &QPrintPreviewWidget::updatePreview);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print =
      buttons->addButton(QStringLiteral("&Imprimer…"), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("imprimerDepuisApercu"));
  QPushButton* close = buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("fermerApercu"));
  connect(print, &QPushButton::clicked, this, [this] { done(kPrint); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  side->addWidget(options_);
  side->addStretch();
  side->addWidget(buttons);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(side);
  layout->addWidget(preview_, 1);
  resize(1000, 720);
}

PrintChoices PrintPreviewDialog::choices() const { return options_->choices(); }

}  // namespace dodurada
