#pragma once
// The question asked before a save would replace a month file holding notes
// the sheet does not show: saved earlier, by another copy of the program or
// by another program.

#include <QDateTime>

class QWidget;

namespace dodurada {

// The box's object name, by which tests know it.
inline constexpr char kUnseenNotesQuestion[] = "unseenNotes";

enum class UnseenNotesAnswer {
  Join,     // Réunir: save the file's notes and the sheet's together
  Replace,  // Remplacer: the sheet replaces the file
  Keep,     // Annuler: nothing is written
};

// Asks through the modal seam about the month file of `month` (1 … 12) of
// `year`, last changed on the disk at `changed` (said when valid). Réunir is
// the default; Annuler, Escape and the box's close button keep the file.
UnseenNotesAnswer askAboutUnseenNotes(QWidget* parent, int month, int year,
                                      const QDateTime& changed = {});

}  // namespace dodurada
