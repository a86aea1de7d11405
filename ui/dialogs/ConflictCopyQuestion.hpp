#pragma once
// The question asked when a file-sync tool left a conflict copy of the shown
// month's file, holding notes the file lacks.

#include <QString>

class QWidget;

namespace dodurada {

// The box's object name, by which tests know it.
inline constexpr char kConflictCopyQuestion[] = "conflictCopy";

enum class ConflictCopyAnswer {
  Join,   // Réunir: its notes join the sheet's
  Later,  // Plus tard: asked again when the month is shown next
  Ignore  // Ignorer cette copie: kept with the old versions, unjoined
};

// Asks through the modal seam about the copy named `copyName` of the month
// file of `month` (1 … 12) of `year`. Réunir is the default; Escape and the
// box's close button are Plus tard; Ignorer cette copie puts it away unread.
ConflictCopyAnswer askAboutConflictCopy(QWidget* parent, int month, int year,
                                        const QString& copyName);

}  // namespace dodurada
