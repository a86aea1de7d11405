#pragma once
// The window's fonts, sized in pixels, and the installed faces that stand in
// for the ones the machine lacks.

#include <QFont>
#include <QString>

namespace dodurada {

inline const QString kWindowFamily = QStringLiteral("MS Sans Serif");
inline const QString kQuitFamily = QStringLiteral("Neon Lights");

// Maps the missing families to close installed faces. Safe to call again.
void installFontSubstitutes();

QFont pixelFont(const QString& family, int pixels, bool bold = false, bool underline = false);
inline QFont windowFont(int pixels, bool bold = false) {
  return pixelFont(kWindowFamily, pixels, bold);
}

// Size in points of a font that may have been given in pixels, at the 96
// dots per inch the layout is drawn for (13 px -> 10 pt).
int pointSizeOf(const QFont& font);
// "family size": how the window names a font ("MS Sans Serif 10").
QString fontCaption(const QFont& font);
// The installed face that draws `font`, in points, with its styles: what a
// font chooser can list for a family the machine only has a stand-in for.
QFont drawnFace(const QFont& font);

}  // namespace dodurada
