#pragma once
// "Anniversaires…": the list of birthdays, a row a person (name, day, month,
// year if known), kept as Calendriers/Anniversaires.ics. Rows are added by
// hand or imported from another program's .ics or a vCard (.vcf) export.

#include <QDialog>
#include <vector>

#include "calendar/Birthdays.hpp"

class QTableWidget;

namespace dodurada {

class BirthdaysDialog : public QDialog {
 public:
  explicit BirthdaysDialog(const std::vector<Birthday>& birthdays, QWidget* parent = nullptr);

  // The rows as the user left them; the first row that is not a birthday
  // makes `problem` say why, in French.
  std::vector<Birthday> birthdays(QString* problem) const;
  // Adds the birthdays of an .ics or .vcf file's data; how many were added.
  int importData(const QByteArray& content);

  void accept() override;

 private:
  void addRow(const Birthday& birthday);
  void importFile();

  QTableWidget* table_ = nullptr;
};

}  // namespace dodurada
