// Belgium.
//
// Sources:
// - Loi du 4 janvier 1974 relative aux jours fériés, and arrêté royal du
//   18 avril 1974, article 1: Nouvel An, lundi de Pâques, 1er mai, Ascension,
//   lundi de Pentecôte, 21 juillet, Assomption, Toussaint, 11 novembre, Noël.
// - Cross-checked with KDE's KHolidays (holiday_be_fr) and python-holidays
//   (holidays/countries/belgium.py).
// Easter and Pentecost, Sundays, are named as on every sheet.

#include "core/regions/regions.hpp"

namespace dodurada::regions {

namespace {

constexpr auto kBelgium = std::to_array<Holiday>({
    {"Jour de l'An", FixedDay{1, 1}},
    {"Fête du Travail", FixedDay{5, 1}},
    {"Fête nationale", FixedDay{7, 21}},
    {"Assomption", FixedDay{8, 15}},
    {"Toussaint", FixedDay{11, 1}},
    {"Armistice", FixedDay{11, 11}},
    {"Noël", FixedDay{12, 25}},
    {"Pâques", AfterEaster{0}},
    {"Lundi de Pâques", AfterEaster{1}},
    {"Ascension", AfterEaster{39}},
    {"Pentecôte", AfterEaster{49}},
    {"Lundi de Pentecôte", AfterEaster{50}},
});

// Mothers' and fathers' days: the second Sundays of May and June (in
// Antwerp mothers' day is 15 August; the sheet gives the country's).
constexpr auto kCivilDays = std::to_array<Holiday>({
    {"Fête des mères", NthWeekday{5, kSunday, 2}},
    {"Fête des pères", NthWeekday{6, kSunday, 2}},
});

const std::array<HolidayRegion, 1> kRegions = {
    {{"be", "Belgique", kBelgium, "Europe/Brussels", kCivilDays}}};

}  // namespace

std::span<const HolidayRegion> belgium() { return kRegions; }

}  // namespace dodurada::regions
