#pragma once
// The program's own accessible interfaces, where Qt's would mislead a screen
// reader: a control that is never shown stays out of the tree, the month
// grid's blank cells are not days, and the About box is a dialog.

class QWidget;

namespace dodurada {

// Installs the interfaces once for the whole application; later calls do
// nothing.
void installAccessibleFactory();

// Keeps `control` out of the tree its parent shows to assistive technology.
// For controls that only carry a routine and are never shown.
void keepFromAssistiveTechnology(QWidget& control);

}  // namespace dodurada
