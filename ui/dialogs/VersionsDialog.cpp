/*
 * Lists the kept versions of a month file and loads the selected one into a read-only preview.
 * Selecting a row drives everything: the file is read from the disk at that moment, and whether
 * the load worked decides whether the restore button is enabled. Restoring passes the version's
 * path to the caller's function, and the dialog closes only if that returns true. A list row is
 * also the index into the vector of versions, so both must keep the same order.
 */
#include "ui/dialogs/VersionsDialog.hpp"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <utility>

#include "store/MonthFile.hpp"
#include "ui/MonthNames.hpp"

namespace dodurada {

// Steps are of 1024, with one decimal from Ko up: 12800 bytes give 12800 / 1024 = 12.5, and
// 1572864 give 1536 Ko, then 1.5 Mo.
QString fileSizeText(qint64 bytes, const QLocale& locale) {
  constexpr qint64 kKilo = 1024;
  // French takes the singular for 0 as well as for 1.
  if (bytes < 2) return QStringLiteral("%1 octet").arg(bytes);
  if (bytes < kKilo) return QStringLiteral("%1 octets").arg(bytes);
  const double kilos = double(bytes) / kKilo;
  if (kilos < kKilo) return QStringLiteral("%1 Ko").arg(locale.toString(kilos, 'f', 1));
  return QStringLiteral("%1 Mo").arg(locale.toString(kilos / kKilo, 'f', 1));
}

// The values for each pattern go in with a single arg() call, so a percent sign and digit in a
// copy's file name are not taken for a placeholder.
QString versionLabel(const KeptVersion& version, const QLocale& locale) {
  const QString label = QStringLiteral("%1 (%2)").arg(
      locale.toString(version.lastChange.toLocalTime(),
                      QStringLiteral("dddd d MMMM yyyy 'à' HH:mm:ss")),
      fileSizeText(version.size, locale));
  // A conflict copy kept there: its own name says whose it was.
  return version.copyName.isEmpty() ? label
                                    : QStringLiteral("« %1 », %2").arg(version.copyName, label);
}

// `restore` must hold a function, since calling an empty std::function throws. The versions are
// shown in the order given; nothing here sorts them.
VersionsDialog::VersionsDialog(std::vector<KeptVersion> versions, const QString& ofMonth,
                               const QLocale& locale, const QFont& sheetFont, Restore restore,
                               QWidget* parent)
    : QDialog(parent), versions_(std::move(versions)), restore_(std::move(restore)) {
  setObjectName(QLatin1String(kVersionsDialog));
  setWindowTitle(QStringLiteral("Versions précédentes %1").arg(ofMonth));
  setLocale(locale);

  auto* listCaption = new QLabel(QStringLiteral("&Versions gardées, la plus récente d'abord :"));
  list_ = new QListWidget;
  list_->setObjectName(QLatin1String(kVersionsList));
  list_->setAccessibleName(QStringLiteral("Versions gardées %1").arg(ofMonth));
  listCaption->setBuddy(list_);
  // Row n is versions_[n]: sorting or filtering the list alone would preview and restore the wrong
  // file.
  for (const KeptVersion& version : versions_) list_->addItem(versionLabel(version, locale));
  // Every date whole, with room for a scroll bar once the versions overflow.
  constexpr int kScrollBarRoom = 24;
  // Measured only once the items are in, because the column's width hint comes from them. A hint
  // of 300 with a frame of 1 gives 300 + 2 + 24 = 326.
  list_->setMinimumWidth(list_->sizeHintForColumn(0) + 2 * list_->frameWidth() + kScrollBarRoom);

  auto* previewCaption = new QLabel(QStringLiteral("&Aperçu :"));
  preview_ = new QTextEdit;
  preview_->setObjectName(QLatin1String(kVersionPreview));
  preview_->setAccessibleName(QStringLiteral("Aperçu de la version choisie"));
  preview_->setReadOnly(true);
  // Read-only, yet the keys move through it and select, for a screen reader.
  preview_->setTextInteractionFlags(Qt::TextBrowserInteraction);
  preview_->setTabChangesFocus(true);
  // The document is refilled for each version looked at; an undo history of that would serve
  // nothing in a read-only view.
  preview_->document()->setUndoRedoEnabled(false);
  preview_->setFont(sheetFont);
  preview_->document()->setDefaultFont(sheetFont);
  preview_->setMinimumSize(420, 480);
  previewCaption->setBuddy(preview_);

  auto* buttons = new QDialogButtonBox;
  restoreButton_ = buttons->addButton(QStringLiteral("&Restaurer"), QDialogButtonBox::AcceptRole);
  restoreButton_->setObjectName(QLatin1String(kRestoreVersion));
  QPushButton* close = buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
  close->setObjectName(QLatin1String(kCloseVersions));
  // Enter restores, wherever the focus is; Escape closes.
  restoreButton_->setDefault(true);
  // A focused auto-default button takes Enter for itself, so without this Enter on Fermer would
  // close instead of restoring.
  close->setAutoDefault(false);
  connect(restoreButton_, &QPushButton::clicked, this, &VersionsDialog::restoreChosen);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* left = new QVBoxLayout;
  left->addWidget(listCaption);
  left->addWidget(list_);
  auto* right = new QVBoxLayout;
  right->addWidget(previewCaption);
  right->addWidget(preview_);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left);
  columns->addLayout(right, 1);
  // The widgets made above without a parent become the dialog's children, and are deleted with it,
  // when their layouts are added to this one.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);

  // Connected before the first row is selected, so that selecting it fills the preview.
  connect(list_, &QListWidget::currentRowChanged, this, &VersionsDialog::showVersion);
  list_->setCurrentRow(0);
  list_->setFocus();
}

// Qt passes -1 when no row is current; the preview is then emptied and there is nothing to
// restore.
void VersionsDialog::showVersion(int row) {
  if (row < 0 || row >= static_cast<int>(versions_.size())) {
    preview_->clear();
    restoreButton_->setEnabled(false);
    return;
  }
  const KeptVersion& version = versions_[static_cast<std::size_t>(row)];
  // Reads straight into the preview's own document, so the user sees what the load really makes of
  // the file.
  const MonthFileLoad load = loadMonthFile(version.path, *preview_->document());
  // A version the load would refuse cannot be restored: the preview says why.
  restoreButton_->setEnabled(bool(load));
  if (!load) {
    preview_->setPlainText(load.outcome == MonthFileLoad::Outcome::NoFile
                               ? QStringLiteral("Cette version n'existe plus.")
                               : load.message);
  }
  // Each version is shown from its top, wherever the cursor stood in the one before.
  preview_->moveCursor(QTextCursor::Start);
  preview_->setAccessibleDescription(list_->item(row)->text());
}

void VersionsDialog::restoreChosen() {
  const int row = list_->currentRow();
  // The button's state records whether the last load worked, so a version that could not be read
  // is stopped here too. In an empty list the current row is -1 and nothing happens.
  if (row < 0 || row >= static_cast<int>(versions_.size()) || !restoreButton_->isEnabled()) return;
  // On false the dialog stays open, and another version can be chosen.
  if (restore_(versions_[static_cast<std::size_t>(row)].path)) accept();
}

}  // namespace dodurada
