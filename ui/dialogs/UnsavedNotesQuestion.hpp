#pragma once
// The question asked before a sheet holding notes not yet saved is replaced
// or the program ends: save them, let them go, or go back to them.

class QWidget;

namespace dodurada {

// The box's object name, by which tests know it.
inline constexpr char kUnsavedNotesQuestion[] = "unsavedNotes";

enum class UnsavedNotesAnswer {
  Save,
  Discard,
  Cancel,
  Join,  // Réunir: the notes join the month file's, read now
};

// Asks through the modal seam about the notes of the sheet of `month`
// (1 … 12) of `year`; `offerJoin` adds Réunir, when the sheet is to be
// replaced by its month file. A box closed without a choice is a Cancel.
UnsavedNotesAnswer askAboutUnsavedNotes(QWidget* parent, int month, int year,
                                        bool offerJoin = false);

}  // namespace dodurada
