// What a screen reader says of the main window's controls: a French name for
// each, and a description where its picture or caption does not say what it
// does. The helper buttons that are never shown stay out of its reach.

#include <QCalendarWidget>
#include <QDateEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include "ui/MonthNames.hpp"
#include "ui/window/Talmana.hpp"
#include "ui/widgets/AccessibleFactory.hpp"

namespace dodurada {

void Talmana::describeControls() {
  installAccessibleFactory();

  struct Description {
    QWidget* control;
    const char* name;  // empty: the caption or picture name stays
    const char* description;
  };
  const Description descriptions[] = {
      {lquitter, "", "Ferme le programme sans enregistrer la feuille"},
      {ScrollBar1, "Année", "Choisit l'année de la feuille"},
      {ScrollBar2, "Mois", "Choisit le mois de la feuille"},
      {RichEdit1, "", "Feuille du mois, où l'on peut taper ses notes"},
      {DateTimePicker1, "Date", "Choisit le jour, le mois et l'année affichés"},
      {Calendar1, "Calendrier du mois", "Les jours du mois affiché"},
      {pourimprimer, "", "Imprime la feuille du mois"},
      {boutoncouleur, "", "Choisit la couleur des lignes de la feuille, hors dimanches"},
      {latailleimpress, "", "Choisit la police et la taille des caractères de la feuille"},
  };
  for (const Description& entry : descriptions) {
    if (*entry.name != '\0') entry.control->setAccessibleName(QString::fromUtf8(entry.name));
    entry.control->setAccessibleDescription(QString::fromUtf8(entry.description));
  }
  // The grid's table of days takes the focus: the reader names it as the grid.
  if (auto* days = Calendar1->findChild<QTableView*>()) {
    days->setAccessibleName(Calendar1->accessibleName());
    days->setAccessibleDescription(Calendar1->accessibleDescription());
  }

  keepFromAssistiveTechnology(*misenform);
  keepFromAssistiveTechnology(*fetes);
}

void Talmana::nameSheet() {
  // "Feuille de juin 2024": the month as a sentence writes it.
  RichEdit1->setAccessibleName(
      QStringLiteral("Feuille %1").arg(ofMonth(sheetMonth_.month(), sheetMonth_.year())));
}

}  // namespace dodurada
