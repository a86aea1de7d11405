/*
 * Keeps the user's choices in an INI file. Reading starts from the locale's defaults and the
 * caller's font, then lets stored values replace them, mostly after a check of their own, so a bad
 * entry leaves its default standing. Reading, writing and chooseDayLines walk the same dayExtras()
 * table, whose entries give both the key and the form's field.
 */
#include "ui/Preferences.hpp"

#include <QFileInfo>
#include <QSettings>
#include <array>

#include "core/day_extras.hpp"

#include "calendar/SchoolHolidays.hpp"
#include "core/holidays.hpp"

namespace dodurada {

namespace {

// The reader and the writer share these keys: once one is renamed, values stored under the old
// name are no longer found. The extras' keys lie at the same level, so they must differ from
// these.
const QString kRegion = QStringLiteral("region");
const QString kFirstDayOfWeek = QStringLiteral("firstDayOfWeek");
const QString kColour = QStringLiteral("colour");
const QString kFont = QStringLiteral("font");
const QString kGeometry = QStringLiteral("geometry");
const QString kHiddenCalendars = QStringLiteral("hiddenCalendars");
const QString kSchoolZone = QStringLiteral("schoolZone");

const QString kMondayText = QStringLiteral("lundi");
const QString kSundayText = QStringLiteral("dimanche");

// "true" or "false" as QSettings writes them; anything else keeps `fallback`.
bool flag(const QSettings& settings, const QString& key, bool fallback) {
  // A missing key reads as empty text and so ends at the fallback, as do "1" and "True".
  const QString text = settings.value(key).toString();
  if (text == QLatin1String("true")) return true;
  if (text == QLatin1String("false")) return false;
  return fallback;
}

QString keyOf(const DayExtra& extra) {
  return QString::fromUtf8(extra.key.data(), static_cast<qsizetype>(extra.key.size()));
}

// The region a first start takes in each territory; France elsewhere.
struct TerritoryRegion {
  QLocale::Territory territory;
  const char* region;
  Qt::DayOfWeek firstDay;
};
constexpr std::array<TerritoryRegion, 6> kTerritories = {{
    {QLocale::France, "fr", Qt::Sunday},
    {QLocale::Belgium, "be", Qt::Monday},
    {QLocale::Luxembourg, "lu", Qt::Monday},
    {QLocale::Monaco, "mc", Qt::Monday},
    {QLocale::Switzerland, "ch", Qt::Monday},
    {QLocale::Canada, "ca-qc", Qt::Sunday},
}};

}  // namespace

Preferences firstPreferences(const QLocale& locale) {
  Preferences preferences;
  // A territory outside the table matches nothing and keeps the struct's own defaults, "fr" and
  // Sunday.
  for (const TerritoryRegion& each : kTerritories) {
    if (each.territory != locale.territory()) continue;
    preferences.region = QString::fromLatin1(each.region);
    preferences.firstDayOfWeek = each.firstDay;
  }
  return preferences;
}

void chooseDayLines(const Preferences& preferences, SheetForm& form) {
  for (const DayExtra& extra : dayExtras()) {
    // `chosen` is a pointer to a member, so one entry picks the same field in both forms.
    form.*extra.chosen = preferences.dayLines.*extra.chosen;
  }
}

Preferences readPreferences(const QString& file, const QFont& defaultFont, const QLocale& locale) {
  Preferences preferences = firstPreferences(locale);
  preferences.font = defaultFont;
  if (file.isEmpty() || !QFileInfo::exists(file)) return preferences;
  const QSettings settings(file, QSettings::IniFormat);
  if (settings.status() != QSettings::NoError) return preferences;

  const QString region = settings.value(kRegion).toString();
  if (holidayRegionOf(region.toStdString()) != nullptr) preferences.region = region;
  for (const DayExtra& extra : dayExtras()) {
    bool& chosen = preferences.dayLines.*extra.chosen;
    chosen = flag(settings, keyOf(extra), chosen);
  }
  const QString firstDay = settings.value(kFirstDayOfWeek).toString();
  if (firstDay == kMondayText) preferences.firstDayOfWeek = Qt::Monday;
  const QString colour = settings.value(kColour).toString();
  // isValidColorName also takes names such as "red" and other hex lengths; the size and "#" tests
  // narrow it to "#rrggbb", the form writePreferences stores.
  if (colour.size() == 7 && colour.startsWith(QLatin1Char('#')) &&
      QColor::isValidColorName(colour)) {
    preferences.colour = QColor::fromString(colour);
  }
  QFont font;
  const QString fontText = settings.value(kFont).toString();
  // pointSizeF() is -1 for a font sized in pixels, so such an entry is refused too.
  if (!fontText.isEmpty() && font.fromString(fontText) && !font.family().isEmpty() &&
      font.pointSizeF() > 0 && font.pointSizeF() <= 400) {
    preferences.font = font;
    // writePreferences stores the font only under this flag, so a default font is not written as
    // if chosen.
    preferences.fontSet = true;
  }
  const QVariant geometry = settings.value(kGeometry);
  // An entry edited into plain text comes back as a string, not a byte array, and is passed over.
  if (geometry.typeId() == QMetaType::QByteArray) preferences.geometry = geometry.toByteArray();
  // QSettings reads a list of one name back as a plain string; toStringList makes it a list again,
  // and a missing key an empty one.
  preferences.hiddenCalendars = settings.value(kHiddenCalendars).toStringList();
  const QString zone = settings.value(kSchoolZone).toString();
  if (schoolZone(zone) != nullptr) preferences.schoolZone = zone;
  return preferences;
}

bool writePreferences(const QString& file, const Preferences& preferences) {
  if (file.isEmpty()) return false;
  QSettings settings(file, QSettings::IniFormat);
  settings.setValue(kRegion, preferences.region);
  for (const DayExtra& extra : dayExtras()) {
    settings.setValue(keyOf(extra), preferences.dayLines.*extra.chosen);
  }
  settings.setValue(kFirstDayOfWeek,
                    preferences.firstDayOfWeek == Qt::Monday ? kMondayText : kSundayText);
  settings.setValue(kColour, preferences.colour.name(QColor::HexRgb));
  if (preferences.fontSet) settings.setValue(kFont, preferences.font.toString());
  if (!preferences.geometry.isEmpty()) settings.setValue(kGeometry, preferences.geometry);
  settings.setValue(kSchoolZone, preferences.schoolZone);
  if (!preferences.hiddenCalendars.isEmpty()) {
    settings.setValue(kHiddenCalendars, preferences.hiddenCalendars);
  } else {
    // Without the removal, a list stored earlier would stay in the file and hide its calendars
    // again at the next reading.
    settings.remove(kHiddenCalendars);
  }
  // setValue changes only what QSettings holds in memory; sync writes it out now, so that the
  // status returned covers the writing.
  settings.sync();
  return settings.status() == QSettings::NoError;
}

}  // namespace dodurada
