/*
 * Lets the user choose which months to print and in what layout, as a panel for the print dialog.
 * The constructor sets the widgets from a PrintChoices and then connects them; choices() builds a
 * new PrintChoices from their present state. The changed() signal carries no values, so a listener
 * calls choices() to get them. The two months are kept in order as they are edited, and options
 * that do not concern the chosen layout are disabled but keep their state.
 */
#include "ui/dialogs/PrintOptionsPanel.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dodurada {
namespace {

// A date outside `first` to `last` is brought to the nearer end, so the month shown can differ
// from the one passed in.
QDateEdit* monthEdit(const char* name, QDate date, QDate first, QDate last, QWidget* parent) {
  auto* edit = new QDateEdit(parent);
  edit->setObjectName(QLatin1String(name));
  // Month names in French whatever the system's language.
  edit->setLocale(QLocale(QLocale::French, QLocale::France));
  edit->setDisplayFormat(QStringLiteral("MMMM yyyy"));
  edit->setDateRange(first, last);
  edit->setDate(date);
  return edit;
}

// The editors show only month and year but still hold a day: the 17th of March becomes the 1st of
// March.
QDate firstOfMonth(QDate date) { return QDate(date.year(), date.month(), 1); }

}  // namespace

PrintOptionsPanel::PrintOptionsPanel(const PrintChoices& choices, QDate first, QDate last,
                                     QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("printOptions"));
  // The print dialog names its tab after the panel's title.
  setWindowTitle(QStringLiteral("Dodurada"));

  thisMonth_ = new QRadioButton(QStringLiteral("&Ce mois-ci"), this);
  thisMonth_->setObjectName(QStringLiteral("ceMoisCi"));
  range_ = new QRadioButton(QStringLiteral("D&u"), this);
  range_->setObjectName(QStringLiteral("plageDeMois"));
  auto* group = new QButtonGroup(this);
  group->addButton(thisMonth_);
  group->addButton(range_);
  from_ = monthEdit("moisDebut", choices.from, first, last, this);
  to_ = monthEdit("moisFin", choices.to, first, last, this);
  auto* until = new QLabel(QStringLiteral("&au"), this);
  until->setBuddy(to_);
  (choices.thisMonth ? thisMonth_ : range_)->setChecked(true);

  fit_ = new QCheckBox(QStringLiteral("A&juster à la page"), this);
  fit_->setObjectName(QStringLiteral("ajusterALaPage"));
  fit_->setChecked(choices.fitToPage);
  layout_ = new QComboBox(this);
  layout_->setObjectName(QStringLiteral("disposition"));
  layout_->addItem(QStringLiteral("Feuille"), static_cast<int>(PrintLayout::Sheet));
  layout_->addItem(QStringLiteral("Grille"), static_cast<int>(PrintLayout::Grid));
  // Found by its value, so the order of the rows may change freely.
  layout_->setCurrentIndex(layout_->findData(static_cast<int>(choices.layout)));
  lines_ = new QCheckBox(QStringLiteral("&Lignes pour écrire"), this);
  lines_->setObjectName(QStringLiteral("lignesPourEcrire"));
  lines_->setChecked(choices.writingLines);

  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(range_);
  rangeRow->addWidget(from_);
  rangeRow->addWidget(until);
  rangeRow->addWidget(to_);
  rangeRow->addStretch();
  auto* months = new QVBoxLayout;
  months->addWidget(thisMonth_);
  months->addLayout(rangeRow);
  auto* form = new QFormLayout(this);
  auto* monthsLabel = new QLabel(QStringLiteral("Mois :"), this);
  form->addRow(monthsLabel, months);
  form->addRow(QString(), fit_);
  auto* layoutLabel = new QLabel(QStringLiteral("&Disposition :"), this);
  layoutLabel->setBuddy(layout_);
  form->addRow(layoutLabel, layout_);
  form->addRow(QString(), lines_);

  // A range is a range: the end follows a start moved past it, and back.
  connect(from_, &QDateEdit::dateChanged, this, [this](QDate date) {
    if (to_->date() < date) to_->setDate(date);
    // Editing a month is taken as choosing the range, even if "Ce mois-ci" was on.
    range_->setChecked(true);
    emit changed();
  });
  // The mirror case: with March to May, an end moved back to January takes the start to January.
  connect(to_, &QDateEdit::dateChanged, this, [this](QDate date) {
    if (from_->date() > date) from_->setDate(date);
    range_->setChecked(true);
    emit changed();
  });
  // One of the two radio buttons is enough: they exclude each other, so this one toggles whenever
  // the choice changes.
  connect(thisMonth_, &QRadioButton::toggled, this, &PrintOptionsPanel::changed);
  connect(fit_, &QCheckBox::toggled, this, &PrintOptionsPanel::changed);
  connect(lines_, &QCheckBox::toggled, this, &PrintOptionsPanel::changed);
  connect(layout_, &QComboBox::currentIndexChanged, this, &PrintOptionsPanel::changed);
  // Fitting concerns the sheet only: the grid always takes one page; lines
  // to write on are the grid's.
  const auto followLayout = [this] {
    const bool sheet = layout_->currentData().toInt() == static_cast<int>(PrintLayout::Sheet);
    fit_->setEnabled(sheet);
    lines_->setEnabled(!sheet);
  };
  // Connected after changed(), so listeners run before the boxes are enabled or disabled;
  // choices() does not look at that state.
  connect(layout_, &QComboBox::currentIndexChanged, this, followLayout);
  // Called once by hand, as the starting layout was selected before the connection existed.
  followLayout();
}

// All members are filled whatever the mode: the months also when `thisMonth` is set, and the state
// of a disabled box too. The caller has to look at `thisMonth` and `layout` to know which of them
// count.
PrintChoices PrintOptionsPanel::choices() const {
  PrintChoices choices;
  choices.thisMonth = thisMonth_->isChecked();
  choices.from = firstOfMonth(from_->date());
  choices.to = firstOfMonth(to_->date());
  choices.fitToPage = fit_->isChecked();
  choices.layout = static_cast<PrintLayout>(layout_->currentData().toInt());
  choices.writingLines = lines_->isChecked();
  return choices;
}

}  // namespace dodurada
