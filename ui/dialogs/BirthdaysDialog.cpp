/*
 * Lets the user edit a list of birthdays as text in a table and gives it back as checked values.
 * The table holds the working state: the constructor and the import both fill it through addRow(),
 * and birthdays() parses it afresh at each call. That one parser serves both the import, which
 * uses it to find what is already listed, and accept(), which uses it to keep the dialog open
 * while a row is wrong. Nothing is saved to disk here.
 */
#include "ui/dialogs/BirthdaysDialog.hpp"

#include <QDate>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

#include "calendar/IcsCalendar.hpp"
#include "ui/ErrorReport.hpp"
#include "ui/ModalRunner.hpp"

namespace dodurada {

namespace {
// The order must match the header labels set in the constructor, and the number of values the
// table's column count.
enum Column { kName, kDay, kMonth, kYear };
}  // namespace

BirthdaysDialog::BirthdaysDialog(const std::vector<Birthday>& birthdays, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("anniversairesDialog"));
  setWindowTitle(QStringLiteral("Anniversaires"));
  auto* layout = new QVBoxLayout(this);
  auto* help = new QLabel(
      QStringLiteral("Chaque anniversaire s’affiche sur la feuille de son jour, avec l’âge quand "
                     "l’année de naissance est connue. La liste est gardée dans le dossier "
                     "« Calendriers » (Anniversaires.ics)."),
      this);
  help->setWordWrap(true);
  layout->addWidget(help);
  table_ = new QTableWidget(0, 4, this);
  table_->setObjectName(QStringLiteral("anniversaires"));
  table_->setHorizontalHeaderLabels({QStringLiteral("Nom"), QStringLiteral("Jour"),
                                     QStringLiteral("Mois"), QStringLiteral("Année (si connue)")});
  table_->horizontalHeader()->setSectionResizeMode(kName, QHeaderView::Stretch);
  table_->setAccessibleName(QStringLiteral("Liste des anniversaires"));
  layout->addWidget(table_);
  for (const Birthday& birthday : birthdays) addRow(birthday);

  auto* row = new QHBoxLayout;
  auto* add = new QPushButton(QStringLiteral("&Ajouter"), this);
  add->setObjectName(QStringLiteral("ajouter"));
  auto* remove = new QPushButton(QStringLiteral("&Supprimer"), this);
  remove->setObjectName(QStringLiteral("supprimer"));
  auto* import = new QPushButton(QStringLiteral("&Importer…"), this);
  import->setObjectName(QStringLiteral("importer"));
  import->setToolTip(
      QStringLiteral("Les anniversaires d’un fichier .ics ou d’un carnet "
                     "d’adresses exporté en vCard (.vcf)"));
  row->addWidget(add);
  row->addWidget(remove);
  row->addWidget(import);
  row->addStretch();
  layout->addLayout(row);
  // The new row goes last, and its name cell is opened for typing at once.
  connect(add, &QPushButton::clicked, this, [this] {
    addRow({});
    table_->setCurrentCell(table_->rowCount() - 1, kName);
    table_->editItem(table_->item(table_->rowCount() - 1, kName));
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    // The current row is -1 when no cell is current, as in an empty table.
    if (table_->currentRow() >= 0) table_->removeRow(table_->currentRow());
  });
  connect(import, &QPushButton::clicked, this, [this] { importFile(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Enregistrer"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
  // QDialog::accept is virtual, so this connection reaches the override below and its check of the
  // rows.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(520, 420);
}

void BirthdaysDialog::addRow(const Birthday& birthday) {
  const int row = table_->rowCount();
  table_->insertRow(row);
  // Zero or less stands for an unknown number and is shown as a blank cell, which birthdays()
  // reads back as no year given.
  const auto number = [](int value) { return value > 0 ? QString::number(value) : QString(); };
  table_->setItem(row, kName, new QTableWidgetItem(birthday.name));
  table_->setItem(row, kDay, new QTableWidgetItem(number(birthday.day)));
  table_->setItem(row, kMonth, new QTableWidgetItem(number(birthday.month)));
  table_->setItem(row, kYear, new QTableWidgetItem(number(birthday.year)));
}

// Returns the valid rows in table order and leaves out the others. `problem` may be null;
// otherwise it must be empty on entry, as a text already there is kept and no new one is reported.
std::vector<Birthday> BirthdaysDialog::birthdays(QString* problem) const {
  std::vector<Birthday> out;
  const auto text = [this](int row, int column) {
    // A cell that holds no item gives a null pointer, read here as blank text.
    const QTableWidgetItem* item = table_->item(row, column);
    return item != nullptr ? item->text().trimmed() : QString();
  };
  for (int row = 0; row < table_->rowCount(); ++row) {
    Birthday birthday;
    birthday.name = text(row, kName).simplified();
    bool dayRead = false;
    bool monthRead = false;
    birthday.day = text(row, kDay).toInt(&dayRead);
    birthday.month = text(row, kMonth).toInt(&monthRead);
    const QString year = text(row, kYear);
    // A row left blank, such as one just added and never filled, is passed over without being
    // reported as a problem.
    if (birthday.name.isEmpty() && text(row, kDay).isEmpty() && text(row, kMonth).isEmpty())
      continue;
    const auto refuse = [&](const QString& why) {
      // Only the first problem is kept, so the user is told of the topmost wrong row. Rows are
      // counted from 1 in the message.
      if (problem != nullptr && problem->isEmpty()) {
        *problem = QStringLiteral("Ligne %1 : %2").arg(row + 1).arg(why);
      }
    };
    if (birthday.name.isEmpty()) {
      refuse(QStringLiteral("il manque le nom."));
      continue;
    }
    // The year is not known yet, so the day is tried in 2000, a leap year: 29/2 passes, while 31/4
    // is refused. Text that is not a number is refused as well.
    if (!dayRead || !monthRead || !QDate(2000, birthday.month, birthday.day).isValid()) {
      refuse(QStringLiteral("« %1/%2 » n’est pas un jour de l’année (jour, puis mois).")
                 .arg(text(row, kDay), text(row, kMonth)));
      continue;
    }
    if (!year.isEmpty()) {
      bool yearRead = false;
      birthday.year = year.toInt(&yearRead);
      // With a real year the whole date is tried again: 29/2 passes with 2004 but is refused with
      // 2001, although the test above let it through.
      if (!yearRead || birthday.year < 1800 || birthday.year > QDate::currentDate().year() ||
          !QDate(birthday.year, birthday.month, birthday.day).isValid()) {
        refuse(QStringLiteral("l’année « %1 » ne va pas avec ce jour (laissez-la vide si "
                              "elle n’est pas connue).")
                   .arg(year));
        continue;
      }
    }
    out.push_back(birthday);
  }
  return out;
}

int BirthdaysDialog::importData(const QByteArray& content) {
  // The content decides the format, not the file's extension: a vCard opening line in all capitals
  // or all small letters selects the vCard reader, and anything else is read as a calendar.
  std::vector<Birthday> found = content.contains("BEGIN:VCARD") || content.contains("begin:vcard")
                                    ? readVCardBirthdays(content)
                                    : readIcsBirthdays(content);
  QString ignored;
  // Compares with the table as it stands, edits not yet saved included. Rows that are still
  // incomplete or wrong are not in this list, and their problem is of no interest here.
  const std::vector<Birthday> have = birthdays(&ignored);
  int added = 0;
  for (const Birthday& birthday : found) {
    if (std::find(have.begin(), have.end(), birthday) != have.end()) continue;
    addRow(birthday);
    ++added;
  }
  // The number of rows added, not of birthdays found: a file with five, two of them already
  // listed, gives 3.
  return added;
}

void BirthdaysDialog::importFile() {
  QFileDialog dialog(this, QStringLiteral("Importer des anniversaires"));
  dialog.setObjectName(QStringLiteral("importerAnniversaires"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters({QStringLiteral("Calendriers et contacts (*.ics *.vcf *.ICS *.VCF)"),
                         QStringLiteral("Tous les fichiers (*)")});
  dialog.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  // Cancelling leaves the table as it was.
  if (runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  QFile file(dialog.selectedFiles().front());
  // The size is tested before the file is opened, so a file over the limit is never read into
  // memory. The message below tests it again to tell this case from a failed opening.
  if (file.size() > kMaxCalendarBytes || !file.open(QIODevice::ReadOnly)) {
    reportError(this, QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2")
                          .arg(file.fileName(), file.size() > kMaxCalendarBytes
                                                    ? QStringLiteral("il est trop grand.")
                                                    : file.errorString()));
    return;
  }
  const int added = importData(file.readAll());
  QMessageBox box(QMessageBox::Information, QStringLiteral("Anniversaires"),
                  added == 0   ? QStringLiteral("Aucun nouvel anniversaire dans ce fichier.")
                  : added == 1 ? QStringLiteral("1 anniversaire ajouté à la liste.")
                               : QStringLiteral("%1 anniversaires ajoutés à la liste.").arg(added),
                  QMessageBox::Ok, this);
  runModal(box);
}

// The parsed list is dropped here, as only the problem matters. On a problem the dialog stays open
// with the rows untouched, so the user can correct them; QDialog::accept() is reached only when
// every row is either valid or blank.
void BirthdaysDialog::accept() {
  QString problem;
  birthdays(&problem);
  if (!problem.isEmpty()) {
    reportError(this, problem);
    return;
  }
  QDialog::accept();
}

}  // namespace dodurada
