#include "ui/Fonts.hpp"

#include <QFontInfo>
#include <QStringList>
#include <cmath>

namespace dodurada {

void installFontSubstitutes() {
  // Liberation Sans has the narrow metrics of the old sans face, so the
  // labels keep their widths; DejaVu is the safety net found everywhere.
  QFont::insertSubstitutions(kWindowFamily,
                             {QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                              QStringLiteral("DejaVu Sans")});
  // A display face for the "Quitter" button: geometric, light on the eye.
  QFont::insertSubstitutions(kQuitFamily,
                             {QStringLiteral("URW Gothic"), QStringLiteral("DejaVu Sans Condensed"),
                              QStringLiteral("DejaVu Sans")});
}

QFont pixelFont(const QString& family, int pixels, bool bold, bool underline) {
  QFont font(family);
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setUnderline(underline);
  return font;
}

int pointSizeOf(const QFont& font) {
  if (font.pointSizeF() > 0) return static_cast<int>(std::lround(font.pointSizeF()));
  constexpr double kPointsPerPixel = 72.0 / 96.0;
  return static_cast<int>(std::lround(font.pixelSize() * kPointsPerPixel));
}

QString fontCaption(const QFont& font) {
  return font.family() + QLatin1Char(' ') + QString::number(pointSizeOf(font));
}

QFont drawnFace(const QFont& font) {
  QFont face(QFontInfo(font).family());
  face.setPointSize(pointSizeOf(font));
  face.setWeight(font.weight());
  face.setItalic(font.italic());
  face.setUnderline(font.underline());
  face.setStrikeOut(font.strikeOut());
  return face;
}

}  // namespace dodurada
