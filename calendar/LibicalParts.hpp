#pragma once
// What the calendar readers and writers ask of libical alike: the calendars a
// parsed file holds, and a calendar written out.

#include <libical/ical.h>

#include <QByteArray>
#include <cstdlib>
#include <vector>

namespace dodurada {

// The VCALENDAR blocks under `root`: itself, or those a file of several holds.
inline std::vector<icalcomponent*> calendarsIn(icalcomponent* root) {
  std::vector<icalcomponent*> calendars;
  if (icalcomponent_isa(root) == ICAL_VCALENDAR_COMPONENT) {
    calendars.push_back(root);
    return calendars;
  }
  for (icalcomponent* each = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT);
       each != nullptr; each = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT)) {
    calendars.push_back(each);
  }
  return calendars;
}

// The calendar's text; the calendar is freed.
inline QByteArray takeIcalText(icalcomponent* calendar) {
  char* text = icalcomponent_as_ical_string_r(calendar);
  QByteArray out(text);
  std::free(text);
  icalcomponent_free(calendar);
  return out;
}

}  // namespace dodurada
