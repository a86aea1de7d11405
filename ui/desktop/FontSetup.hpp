#pragma once
// What decides how wide and tall a text is drawn, as one text to compare:
// the font configuration and the installed fonts as fontconfig itself sees
// them (its configuration files and its font folders, each with its change
// time, the test fontconfig uses for its own cache), the screen's scale and
// dots per inch, the display platform and desktop, Qt, fontconfig and the
// program itself. Sizes measured once stay right while it is unchanged.
// Cheap: a stat call per file and folder, no font matched or loaded.

#include <QByteArray>

class QScreen;

namespace dodurada {

// `screen` null: the primary screen's.
QByteArray fontSetupKey(const QScreen* screen = nullptr);

}  // namespace dodurada
