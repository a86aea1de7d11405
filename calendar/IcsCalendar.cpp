/*
 * Reads iCalendar data with libical and expands its events into the lines of each local day.
 * read() first scans the raw bytes against the limits, then parses them and reduces each usable
 * VEVENT to an Event with its zone, length, rule and exclusions. Overrides are gathered apart by
 * UID, since they may come before or after the event they change. eventsBetween() runs the events
 * through a fresh Expansion, which steps through the rules, drops what was taken away and sorts
 * the rest. Events hold pointers into the parsed tree, so Data keeps both together.
 */
#include "calendar/IcsCalendar.hpp"

#include <libical/ical.h>

#include <QDateTime>
#include <QHash>
#include <QTimeZone>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "calendar/Birthdays.hpp"
#include "calendar/LibicalParts.hpp"

namespace dodurada {

namespace {

// Where a wall time is: floating times are the machine's local time.
struct Zone {
  // Named times are computed with Qt's zone data, File times by libical from the calendar's own
  // VTIMEZONE.
  enum class Kind { Floating, Utc, Named, File };
  Kind kind = Kind::Floating;
  QTimeZone named;
  // Borrowed from the parsed calendar and set only for Kind::File; it must not outlive Data::root.
  icaltimezone* file = nullptr;
};

QDate dateOf(const icaltimetype& time) { return QDate(time.year, time.month, time.day); }

// Turns a wall time into an absolute moment, so that times written in different zones can be
// compared. With 14:30 in a zone two hours ahead of UTC, the moment is 12:30 UTC.
QDateTime instantOf(const icaltimetype& time, const Zone& zone) {
  const QDate date = dateOf(time);
  const QTime clock(time.hour, time.minute, time.second);
  switch (zone.kind) {
    case Zone::Kind::Utc:
      return QDateTime(date, clock, QTimeZone::utc());
    case Zone::Kind::Named:
      return QDateTime(date, clock, zone.named);
    case Zone::Kind::File: {
      icaltimetype converted = time;
      converted.zone = nullptr;
      // libical leaves a date-only value unconverted, so the flag has to be off.
      converted.is_date = 0;
      icaltimezone_convert_time(&converted, zone.file, icaltimezone_get_utc_timezone());
      return QDateTime(dateOf(converted), QTime(converted.hour, converted.minute, converted.second),
                       QTimeZone::utc());
    }
    case Zone::Kind::Floating:
      break;
  }
  // A QDateTime without a zone is in the machine's local time, which is what floating means here.
  return QDateTime(date, clock);
}

// A VTIMEZONE libical can expand quickly: its rules repeat yearly.
bool yearlyRules(icaltimezone* zone) {
  icalcomponent* component = icaltimezone_get_component(zone);
  if (component == nullptr) return false;
  for (icalcomponent* part = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT);
       part != nullptr; part = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
    for (icalproperty* rule = icalcomponent_get_first_property(part, ICAL_RRULE_PROPERTY);
         rule != nullptr; rule = icalcomponent_get_next_property(part, ICAL_RRULE_PROPERTY)) {
      // One rule of another frequency is enough to turn the zone down; resolve() then leaves its
      // times floating.
      if (icalproperty_get_rrule(rule).freq != ICAL_YEARLY_RECURRENCE) return false;
    }
    if (icalcomponent_count_properties(part, ICAL_RDATE_PROPERTY) > 400) return false;
  }
  return true;
}

// A zone name as calendar programs write it: an IANA name, an Outlook
// (Windows) name, an IANA name behind a producer's prefix
// ("/freeassociation.sourceforge.net/Europe/Paris"), the file's own zone.
class Zones {
 public:
  Zone named(const char* tzid, icalcomponent* calendar) {
    const QString id = QString::fromUtf8(tzid).trimmed();
    // The calendar's address is part of the key because two calendars in one file may define the
    // same TZID differently. The cache lives for a single read(), while the tree is in place, so
    // an address cannot come to mean another calendar.
    const QString key = QString::number(reinterpret_cast<quintptr>(calendar)) + u'|' + id;
    const auto found = known_.constFind(key);
    if (found != known_.cend()) return *found;
    Zone zone = resolve(id, tzid, calendar);
    known_.insert(key, zone);
    return zone;
  }

 private:
  static std::optional<QTimeZone> iana(const QString& id) {
    if (id.isEmpty() || id.size() > 100) return std::nullopt;
    const QTimeZone zone(id.toUtf8());
    if (zone.isValid()) return zone;
    return std::nullopt;
  }

  // Tries the cheap and exact readings first: UTC, an IANA name, a Windows name, the end of a
  // prefixed name, and last the calendar's own definition. If none fits, the zone stays Floating
  // and the time is read as local.
  static Zone resolve(const QString& id, const char* tzid, icalcomponent* calendar) {
    Zone zone;
    if (id.compare(u"UTC", Qt::CaseInsensitive) == 0 || id == u"Z" || id == u"GMT" ||
        id == u"Etc/UTC") {
      zone.kind = Zone::Kind::Utc;
      return zone;
    }
    std::optional<QTimeZone> found = iana(id);
    if (!found) {
      const QByteArray windows = QTimeZone::windowsIdToDefaultIanaId(id.toUtf8());
      if (!windows.isEmpty()) found = iana(QString::fromUtf8(windows));
    }
    // Drops one leading part at a time: "/prefix/Europe/Paris" is tried as "prefix/Europe/Paris",
    // then as "Europe/Paris". A tail without a slash, such as "Paris", is not looked up.
    for (qsizetype slash = id.indexOf(u'/'); !found && slash >= 0;
         slash = id.indexOf(u'/', slash + 1)) {
      const QString tail = id.mid(slash + 1);
      if (tail.contains(u'/')) found = iana(tail);
    }
    if (found) {
      zone.kind = Zone::Kind::Named;
      zone.named = *found;
      return zone;
    }
    if (calendar != nullptr) {
      icaltimezone* own = icalcomponent_get_timezone(calendar, tzid);
      if (own != nullptr && yearlyRules(own)) {
        // Even with a definition in the file, a location that Qt knows is preferred; the file's
        // own rules serve only when there is none.
        const char* location = icaltimezone_get_location(own);
        if (location != nullptr) found = iana(QString::fromUtf8(location));
        if (found) {
          zone.kind = Zone::Kind::Named;
          zone.named = *found;
        } else {
          zone.kind = Zone::Kind::File;
          zone.file = own;
        }
      }
    }
    return zone;
  }

  QHash<QString, Zone> known_;
};

// The occurrences an override or an exclusion takes away: instants for a
// timed event, days for an all-day one (and for a date excluded from a
// timed event).
struct Removed {
  std::set<qint64> instants;  // msecs since the epoch
  std::set<qint64> days;      // Julian days
};

// What read() keeps of one VEVENT. The component and rule pointers are borrowed from the tree in
// Data::root and are not freed here.
struct Event {
  icalcomponent* component = nullptr;
  QString summary;
  icaltimetype start{};
  Zone zone;
  bool allDay = false;
  // 0 when no end or duration is given: the event then shows on its starting day only.
  qint64 seconds = 0;  // a timed event's length
  qint64 days = 1;     // an all-day event's length
  icalproperty* rule = nullptr;
  Removed excluded;
  std::vector<icaltimetype> extraStarts;  // RDATE, in the event's zone
  std::string uid;                        // of a recurring event, for its overrides
  // A birthday: every year on its day (29 February on the 28th in other
  // years), with the age when the birth year is known.
  bool birthday = false;
  // 0 when the start carries the marker for an omitted year; ageText() then adds nothing.
  int birthYear = 0;
};

// A yearly all-day event that a list of birthdays marks as one: this
// program's own, or a contacts' calendar's (CATEGORIES:BIRTHDAY).
bool isBirthday(icalcomponent* component) {
  for (icalproperty* x = icalcomponent_get_first_property(component, ICAL_X_PROPERTY); x != nullptr;
       x = icalcomponent_get_next_property(component, ICAL_X_PROPERTY)) {
    if (qstrcmp(icalproperty_get_x_name(x), "X-DODURADA-BIRTHDAY") == 0) return true;
  }
  for (icalproperty* each = icalcomponent_get_first_property(component, ICAL_CATEGORIES_PROPERTY);
       each != nullptr;
       each = icalcomponent_get_next_property(component, ICAL_CATEGORIES_PROPERTY)) {
    const char* category = icalproperty_get_categories(each);
    if (category != nullptr &&
        (qstricmp(category, "BIRTHDAY") == 0 || qstricmp(category, "Anniversaire") == 0)) {
      return true;
    }
  }
  return false;
}

int birthYearOf(icalproperty* start, const icaltimetype& time) {
  for (icalparameter* omit = icalproperty_get_first_parameter(start, ICAL_X_PARAMETER);
       omit != nullptr; omit = icalproperty_get_next_parameter(start, ICAL_X_PARAMETER)) {
    if (qstricmp(icalparameter_get_xname(omit), "X-APPLE-OMIT-YEAR") == 0) return 0;
  }
  // A 1604 without the marker is returned as it is; ageText() leaves out the age for that year.
  return time.year;
}

QString summaryOf(icalcomponent* component) {
  const char* text = icalcomponent_get_summary(component);
  // simplified() turns line breaks and runs of spaces into single spaces, so the text fits on one
  // line.
  QString summary = text != nullptr ? QString::fromUtf8(text).simplified() : QString();
  if (summary.isEmpty()) summary = QStringLiteral("(sans titre)");
  constexpr qsizetype kMaxSummary = 200;
  // A summary of 250 characters keeps its first 199, and the ellipsis makes 200.
  if (summary.size() > kMaxSummary) summary = summary.left(kMaxSummary - 1) + u'…';
  return summary;
}

// The zone of a property's time: its own TZID, UTC, or `fallback`.
Zone zoneOf(icalproperty* property, const icaltimetype& time, icalcomponent* calendar, Zones& zones,
            const Zone& fallback) {
  // UTC is settled first, so a TZID on a UTC time has no effect.
  if (icaltime_is_utc(time)) return Zone{Zone::Kind::Utc, {}, nullptr};
  icalparameter* tzid = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
  // A DTEND, EXDATE or RECURRENCE-ID without a TZID takes the event's zone this way. A TZID that
  // is present but not recognised gives a floating time, not the fallback.
  if (tzid == nullptr || icalparameter_get_tzid(tzid) == nullptr) return fallback;
  return zones.named(icalparameter_get_tzid(tzid), calendar);
}

bool usable(const icaltimetype& time) {
  // The later date arithmetic counts on real dates, so a day such as 31 April is turned away here.
  // 1583 is the first full year of the Gregorian calendar.
  return !icaltime_is_null_time(time) && icaltime_is_valid_time(time) && time.year >= 1583 &&
         time.year <= 2200 && QDate(time.year, time.month, time.day).isValid();
}

// Adds the occurrence at `time` (zone `zone`) to what is taken away.
void remove(Removed& removed, const icaltimetype& time, const Zone& zone) {
  // A date takes away a whole day, a time only the occurrence at that exact moment, whatever zone
  // either was written in. taken() looks both up.
  if (time.is_date) {
    removed.days.insert(dateOf(time).toJulianDay());
  } else {
    removed.instants.insert(instantOf(time, zone).toMSecsSinceEpoch());
  }
}

// Checks the raw text before libical builds anything from it, so the limits on size, nesting and
// number of blocks bound the parser's work. Returns the reason for a refusal, or nothing when the
// data may be parsed.
std::optional<QString> scan(const QByteArray& data) {
  if (data.size() > kMaxCalendarBytes) {
    return QStringLiteral("le fichier dépasse %1 Mo, la taille qu’un calendrier peut avoir")
        .arg(kMaxCalendarBytes / (1024 * 1024));
  }
  // The parser takes a C string and would stop at the first null byte.
  if (data.contains('\0')) return QStringLiteral("le fichier contient des octets nuls");
  int depth = 0;
  int components = 0;
  bool calendar = false;
  qsizetype line = 0;
  while (line < data.size()) {
    qsizetype end = data.indexOf('\n', line);
    // The last line may lack its line end.
    if (end < 0) end = data.size();
    const QByteArrayView text(data.constData() + line, end - line);
    if (text.size() >= 6 && text.first(6).compare("BEGIN:", Qt::CaseInsensitive) == 0) {
      // Depth counts the blocks open at once: an alarm in an event in a calendar is at depth 3.
      if (++depth > kMaxCalendarDepth) {
        return QStringLiteral("ses blocs s’imbriquent sur plus de %1 niveaux")
            .arg(kMaxCalendarDepth);
      }
      if (++components > kMaxCalendarComponents) {
        return QStringLiteral("il contient plus de %1 blocs").arg(kMaxCalendarComponents);
      }
      // Lines are split at "\n" only, so trimming also removes the "\r" of a CRLF line end.
      if (text.sliced(6).toByteArray().trimmed().compare("VCALENDAR", Qt::CaseInsensitive) == 0) {
        calendar = true;
      }
    } else if (text.size() >= 4 && text.first(4).compare("END:", Qt::CaseInsensitive) == 0) {
      // An END without a BEGIN must not take the depth below 0, or the blocks after it would be
      // counted as shallower than they are.
      depth = std::max(0, depth - 1);
    }
    line = end + 1;
  }
  if (!calendar)
    return QStringLiteral("ce n’est pas un calendrier iCalendar (pas de BEGIN:VCALENDAR)");
  return std::nullopt;
}

struct ComponentFree {
  void operator()(icalcomponent* component) const { icalcomponent_free(component); }
};

}  // namespace

struct IcsCalendar::Data {
  std::unique_ptr<icalcomponent, ComponentFree> root;
  std::vector<Event> events;
  // Filled over the whole file and consulted only during expansion, so the order of events in the
  // file does not matter.
  std::map<std::string, Removed> overridden;  // by UID
  int firstYear = 0;
  // 0 when some rule has no end, and also when there are no events.
  int lastYear = 0;
};

IcsCalendar::IcsCalendar(std::unique_ptr<Data> data) : data_(std::move(data)) {}
// Defined here because destroying Data needs its full definition.
IcsCalendar::~IcsCalendar() = default;

int IcsCalendar::eventCount() const { return static_cast<int>(data_->events.size()); }
int IcsCalendar::firstYear() const { return data_->firstYear; }
int IcsCalendar::lastYear() const { return data_->lastYear; }

IcsCalendar::Read IcsCalendar::read(const QByteArray& data) {
  if (const std::optional<QString> refusal = scan(data)) return {nullptr, *refusal};
  icalerror_set_errors_are_fatal(0);
  QByteArray text = data;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  auto parsed = std::make_unique<Data>();
  parsed->root.reset(icalparser_parse_string(text.constData()));
  icalcomponent* root = parsed->root.get();
  if (root == nullptr) return {nullptr, QStringLiteral("libical n’y lit aucun calendrier")};
  const std::vector<icalcomponent*> calendars = calendarsIn(root);
  if (calendars.empty()) return {nullptr, QStringLiteral("libical n’y lit aucun calendrier")};

  Zones zones;
  int first = 0;
  int last = 0;
  bool endless = false;
  for (icalcomponent* calendar : calendars) {
    for (icalcomponent* component =
             icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         component != nullptr;
         component = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      icalproperty* startProperty =
          icalcomponent_get_first_property(component, ICAL_DTSTART_PROPERTY);
      // An event without a start, or with one outside the usable range, is passed over; the rest
      // of the calendar is still read.
      if (startProperty == nullptr) continue;
      Event event;
      event.component = component;
      event.start = icalproperty_get_dtstart(startProperty);
      if (!usable(event.start)) continue;
      event.allDay = event.start.is_date != 0;
      event.zone = zoneOf(startProperty, event.start, calendar, zones, Zone{});
      // An all-day event has no moment: its length is counted in days, and this value is not used.
      const QDateTime startInstant =
          event.allDay ? QDateTime() : instantOf(event.start, event.zone);

      // An override of one occurrence takes that occurrence's place.
      icalproperty* recurrence =
          icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY);
      const bool cancelled = icalcomponent_get_status(component) == ICAL_STATUS_CANCELLED;
      if (recurrence != nullptr) {
        const icaltimetype id = icalproperty_get_recurrenceid(recurrence);
        const char* uid = icalcomponent_get_uid(component);
        if (usable(id) && uid != nullptr) {
          // The original occurrence is recorded as taken away; the override itself goes on below
          // as a single event.
          remove(parsed->overridden[uid], id, zoneOf(recurrence, id, calendar, zones, event.zone));
        }
      }
      // This must come after the override is recorded: a cancelled occurrence has to remove the
      // original even though it shows nothing itself.
      if (cancelled) continue;

      if (icalproperty* end = icalcomponent_get_first_property(component, ICAL_DTEND_PROPERTY)) {
        const icaltimetype until = icalproperty_get_dtend(end);
        if (usable(until)) {
          if (event.allDay) {
            // DTEND is the day after the last one: from 10 to 12 May is 2 days. An end equal to
            // the start still gives 1.
            event.days = std::max<qint64>(1, dateOf(event.start).daysTo(dateOf(until)));
          } else {
            // The end may be in another zone than the start, so the length is the difference
            // between two moments, not between two clock readings.
            const Zone endZone = zoneOf(end, until, calendar, zones, event.zone);
            event.seconds = std::max<qint64>(0, startInstant.secsTo(instantOf(until, endZone)));
          }
        }
      } else if (icalproperty* length =
                     icalcomponent_get_first_property(component, ICAL_DURATION_PROPERTY)) {
        const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(length));
        if (event.allDay) {
          // Two days are 172800 seconds and give 2; twelve hours divide to 0 and are raised to 1.
          event.days = std::max<qint64>(1, seconds / 86400);
        } else {
          event.seconds = std::max<qint64>(0, seconds);
        }
      }
      // No event of a calendar lasts years: such a length is an error.
      event.days = std::min<qint64>(event.days, 366);
      event.seconds = std::min<qint64>(event.seconds, qint64{366} * 86400);

      // An override stands for one occurrence, so a rule repeated in it is ignored.
      if (recurrence == nullptr) {
        event.rule = icalcomponent_get_first_property(component, ICAL_RRULE_PROPERTY);
      }
      if (event.rule != nullptr) {
        const icalrecurrencetype rule = icalproperty_get_rrule(event.rule);
        // Such a rule refuses the whole calendar, not just the event: it could yield up to 86400
        // occurrences a day.
        if (rule.freq == ICAL_SECONDLY_RECURRENCE || rule.freq == ICAL_MINUTELY_RECURRENCE) {
          return {nullptr, QStringLiteral("l’événement « %1 » se répète toutes les %2")
                               .arg(summaryOf(component), rule.freq == ICAL_SECONDLY_RECURRENCE
                                                              ? QStringLiteral("secondes")
                                                              : QStringLiteral("minutes"))};
        }
        // Without a frequency there is nothing to step through, so the event is treated as a
        // single one.
        if (rule.freq == ICAL_NO_RECURRENCE) event.rule = nullptr;
      }
      if (event.rule != nullptr) {
        const icalrecurrencetype rule = icalproperty_get_rrule(event.rule);
        if (!icaltime_is_null_time(rule.until)) {
          last = std::max(last, rule.until.year);
        } else if (rule.count <= 0) {
          // Neither UNTIL nor COUNT: the rule goes on for ever, and lastYear() will be 0.
          endless = true;
        }
        for (icalproperty* exdate =
                 icalcomponent_get_first_property(component, ICAL_EXDATE_PROPERTY);
             exdate != nullptr;
             exdate = icalcomponent_get_next_property(component, ICAL_EXDATE_PROPERTY)) {
          const icaltimetype excluded = icalproperty_get_exdate(exdate);
          if (!usable(excluded)) continue;
          remove(event.excluded, excluded, zoneOf(exdate, excluded, calendar, zones, event.zone));
        }
        for (icalproperty* rdate = icalcomponent_get_first_property(component, ICAL_RDATE_PROPERTY);
             rdate != nullptr && event.extraStarts.size() < 1000;
             rdate = icalcomponent_get_next_property(component, ICAL_RDATE_PROPERTY)) {
          const icaldatetimeperiodtype value = icalproperty_get_rdate(rdate);
          // An RDATE may be a period instead of a time. Only its start is used; the length remains
          // the event's own.
          const icaltimetype extra =
              icaltime_is_null_time(value.time) ? value.period.start : value.time;
          if (usable(extra)) event.extraStarts.push_back(extra);
        }
        // Kept only for recurring events, whose overrides are looked up by it.
        if (const char* uid = icalcomponent_get_uid(component)) event.uid = uid;
        if (event.allDay && icalproperty_get_rrule(event.rule).freq == ICAL_YEARLY_RECURRENCE &&
            isBirthday(component)) {
          event.birthday = true;
          event.birthYear = birthYearOf(startProperty, event.start);
        }
      }
      event.summary = summaryOf(component);
      // 0 means that no event has been seen yet, so the first start year is taken without a
      // comparison.
      first = first == 0 ? event.start.year : std::min(first, event.start.year);
      last = std::max(last, event.start.year);
      parsed->events.push_back(std::move(event));
    }
  }
  parsed->firstYear = first;
  parsed->lastYear = endless ? 0 : last;
  return {std::shared_ptr<const IcsCalendar>(new IcsCalendar(std::move(parsed))), QString()};
}

namespace {

// Expands events into the day lines of a stretch of local days.
class Expansion {
 public:
  Expansion(QDate from, QDate to, const std::map<std::string, Removed>& overridden)
      : from_(from), to_(to), overridden_(overridden) {}

  void add(const Event& event) {
    if (event.rule == nullptr) return occurrence(event, event.start);
    // Birthdays are placed year by year without libical's iterator, which would pass over 29
    // February in common years.
    if (event.birthday) return birthday(event);
    const Removed* overrides = nullptr;
    if (const auto found = overridden_.find(event.uid); found != overridden_.end()) {
      overrides = &found->second;
    }
    // Shared by the extra dates and the rule's own: an occurrence excluded or overridden is
    // dropped, and the override shows through its own entry in the event list.
    const auto shown = [&](const icaltimetype& start) {
      if (taken(event.excluded, event, start) || (overrides && taken(*overrides, event, start))) {
        return;
      }
      occurrence(event, start);
    };
    for (const icaltimetype& extra : event.extraStarts) shown(extra);

    const icalrecurrencetype rule = icalproperty_get_rrule(event.rule);
    icalrecur_iterator* steps = icalrecur_iterator_new(rule, event.start);
    // If libical gives no iterator for the rule, the extra dates already added still show.
    if (steps == nullptr) return;
    // Wall dates and local ones part by a day at most; a long event that
    // started before the stretch still shows in it.
    const QDate lastWall = to_.addDays(2);
    // For an all-day event of 3 days and a stretch from 10 May, this is 5 May; a start on 8 May,
    // which still covers the 10th, is therefore kept.
    const QDate firstWall = from_.addDays(-2 - (event.allDay ? event.days : event.seconds / 86400));
    // Jumping ahead saves the steps through past years. A rule with COUNT cannot jump, since its
    // occurrences must be counted from the first one.
    if (rule.count <= 0 && dateOf(event.start) < firstWall) {
      icaltimetype skip = event.start;
      skip.year = firstWall.year();
      skip.month = firstWall.month();
      skip.day = firstWall.day();
      if (!event.allDay) {
        // Midnight comes before any other time of that day, so no occurrence on it is missed.
        skip.hour = 0;
        skip.minute = 0;
        skip.second = 0;
      }
      icalrecur_iterator_set_start(steps, skip);
    }
    // Two limits apply: one for this event, and a budget shared by all the events of the
    // expansion. Reaching either ends the stepping, and the lines found so far are kept.
    for (int step = 0; step < kMaxStepsPerEvent && budget_ > 0; ++step, --budget_) {
      const icaltimetype start = icalrecur_iterator_next(steps);
      if (icaltime_is_null_time(start) || !usable(start)) break;
      // Starts come in ascending order, so nothing after this one can fall in the stretch.
      if (dateOf(start) > lastWall) break;
      // Reached by rules that could not jump ahead; the early steps are still needed for the
      // count.
      if (dateOf(start) < firstWall) continue;
      shown(start);
    }
    icalrecur_iterator_free(steps);
  }

  // Sorts by day, then puts lines without a time first, then goes by time and summary.
  // CalendarFolder searches the result by day and relies on this order. The lines are moved out,
  // so call it once, after the last add().
  std::vector<DayEvent> take() {
    std::sort(lines_.begin(), lines_.end(), [](const DayEvent& a, const DayEvent& b) {
      if (a.day != b.day) return a.day < b.day;
      if (a.time.isValid() != b.time.isValid()) return !a.time.isValid();
      if (a.time != b.time) return a.time < b.time;
      return a.summary < b.summary;
    });
    return std::move(lines_);
  }

 private:
  void birthday(const Event& event) {
    // Nothing shows before the year of birth.
    const int first = std::max(from_.year(), event.birthYear > 0 ? event.birthYear : from_.year());
    for (int year = first; year <= to_.year(); ++year) {
      const bool moved =
          event.start.month == 2 && event.start.day == 29 && !QDate::isLeapYear(year);
      // Someone born on 29 February 2004 shows on 28 February 2023 with " (19 ans)" and on 29
      // February 2024 with " (20 ans)".
      const QDate day(year, event.start.month, moved ? 28 : event.start.day);
      if (day < from_ || day > to_) continue;
      lines_.push_back({day, QTime(), event.summary + ageText(event.birthYear, year)});
    }
  }

  static bool taken(const Removed& removed, const Event& event, const icaltimetype& start) {
    // An all-day occurrence has no moment to compare, so only the days count.
    if (event.allDay || start.is_date) return removed.days.contains(dateOf(start).toJulianDay());
    return removed.instants.contains(instantOf(start, event.zone).toMSecsSinceEpoch()) ||
           removed.days.contains(dateOf(start).toJulianDay());
  }

  void occurrence(const Event& event, const icaltimetype& start) {
    if (event.allDay || start.is_date) {
      const QDate first = dateOf(start);
      // The starting day counts as the first: 3 days from 8 May end on the 10th.
      const QDate last = first.addDays(event.days - 1);
      for (QDate day = std::max(first, from_); day <= std::min(last, to_); day = day.addDays(1)) {
        lines_.push_back({day, QTime(), event.summary});
      }
      return;
    }
    // The local day can differ from the written one: 23:30 UTC shows at 01:30 on the next day
    // where local time is two hours ahead.
    const QDateTime begins = instantOf(start, event.zone).toLocalTime();
    const QDateTime ends = begins.addSecs(event.seconds);
    const QDate first = begins.date();
    // An event ending at midnight does not show on the day that starts then.
    QDate last = event.seconds > 0 ? ends.addMSecs(-1).date() : first;
    if (last < first) last = first;
    for (QDate day = std::max(first, from_); day <= std::min(last, to_); day = day.addDays(1)) {
      // Only the starting day carries the time. An event of 3 hours from 22:00 gives a line at
      // 22:00 and one without a time on the next day, which sorts with the all-day lines.
      lines_.push_back({day, day == first ? begins.time() : QTime(), event.summary});
    }
  }

  QDate from_;
  QDate to_;
  const std::map<std::string, Removed>& overridden_;
  std::vector<DayEvent> lines_;
  // Steps left for all the events together; those earlier in the list draw on it first.
  int budget_ = kMaxStepsPerExpansion;
};

}  // namespace

std::vector<DayEvent> IcsCalendar::eventsBetween(QDate from, QDate to) const {
  // A new Expansion for each call means a full step budget each time; CalendarFolder calls this
  // once for each calendar and year.
  Expansion expansion(from, to, data_->overridden);
  for (const Event& event : data_->events) expansion.add(event);
  return expansion.take();
}

}  // namespace dodurada
