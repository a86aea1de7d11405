#pragma once
// The question asked before a save would replace a month file holding notes
// the sheet does not show: saved earlier, by another copy of the program or
// by another program.

class QWidget;

namespace dodurada {

// The box's object name, by which tests know it.
inline constexpr char kUnseenNotesQuestion[] = "unseenNotes";

// Asks through the modal seam about the month file of `month` (1 … 12) of
// `year`. True: replace it. Annuler, Escape and the box's close button keep it.
bool mayReplaceUnseenNotes(QWidget* parent, int month, int year);

}  // namespace dodurada
