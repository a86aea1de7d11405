#pragma once
// "Préférences…": the holiday region, a box for each of the day lines'
// extras (from their table) and the first day of the week; and the Swiss
// user's canton, asked once at the first start. Both through the modal
// runner.

class QWidget;

namespace dodurada {

struct Preferences;

// Shows the choices of `preferences`; true when the user confirmed, with the
// chosen ones written back into it.
bool askPreferences(QWidget* parent, Preferences& preferences);

// Asks which of the Swiss regions (the federal days or a canton's) the sheet
// names; Annuler keeps `preferences.region`.
void askSwissRegion(QWidget* parent, Preferences& preferences);

}  // namespace dodurada
