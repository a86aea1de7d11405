/*
 * Shows the calendar files of a folder in a table and lets the user add, put away or hide them.
 * Two free functions do the work on disk and return an error text, empty on success; the dialog
 * reports that text, then refills the table from a new call of calls_.folder(). The ticks are not
 * saved here: a change of one gathers the unticked names of the whole table and hands them to
 * calls_.hidden. Filling blocks the table's signals, so it does not set that path off.
 */
#include "ui/dialogs/CalendarsDialog.hpp"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include "store/MonthFile.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"

namespace dodurada {

// A year of 0 means there is none: no first year gives the dash, and 2015 with a last year of 0
// gives "depuis 2015". The dash has to be tested first, or a calendar with both at 0 would read
// "depuis 0".
QString yearsCovered(const IcsCalendar& calendar) {
  if (calendar.firstYear() == 0) return QStringLiteral("—");
  if (calendar.lastYear() == 0) return QStringLiteral("depuis %1").arg(calendar.firstYear());
  if (calendar.lastYear() == calendar.firstYear()) return QString::number(calendar.firstYear());
  return QStringLiteral("%1 – %2").arg(calendar.firstYear()).arg(calendar.lastYear());
}

// Size, readability and content are checked before the folder is made, so a refused file leaves
// nothing behind on disk. The bytes are then written as they were read, not rebuilt from the
// parsed calendar.
QString addCalendarFile(const QString& source, const QString& folder, QString* added) {
  QFile in(source);
  // Asked before opening, so that an oversized file is never loaded into memory. A file of exactly
  // the limit passes; a missing one has size 0, passes too, and is caught by open() below.
  if (in.size() > kMaxCalendarBytes) {
    return QStringLiteral("« %1 » n’est pas ajouté : le fichier dépasse %2 Mo.")
        .arg(QFileInfo(source).fileName())
        .arg(kMaxCalendarBytes / (1024 * 1024));
  }
  if (!in.open(QIODevice::ReadOnly)) {
    return QStringLiteral("« %1 » ne peut pas être lu : %2").arg(source, in.errorString());
  }
  const QByteArray data = in.readAll();
  // Parsed only to find out whether the program can read it: the calendar itself is dropped here,
  // and the refusal goes into the message.
  const IcsCalendar::Read read = IcsCalendar::read(data);
  if (!read.calendar) {
    return QStringLiteral("« %1 » n’est pas ajouté : %2.")
        .arg(QFileInfo(source).fileName(), read.refusal);
  }
  if (!QDir().mkpath(folder)) {
    return QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(folder);
  }
  // Drops only the last suffix: "equipe.nord.ics" gives "equipe.nord". A file named just ".ics"
  // has no base name and becomes "Calendrier".
  const QString base = QFileInfo(source).completeBaseName().isEmpty()
                           ? QStringLiteral("Calendrier")
                           : QFileInfo(source).completeBaseName();
  QString target = QDir(folder).filePath(base + QStringLiteral(".ics"));
  // Counts up to the first free name: with "Travail.ics" and "Travail (2).ics" present, the copy
  // is "Travail (3).ics".
  for (int number = 2; QFileInfo::exists(target); ++number) {
    target = QDir(folder).filePath(QStringLiteral("%1 (%2).ics").arg(base).arg(number));
  }
  QFile out(target);
  // flush() belongs to the test because QFile buffers what it writes: a full disk may show only
  // when the buffer is emptied.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(data) != data.size() ||
      !out.flush()) {
    const QString why = out.errorString();
    out.remove();
    return QStringLiteral("« %1 » ne peut pas être écrit : %2").arg(target, why);
  }
  if (added != nullptr) *added = target;
  return {};
}

// The file is renamed, so its content is neither read nor checked: a calendar the program refuses
// can be put away as well. On failure the reason comes back and the caller keeps its row.
QString removeCalendarFile(const QString& path) {
  const QFileInfo file(path);
  const QString old = file.dir().filePath(QString::fromUtf8(kOldVersionsFolder));
  if (!QDir().mkpath(old))
    return QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(old);
  // Dots part the hours, minutes and seconds because Windows allows no colon in a file name.
  const QString stamp =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
  QString target =
      QDir(old).filePath(QStringLiteral("%1 %2.ics").arg(file.completeBaseName(), stamp));
  // The stamp stops at the second, so a calendar of the same name put away twice within one second
  // needs a number after it.
  for (int number = 2; QFileInfo::exists(target); ++number) {
    target = QDir(old).filePath(
        QStringLiteral("%1 %2 (%3).ics").arg(file.completeBaseName(), stamp).arg(number));
  }
  // QFile::rename() does not replace an existing file; it returns false instead.
  if (!QFile::rename(path, target)) {
    return QStringLiteral("« %1 » ne peut pas être rangé dans « %2 ».").arg(file.fileName(), old);
  }
  return {};
}

// Both callbacks must be set, since they are called without a test, and folder() already runs in
// here through fill().
CalendarsDialog::CalendarsDialog(Calls calls, QWidget* parent)
    : QDialog(parent), calls_(std::move(calls)) {
  setObjectName(QStringLiteral("calendriersDialog"));
  setWindowTitle(QStringLiteral("Calendriers"));
  auto* layout = new QVBoxLayout(this);
  auto* help = new QLabel(
      QStringLiteral("Les fichiers iCalendar (.ics) du dossier « Calendriers », à côté des "
                     "fichiers des mois. Leurs rendez-vous s’affichent sous leur jour, en gris ; "
                     "ils ne sont jamais enregistrés dans les mois."),
      this);
  help->setWordWrap(true);
  layout->addWidget(help);
  table_ = new QTableWidget(0, 3, this);
  table_->setObjectName(QStringLiteral("calendriers"));
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Calendrier"), QStringLiteral("Événements"), QStringLiteral("Années")});
  table_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Stops the typing of new text into cells; the check boxes still answer to clicks.
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setAccessibleName(QStringLiteral("Calendriers du dossier"));
  layout->addWidget(table_);
  auto* row = new QHBoxLayout;
  auto* addButton = new QPushButton(QStringLiteral("&Ajouter…"), this);
  addButton->setObjectName(QStringLiteral("ajouter"));
  auto* removeButton = new QPushButton(QStringLiteral("&Retirer"), this);
  removeButton->setObjectName(QStringLiteral("retirer"));
  row->addWidget(addButton);
  row->addWidget(removeButton);
  row->addStretch();
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fermer"));
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  connect(addButton, &QPushButton::clicked, this, [this] { add(); });
  connect(removeButton, &QPushButton::clicked, this, [this] { remove(); });
  // Only column 0 has check boxes. The set is built anew from all rows, refused files included, so
  // the receiver can replace its old set instead of merging.
  connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
    if (item->column() != 0) return;
    QSet<QString> hidden;
    for (int each = 0; each < table_->rowCount(); ++each) {
      const QTableWidgetItem* name = table_->item(each, 0);
      if (name != nullptr && name->checkState() == Qt::Unchecked)
        hidden << name->data(Qt::UserRole).toString();
    }
    calls_.hidden(hidden);
  });
  fill();
  resize(560, 360);
}

void CalendarsDialog::fill() {
  // Without this, each item put in would call calls_.hidden while the table is half filled, and
  // the hidden names not yet listed would be lost from the set.
  const QSignalBlocker quiet(table_);
  const CalendarFolder& folder = calls_.folder();
  table_->setRowCount(0);
  for (const CalendarFolder::Entry& entry : folder.entries()) {
    const int row = table_->rowCount();
    table_->insertRow(row);
    auto* name = new QTableWidgetItem(entry.name);
    // The two roles serve different readers: the name goes into the hidden set, the path tells
    // remove() which file to move.
    name->setData(Qt::UserRole, entry.name);
    name->setData(Qt::UserRole + 1, entry.path);
    name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    name->setCheckState(folder.hidden().contains(entry.name) ? Qt::Unchecked : Qt::Checked);
    name->setToolTip(QStringLiteral("Cochée : ses rendez-vous s’affichent sur la feuille"));
    table_->setItem(row, 0, name);
    if (entry.calendar) {
      table_->setItem(row, 1, new QTableWidgetItem(QString::number(entry.calendar->eventCount())));
      table_->setItem(row, 2, new QTableWidgetItem(yearsCovered(*entry.calendar)));
    } else {
      auto* refused = new QTableWidgetItem(QStringLiteral("refusé : ") + entry.refusal);
      refused->setToolTip(refused->text());
      table_->setItem(row, 1, refused);
      // The reason takes the places of both the event count and the years, which a refused file
      // does not have.
      table_->setSpan(row, 1, 1, 2);
    }
  }
}

void CalendarsDialog::add() {
  QFileDialog dialog(this, QStringLiteral("Ajouter un calendrier"));
  dialog.setObjectName(QStringLiteral("ajouterCalendrier"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Calendriers iCalendar (*.ics *.ICS)"),
                         QStringLiteral("Tous les fichiers (*)")});
  dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
  if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString problem = addCalendarFile(dialog.selectedFiles().front(), calls_.folder().folder());
  // The table is filled again even after an error, so it shows what the folder holds now.
  if (!problem.isEmpty()) reportError(this, problem);
  fill();
}

void CalendarsDialog::remove() {
  const int row = table_->currentRow();
  // currentRow() is -1 when no row is current, as in an empty table; the button then does nothing.
  if (row < 0 || table_->item(row, 0) == nullptr) return;
  const QString problem =
      removeCalendarFile(table_->item(row, 0)->data(Qt::UserRole + 1).toString());
  if (!problem.isEmpty()) reportError(this, problem);
  fill();
}

}  // namespace dodurada
