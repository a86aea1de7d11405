#pragma once
// At start, the question about notes a copy of the program left unsaved when
// it stopped: take them back now, later, or never.

#include <QDateTime>

class QWidget;

namespace dodurada {

// The box's object name, by which tests know it.
inline constexpr char kRecoveryQuestion[] = "recoveredNotes";

enum class RecoveryAnswer { Recover, Later, Delete };

// Asks through the modal seam about the notes of `month` (1 … 12) of `year`
// left by a copy that stopped at `stopped`. Escape and the close button are
// Plus tard: the notes wait for the next start.
RecoveryAnswer askAboutRecoveredNotes(QWidget* parent, int month, int year,
                                      const QDateTime& stopped);

}  // namespace dodurada
