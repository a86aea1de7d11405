// The "Mois" menu: each item runs the very handler of the button that does
// the same, so the menu and the button ask the same questions.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "ui/ErrorReport.hpp"
#include "ui/window/Talmana.hpp"

namespace dodurada {

void Talmana::buildMonthMenu() {
  QMenu* menu = menuBar()->addMenu(QStringLiteral("&Mois"));
  menu->setObjectName(QStringLiteral("Mois"));
  struct Item {
    const char* name;
    QString text;
    QKeySequence keys;
    void (Talmana::*handler)();
  };
  const Item items[] = {
      {"LireLeMois", QStringLiteral("&Lire le mois courant"), QKeySequence(Qt::CTRL | Qt::Key_O),
       &Talmana::lirelemoisClick},
      {"EnregistrerLeMois", QStringLiteral("&Enregistrer le mois courant"),
       QKeySequence(Qt::CTRL | Qt::Key_S), &Talmana::lenregistrerClick},
      {"RechercherDansLesNotes", QStringLiteral("&Rechercher dans les notes…"),
       QKeySequence(Qt::CTRL | Qt::Key_F), &Talmana::rechercherClick},
      {"VersionsPrecedentes", QStringLiteral("&Versions précédentes…"), QKeySequence(),
       &Talmana::versionsprecedentesClick},
      {"ExporterEnPdf", QStringLiteral("E&xporter en PDF…"), QKeySequence(Qt::CTRL | Qt::Key_E),
       &Talmana::exporterpdfClick},
      {"ExporterEnIcalendar", QStringLiteral("Exporter en i&Calendar…"), QKeySequence(),
       &Talmana::exporterIcalendarClick},
      {"ApercuAvantImpression", QStringLiteral("&Aperçu avant impression…"), QKeySequence(),
       &Talmana::apercuClick},
      {"ImprimerAvecDialogue", QStringLiteral("&Imprimer…"), QKeySequence(Qt::CTRL | Qt::Key_P),
       &Talmana::imprimerClick},
      // The button's direct print on the current printer.
      {"Imprimer", QStringLiteral("Imprimer"), QKeySequence(), &Talmana::pourimprimerClick},
      {"MoisSuivant", QStringLiteral("Mois &suivant"), QKeySequence(Qt::CTRL | Qt::Key_PageDown),
       &Talmana::moissuivantClick},
      {"MoisPrecedent", QStringLiteral("Mois &précédent"), QKeySequence(Qt::CTRL | Qt::Key_PageUp),
       &Talmana::moisprecedentClick},
      {"Anniversaires", QStringLiteral("A&nniversaires…"), QKeySequence(),
       &Talmana::anniversairesClick},
      {"Calendriers", QStringLiteral("Calen&driers…"), QKeySequence(), &Talmana::calendriersClick},
      {"Preferences", QStringLiteral("Pré&férences…"), QKeySequence(), &Talmana::preferencesClick},
  };
  for (const Item& item : items) {
    QAction* action = menu->addAction(item.text);
    action->setObjectName(QLatin1String(item.name));
    action->setShortcut(item.keys);
    // Guarded as the buttons' handlers are: an error ends in the error report.
    connect(action, &QAction::triggered, this, [this, handler = item.handler] {
      guarded(this, [this, handler] { (this->*handler)(); });
    });
    // The keys work while the menu is closed, wherever the focus is in the
    // window.
    addAction(action);
  }
  menu->addSeparator();
  menu->addAction(Quitter1);
}

}  // namespace dodurada
