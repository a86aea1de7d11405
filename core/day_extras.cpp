/*
 * Holds the table that ties each extra to its field in the form and to the functions that write,
 * shorten and recognise it. Code that needs the extras walks this table and reaches the choice
 * through the member pointer, so a new row is picked up without naming its field elsewhere.
 */
#include "core/day_extras.hpp"

#include <array>
#include <chrono>

#include "core/extras/extras.hpp"

namespace dodurada {

namespace {

// Row order is the order of the texts on a line. Only the moon phases and the observances accept
// texts written under other forms.
const std::array<DayExtra, 5> kExtras = {{
    {"saints", "Fêtes à souhaiter", &SheetForm::saints, &extras::namesToWish, nullptr, nullptr},
    {"weekNumbers", "Numéros de semaine", &SheetForm::weekNumbers, &extras::weekNumber,
     &extras::shortWeekNumber, nullptr},
    {"moonPhases", "Phases de la Lune", &SheetForm::moonPhases, &extras::moonPhase,
     &extras::shortMoonPhase, &extras::everyTimeZone},
    {"dayOfYear", "Jour de l'année", &SheetForm::dayOfYear, &extras::dayOfYear,
     &extras::shortDayOfYear, nullptr},
    {"observances", "Fêtes des mères et des pères, changements d'heure, saisons",
     &SheetForm::observances, &extras::observances, &extras::shortObservance,
     &extras::everyRegionAndTimeZone},
}};

// These two ignore the instant they are given; the parameter is there to fit the form's offset
// function type.
std::chrono::seconds westmost(std::chrono::sys_seconds) { return std::chrono::hours{-12}; }
std::chrono::seconds eastmost(std::chrono::sys_seconds) { return std::chrono::hours{14}; }

}  // namespace

std::span<const DayExtra> dayExtras() { return kExtras; }

SheetForm withEveryExtra(SheetForm form) {
  for (const DayExtra& extra : kExtras) form.*extra.chosen = true;
  return form;
}

namespace extras {

// Replaces the first occurrence only, and returns the text unchanged when there is none: "semaine
// 21" with "semaine" to "sem." gives "sem. 21".
std::string replaced(std::string_view text, std::string_view from, std::string_view to) {
  const std::size_t at = text.find(from);
  if (at == std::string_view::npos) return std::string{text};
  return std::string{text.substr(0, at)} + std::string{to} +
         std::string{text.substr(at + from.size())};
}

// Copies the form three times, changing only the offset. The extremes matter because an instant's
// date depends on it: 23:00 UTC on 4 June is still 4 June at -12 hours but 5 June at +14.
SheetForms everyTimeZone(const SheetForm& form) {
  SheetForms forms;
  for (const UtcOffset offset : {&westmost, &universalTime, &eastmost}) {
    forms.push_back(form);
    forms.back().utcOffset = offset;
  }
  return forms;
}

}  // namespace extras

}  // namespace dodurada
