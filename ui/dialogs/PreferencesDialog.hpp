#pragma once
// "Préférences…": the holiday region, week numbers, moon phases and the
// first day of the week, asked through the modal runner.

class QWidget;

namespace dodurada {

struct Preferences;

// Shows the choices of `preferences`; true when the user confirmed, with the
// chosen ones written back into it.
bool askPreferences(QWidget* parent, Preferences& preferences);

}  // namespace dodurada
