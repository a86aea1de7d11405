/*
 * Assembles a day line from a date and a form. dayLineParts looks up the holiday, collects the
 * chosen extras and measures them together, falling back to the short forms when they are too
 * long. dayLineText then joins the parts, so the choice between long and short is made in one
 * place. The form's region is dereferenced without a check and must be set.
 */
#include "core/day_line_text.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "core/date_text.hpp"
#include "core/french_names.hpp"
#include "core/utf8.hpp"

namespace dodurada {

namespace {

// The extras' short forms, for a line whose words do not fit.
std::vector<std::string> shortExtras(DaySerial day, const SheetForm& form) {
  std::vector<std::string> extras;
  for (const DayExtra& extra : dayExtras()) {
    if (!(form.*extra.chosen)) continue;
    // Writers append to the shared list, so this marks where the current extra's texts begin;
    // without it, shorten would also run on texts of earlier extras.
    const std::size_t first = extras.size();
    extra.write(day, form, extras);
    if (extra.shorten == nullptr) continue;
    for (std::size_t i = first; i < extras.size(); ++i) extras[i] = extra.shorten(extras[i]);
  }
  return extras;
}

}  // namespace

unsigned isoWeekNumber(DaySerial day) {
  // The week's Thursday decides its year; week 1 holds that year's 4 January.
  const int fromMonday = (static_cast<int>(weekdayNumber(day)) + 5) % 7;  // Monday 0 … Sunday 6
  // Sunday 1 January 2023 has fromMonday 6, so its Thursday is 29 December 2022. That is 362 days
  // after 1 January 2022, and 362 / 7 + 1 gives week 52.
  const DaySerial thursday = addDays(day, 3 - fromMonday);
  const DaySerial yearStart = encodeDate(decodeDate(thursday).year, 1, 1);
  return static_cast<unsigned>((thursday - yearStart).count() / 7 + 1);
}

DayLineParts dayLineParts(DaySerial day, const SheetForm& form) {
  DayLineParts parts;
  const unsigned weekday = weekdayNumber(day);
  parts.weekday = sheetWeekdayName(weekday);
  parts.date = shortDateText(day, form.datePattern);
  parts.paddedLength = kPlainDayLabelLength;
  // A holiday brings its own width, which replaces the plain one set above.
  if (const Holiday* holiday = holidayOn(day, *form.region)) {
    parts.holiday = holiday->label;
    parts.paddedLength = holiday->paddedLength;
  }
  parts.extras = dayLineExtras(day, form);
  std::size_t length = characterCount(parts.holiday);
  for (const std::string& extra : parts.extras) length += characterCount(extra);
  // Lengths are in characters, not bytes, because labels hold accents and dashes. A label that
  // exactly fills the width keeps its long texts; one character more switches every extra that has
  // a short form.
  if (length > parts.paddedLength) parts.extras = shortExtras(day, form);
  return parts;
}

std::vector<std::string> dayLineExtras(DaySerial day, const SheetForm& form) {
  std::vector<std::string> extras;
  for (const DayExtra& extra : dayExtras()) {
    if (form.*extra.chosen) extra.write(day, form, extras);
  }
  return extras;
}

std::string dayLineText(DaySerial day, const SheetForm& form) {
  const DayLineParts parts = dayLineParts(day, form);
  std::string label{parts.holiday};
  for (const std::string& extra : parts.extras) label += extra;
  // Holiday and extras are joined before padding because paddedLength covers them together.
  return std::string{parts.weekday} + "  " + parts.date + ":" + padRight(label, parts.paddedLength);
}

}  // namespace dodurada
