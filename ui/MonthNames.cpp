/*
 * Builds the month phrases in layers: the table's name, then that name in lower case with its
 * year, then "de" or "d'" before it.
 */
#include "ui/MonthNames.hpp"

#include <string_view>

#include "core/french_names.hpp"

namespace dodurada {

QString frenchMonth(int month) {
  const std::string_view name = frenchMonthName(static_cast<unsigned>(month));
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString monthInSentence(int month, int year) {
  return frenchMonth(month).toLower() + QLatin1Char(' ') + QString::number(year);
}

QString ofMonth(int month, int year) {
  const QString named = monthInSentence(month, year);
  // Avril, août and octobre start with a vowel.
  static const QString kVowels = QStringLiteral("aeiouyéèêâàôûî");
  // The vowel list is in small letters only, which suffices because monthInSentence has lowered
  // the name.
  return (kVowels.contains(named.front()) ? QStringLiteral("d'") : QStringLiteral("de ")) + named;
}

}  // namespace dodurada
