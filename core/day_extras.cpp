#include "core/day_extras.hpp"

#include <array>
#include <chrono>

#include "core/extras/extras.hpp"

namespace dodurada {

namespace {

const std::array<DayExtra, 4> kExtras = {{
    {"weekNumbers", "Numéros de semaine", &SheetForm::weekNumbers, &extras::weekNumber, nullptr},
    {"moonPhases", "Phases de la Lune", &SheetForm::moonPhases, &extras::moonPhase,
     &extras::everyTimeZone},
    {"dayOfYear", "Jour de l'année", &SheetForm::dayOfYear, &extras::dayOfYear, nullptr},
    {"observances", "Fêtes des mères et des pères, changements d'heure, saisons",
     &SheetForm::observances, &extras::observances, &extras::everyRegionAndTimeZone},
}};

std::chrono::seconds westmost(std::chrono::sys_seconds) { return std::chrono::hours{-12}; }
std::chrono::seconds eastmost(std::chrono::sys_seconds) { return std::chrono::hours{14}; }

}  // namespace

std::span<const DayExtra> dayExtras() { return kExtras; }

SheetForm withEveryExtra(SheetForm form) {
  for (const DayExtra& extra : kExtras) form.*extra.chosen = true;
  return form;
}

namespace extras {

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
