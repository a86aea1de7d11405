#pragma once
// Every modal dialog and message box of the program is run through here, so
// tests can answer them in code instead of waiting for a person, and every
// message box is made wide enough for its title first.

#include <functional>

class QDialog;

namespace dodurada {

// Runs the dialog modally and returns its result (QDialog::Accepted, a
// QMessageBox::StandardButton, …). The default calls dialog.exec().
using ModalRunner = std::function<int(QDialog&)>;

int runModal(QDialog& dialog);
// How many dialogs run through runModal are open now.
int openModals();
// Replaces the runner; returns the previous one so a test can put it back.
ModalRunner setModalRunner(ModalRunner runner);

}  // namespace dodurada
