/*
 * Shows what a print would give by painting real pages into a QPrintPreviewWidget, beside the
 * panel where the print choices are made. A change in the panel makes the widget ask for its pages
 * again; the handler then reads the current choices and calls the caller's paint function, whose
 * returned text goes into a label at the side. Page changes come either from the widget or from
 * the arrow buttons, and both end in the same refresh of the page label and arrows. The dialog
 * prints nothing itself: it ends with its own result code, and the caller reads the choices back.
 */
#include "ui/dialogs/PrintPreviewDialog.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/ErrorReport.hpp"
#include "ui/dialogs/PrintOptionsPanel.hpp"

namespace dodurada {
namespace {

// One zoom step, as QPrintPreviewWidget's own.
constexpr qreal kZoomStep = 1.25;

// The tip doubles as the accessible name because a face such as "◀" or "+" tells a screen reader
// nothing useful.
QToolButton* toolButton(const QString& text, const char* name, const QString& tip,
                        QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

QString previewPrinterText(const QPrinter& printer) {
  const QString paper = printer.pageLayout().pageSize().name();
  // The name counts only when output goes to a native printer; a printer set to write PDF gets the
  // second sentence even if it has a name.
  if (printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty()) {
    // Both values go in with one arg() call, so a "%2" inside a printer's name stays as it is
    // instead of being taken for the paper's place.
    return QStringLiteral("Pour l'imprimante « %1 », papier %2").arg(printer.printerName(), paper);
  }
  return QStringLiteral("Aucune imprimante : papier %1").arg(paper);
}

// `printer` must outlive the dialog, since the preview widget keeps its address. `paint` must hold
// a function: calling an empty std::function throws.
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
            // Each repaint starts from the orientation read at construction. Without this, a page
            // turned by one layout would stay turned for the next one chosen.
            target->setPageOrientation(sheetOrientation);
            // Cleared before painting, so that a paint that fails does not leave the previous
            // paint's line beside the pages.
            leftOut_->clear();
            guarded(this, [&] { leftOut_->setText(paint(*target, options_->choices())); });
          });
  connect(options_, &PrintOptionsPanel::changed, preview_, &QPrintPreviewWidget::updatePreview);

  auto* printerName = new QLabel(previewPrinterText(printer), this);
  printerName->setObjectName(QStringLiteral("imprimanteApercu"));
  printerName->setWordWrap(true);
  // The paint handler above writes into this label, so it has to exist before the dialog is shown
  // and the first pages are asked for.
  leftOut_ = new QLabel(this);
  leftOut_->setObjectName(QStringLiteral("moisNonImprimes"));
  leftOut_->setWordWrap(true);

  // Zoom and pages, above the pages.
  auto* fitPage = toolButton(QStringLiteral("Page &entière"), "pageEntiere",
                             QStringLiteral("Ajuster à la page"), this);
  auto* fitWidth = toolButton(QStringLiteral("La&rgeur"), "pleineLargeur",
                              QStringLiteral("Ajuster à la largeur"), this);
  auto* zoomIn = toolButton(QStringLiteral("+"), "zoomAvant", QStringLiteral("Zoom avant"), this);
  auto* zoomOut =
      toolButton(QStringLiteral("−"), "zoomArriere", QStringLiteral("Zoom arrière"), this);
  previous_ =
      toolButton(QStringLiteral("◀"), "pagePrecedente", QStringLiteral("Page précédente"), this);
  next_ = toolButton(QStringLiteral("▶"), "pageSuivante", QStringLiteral("Page suivante"), this);
  // Shortcuts come after the texts: setText() on a button replaces its shortcut with the text's
  // mnemonic, or clears it when there is none.
  zoomIn->setShortcut(QKeySequence::ZoomIn);
  zoomOut->setShortcut(QKeySequence::ZoomOut);
  previous_->setShortcut(QKeySequence(Qt::Key_PageUp));
  next_->setShortcut(QKeySequence(Qt::Key_PageDown));
  page_ = new QLabel(this);
  page_->setObjectName(QStringLiteral("numeroDePage"));
  connect(fitPage, &QToolButton::clicked, preview_, &QPrintPreviewWidget::fitInView);
  connect(fitWidth, &QToolButton::clicked, preview_, &QPrintPreviewWidget::fitToWidth);
  // The step multiplies the current scale: two clicks give 1.25 × 1.25 = 1.5625, and one zoom out
  // divides one of them away.
  connect(zoomIn, &QToolButton::clicked, preview_, [this] { preview_->zoomIn(kZoomStep); });
  connect(zoomOut, &QToolButton::clicked, preview_, [this] { preview_->zoomOut(kZoomStep); });
  connect(previous_, &QToolButton::clicked, preview_,
          [this] { turnTo(preview_->currentPage() - 1); });
  connect(next_, &QToolButton::clicked, preview_, [this] { turnTo(preview_->currentPage() + 1); });
  connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewDialog::followPreview);
  auto* tools = new QHBoxLayout;
  for (QWidget* widget : {static_cast<QWidget*>(fitPage), static_cast<QWidget*>(fitWidth),
                          static_cast<QWidget*>(zoomOut), static_cast<QWidget*>(zoomIn)}) {
    tools->addWidget(widget);
  }
  tools->addStretch();
  tools->addWidget(previous_);
  tools->addWidget(page_);
  tools->addWidget(next_);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* print =
      buttons->addButton(QStringLiteral("&Imprimer…"), QDialogButtonBox::ActionRole);
  print->setObjectName(QStringLiteral("imprimerDepuisApercu"));
  QPushButton* close = buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("fermerApercu"));
  // kPrint is 2, apart from QDialog's Rejected (0) and Accepted (1), so the caller can tell a wish
  // to print from a plain close.
  connect(print, &QPushButton::clicked, this, [this] { done(kPrint); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* side = new QVBoxLayout;
  side->addWidget(printerName);
  side->addWidget(options_);
  side->addWidget(leftOut_);
  side->addStretch();
  side->addWidget(buttons);
  auto* pages = new QVBoxLayout;
  pages->addLayout(tools);
  pages->addWidget(preview_, 1);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(side);
  layout->addLayout(pages, 1);
  // No page has been painted yet, so this first call shows "Aucune page" and turns both arrows
  // off.
  followPreview();
  resize(1000, 720);
}

// Does no range check of its own: the arrows that call it are disabled at either end.
void PrintPreviewDialog::turnTo(int page) {
  preview_->setCurrentPage(page);
  // The preview says nothing of a page turned in code.
  followPreview();
}

void PrintPreviewDialog::followPreview() {
  const int count = preview_->pageCount();
  // Zero stands for "no page" and switches off both arrows below. On page 12 of 12, 12 > 1 keeps
  // the back arrow on and 12 < 12 turns the forward one off.
  const int current = count > 0 ? preview_->currentPage() : 0;
  page_->setText(count > 0 ? QStringLiteral("Page %1 sur %2").arg(current).arg(count)
                           : QStringLiteral("Aucune page"));
  previous_->setEnabled(current > 1);
  next_->setEnabled(current < count);
}

// Read from the panel at each call, so it still answers after the dialog has ended, as long as the
// object lives.
PrintChoices PrintPreviewDialog::choices() const { return options_->choices(); }

}  // namespace dodurada
