#pragma once
// Dodurada's own print choices, shown in the system's print dialog, in the
// preview and before a PDF export: which months ("Ce mois-ci", or from one
// month to another), "Ajuster à la page", the "Disposition" and, for the
// grid, "Lignes pour écrire".

#include <QDate>
#include <QWidget>

#include "ui/printing/PrintChoices.hpp"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QRadioButton;

namespace dodurada {

class PrintOptionsPanel : public QWidget {
  Q_OBJECT

 public:
  // `first` and `last` bound the months a range may take.
  PrintOptionsPanel(const PrintChoices& choices, QDate first, QDate last,
                    QWidget* parent = nullptr);

  PrintChoices choices() const;

 signals:
  void changed();

 private:
  QRadioButton* thisMonth_ = nullptr;
  QRadioButton* range_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* to_ = nullptr;
  QCheckBox* fit_ = nullptr;
  QComboBox* layout_ = nullptr;
  QCheckBox* lines_ = nullptr;
};

}  // namespace dodurada
