/*
 * Turns a list of birthdays into iCalendar text and back, and also takes birthdays out of vCard
 * text. The writer stores the bare name in an X property beside the French summary; the iCalendar
 * reader prefers that property and otherwise strips the known wording from the summary. Both
 * readers give 0 for a year that is not known, where the writer puts 1604. Entries without a name
 * or with an impossible day are dropped in both directions.
 */
#include "calendar/Birthdays.hpp"

#include <libical/ical.h>

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

#include "calendar/IcsCalendar.hpp"
#include "calendar/LibicalParts.hpp"

namespace dodurada {

namespace {

// The year Apple's programs give a birthday whose year is not known.
constexpr int kNoYear = 1604;

bool startsWithVowel(const QString& name) {
  // Decomposing first splits an accented letter into its base letter and a mark, so "Émile" is
  // tested as "e" and takes "d’". An h counts as a consonant.
  const QString base = name.normalized(QString::NormalizationForm_D).left(1).toLower();
  return !base.isEmpty() && QStringLiteral("aeiouy").contains(base.front());
}

// 2000 is a leap year, so 29 February passes; 30 February, day 0 and month 13 do not.
bool validDay(int day, int month) { return QDate(2000, month, day).isValid(); }

}  // namespace

QString birthdaySummary(const QString& name) {
  return startsWithVowel(name) ? QStringLiteral("Anniversaire d’") + name
                               : QStringLiteral("Anniversaire de ") + name;
}

QString ageText(int birthYear, int year) {
  // The birth year itself gives no age: 2012 in 2024 gives " (12 ans)", 2024 in 2024 gives
  // nothing. The leading space lets the result be appended straight to a summary.
  if (birthYear <= 0 || birthYear == kNoYear || year <= birthYear) return {};
  const int age = year - birthYear;
  return age == 1 ? QStringLiteral(" (1 an)") : QStringLiteral(" (%1 ans)").arg(age);
}

QByteArray writeBirthdays(const std::vector<Birthday>& birthdays) {
  icalcomponent* calendar = icalcomponent_new_vcalendar();
  icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
  icalcomponent_add_property(calendar, icalproperty_new_prodid("-//Dodurada//Anniversaires//FR"));
  int number = 0;
  for (const Birthday& birthday : birthdays) {
    if (!validDay(birthday.day, birthday.month) || birthday.name.trimmed().isEmpty()) continue;
    icalcomponent* event = icalcomponent_new_vevent();
    // The number follows the place among the entries written, not the person, so a UID can change
    // when the list does.
    const QByteArray uid = "anniversaire-" + QByteArray::number(++number) + "@dodurada";
    icalcomponent_add_property(event, icalproperty_new_uid(uid.constData()));
    icalcomponent_add_property(
        event,
        icalproperty_new_summary(birthdaySummary(birthday.name.trimmed()).toUtf8().constData()));
    // A null date has is_date set, which makes DTSTART a day without a time; readIcsBirthdays
    // skips events that start at a time.
    icaltimetype start = icaltime_null_date();
    // 1604 is a leap year, so 29 February remains a real date when the year is not known.
    start.year = birthday.year > 0 ? birthday.year : kNoYear;
    start.month = birthday.month;
    start.day = birthday.day;
    icalproperty* dtstart = icalproperty_new_dtstart(start);
    if (birthday.year <= 0) {
      icalparameter* omit = icalparameter_new_x("1604");
      icalparameter_set_xname(omit, "X-APPLE-OMIT-YEAR");
      icalproperty_add_parameter(dtstart, omit);
    }
    icalcomponent_add_property(event, dtstart);
    icalrecurrencetype rule;
    // The rule is a plain C struct with no initial values. Clearing it must come before freq is
    // set, because it resets that field too.
    icalrecurrencetype_clear(&rule);
    rule.freq = ICAL_YEARLY_RECURRENCE;
    icalcomponent_add_property(event, icalproperty_new_rrule(rule));
    icalcomponent_add_property(event, icalproperty_new_categories("BIRTHDAY"));
    // The name goes in unadorned, so reading it back does not depend on the wording of the
    // summary.
    icalproperty* person = icalproperty_new_x(birthday.name.trimmed().toUtf8().constData());
    icalproperty_set_x_name(person, "X-DODURADA-BIRTHDAY");
    icalcomponent_add_property(event, person);
    // Transparent: the day does not count as busy time in programs that look for free time.
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_component(calendar, event);
  }
  return takeIcalText(calendar);
}

std::vector<Birthday> readIcsBirthdays(const QByteArray& data) {
  std::vector<Birthday> out;
  // The same limits as any calendar.
  if (!IcsCalendar::read(data).calendar) return out;
  // This libical switch holds for the whole process: malformed input then gives an error instead
  // of possibly ending the program.
  icalerror_set_errors_are_fatal(0);
  // The check above has refused data with null bytes, so the C string runs to the end of the data.
  icalcomponent* root = icalparser_parse_string(data.constData());
  if (root == nullptr) return out;
  const std::vector<icalcomponent*> calendars = calendarsIn(root);
  // These two patterns recover a name from a summary: "Anniversaire de Léa (12 ans)" loses
  // "Anniversaire de " and then " (12 ans)", which leaves "Léa".
  static const QRegularExpression prefix(
      QStringLiteral("^(anniversaire\\s+(de\\s+|d[’'])|birthday\\s+of\\s+)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression suffix(
      QStringLiteral("(['’]s\\s+birthday|\\s*\\(\\d+\\s*ans?\\))$"),
      QRegularExpression::CaseInsensitiveOption);
  for (icalcomponent* calendar : calendars) {
    for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
         event != nullptr;
         event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
      icalproperty* dtstart = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
      icalproperty* rule = icalcomponent_get_first_property(event, ICAL_RRULE_PROPERTY);
      if (dtstart == nullptr || rule == nullptr) continue;
      if (icalproperty_get_rrule(rule).freq != ICAL_YEARLY_RECURRENCE) continue;
      const icaltimetype start = icalproperty_get_dtstart(dtstart);
      // validDay ignores the year; whether the year can be used is settled separately below.
      if (!start.is_date || !validDay(start.day, start.month)) continue;
      QString name;
      for (icalproperty* x = icalcomponent_get_first_property(event, ICAL_X_PROPERTY); x != nullptr;
           x = icalcomponent_get_next_property(event, ICAL_X_PROPERTY)) {
        if (qstrcmp(icalproperty_get_x_name(x), "X-DODURADA-BIRTHDAY") == 0) {
          name = QString::fromUtf8(icalproperty_get_x(x));
        }
      }
      if (name.isEmpty()) {
        const char* summary = icalcomponent_get_summary(event);
        name = QString::fromUtf8(summary != nullptr ? summary : "").simplified();
        name.remove(prefix);
        name.remove(suffix);
      }
      name = name.simplified();
      if (name.isEmpty()) continue;
      // Years before 1800 are taken as placeholders: 1604 becomes 0, while 1985 is kept unless the
      // marker parameter is present.
      bool omitted = start.year == kNoYear || start.year < 1800;
      icalparameter* omit = icalproperty_get_first_parameter(dtstart, ICAL_X_PARAMETER);
      for (; omit != nullptr; omit = icalproperty_get_next_parameter(dtstart, ICAL_X_PARAMETER)) {
        if (qstricmp(icalparameter_get_xname(omit), "X-APPLE-OMIT-YEAR") == 0) omitted = true;
      }
      out.push_back({name, start.day, start.month, omitted ? 0 : start.year});
    }
  }
  // Freeing the root frees the whole tree. The names were copied into QStrings, so nothing in the
  // result points into it.
  icalcomponent_free(root);
  return out;
}

std::vector<Birthday> readVCardBirthdays(const QByteArray& data) {
  std::vector<Birthday> out;
  if (data.size() > kMaxCalendarBytes) return out;
  // Unfolded lines: a line that starts with a space or a tab goes on the one before.
  QString text = QString::fromUtf8(data);
  // Line ends are made uniform before unfolding; otherwise removing a fold would leave its "\r" in
  // the middle of the value.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QRegularExpression(QStringLiteral("\n[ \t]")), QString());
  QString name;
  QString structured;
  QString birthday;
  // Accepts "1985-04-12", "19850412" and the yearless "--0412" or "--04-12". The end is not
  // anchored, so a time after the date is ignored. Without a year the first group is empty and
  // converts to 0.
  static const QRegularExpression date(QStringLiteral("^(?:(\\d{4})|--)-?(\\d{2})-?(\\d{2})"));
  for (const QString& line : text.split(u'\n')) {
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) continue;
    QString key = line.left(colon).toUpper();
    const qsizetype dot = key.indexOf(u'.');  // "item1.BDAY"
    if (dot >= 0) key = key.mid(dot + 1);
    // Parameters are cut off the key: "BDAY;VALUE=DATE" is handled as "BDAY".
    const QString keyName = key.section(u';', 0, 0);
    const QString value = line.mid(colon + 1).trimmed();
    // Clearing here keeps a card that lacks a name or a birthday from inheriting those of the card
    // before.
    if (keyName == u"BEGIN") {
      name.clear();
      structured.clear();
      birthday.clear();
    } else if (keyName == u"FN") {
      name = value;
      name.replace(QStringLiteral("\\,"), QStringLiteral(","));
    } else if (keyName == u"N") {
      const QStringList parts = value.split(u';');
      // N puts the family name first and the given name second, so "Petit;Léa;;;" becomes "Léa
      // Petit". value() gives an empty string for a part that is absent.
      structured = (parts.value(1) + u' ' + parts.value(0)).simplified();
    } else if (keyName == u"BDAY") {
      birthday = value;
    } else if (keyName == u"END") {
      // The contact is put together only at END, so FN, N and BDAY may come in any order. FN wins
      // over N when both are there.
      const QRegularExpressionMatch match = date.match(birthday);
      const QString who = (name.isEmpty() ? structured : name).simplified();
      if (match.hasMatch() && !who.isEmpty()) {
        const int year = match.captured(1).toInt();
        const int month = match.captured(2).toInt();
        const int day = match.captured(3).toInt();
        if (validDay(day, month)) out.push_back({who, day, month, year == kNoYear ? 0 : year});
      }
    }
  }
  return out;
}

}  // namespace dodurada
