/*
 * Both functions pass an instant to Qt as whole seconds since the epoch and return the offset in
 * force at that moment, positive east of UTC.
 */
#include "ui/TimeZones.hpp"

#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <map>
#include <string>

namespace dodurada {

std::chrono::seconds systemOffset(std::chrono::sys_seconds instant) {
  const QDateTime moment = QDateTime::fromSecsSinceEpoch(instant.time_since_epoch().count(),
                                                         QTimeZone::systemTimeZone());
  return std::chrono::seconds{moment.offsetFromUtc()};
}

std::chrono::seconds zoneOffset(std::string_view zone, std::chrono::sys_seconds instant) {
  // The regions' few zones, each looked up once in the database.
  thread_local std::map<std::string, QTimeZone, std::less<>> zones;
  auto found = zones.find(zone);
  if (found == zones.end()) {
    // The view need not end in a null, so the id is built from its pointer and length.
    const QByteArray id(zone.data(), static_cast<qsizetype>(zone.size()));
    found = zones.emplace(std::string{zone}, QTimeZone(id)).first;
  }
  // An unknown zone stays in the map as an invalid entry: it gives zero, just as UTC does, without
  // a second lookup.
  if (!found->second.isValid()) return {};
  const QDateTime moment =
      QDateTime::fromSecsSinceEpoch(instant.time_since_epoch().count(), Qt::UTC);
  return std::chrono::seconds{found->second.offsetFromUtc(moment)};
}

}  // namespace dodurada
