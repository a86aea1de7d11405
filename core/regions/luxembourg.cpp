// Luxembourg.
//
// Sources:
// - Code du travail, article L. 232-2: the legal public holidays; the loi du
//   26 avril 2019 added the Journée de l'Europe, 9 May, from 2019.
// - Cross-checked with python-holidays (holidays/countries/luxembourg.py).
// Easter and Pentecost, Sundays, are named as on every sheet.

#include "core/regions/regions.hpp"

namespace dodurada::regions {

namespace {

constexpr auto kLuxembourg = std::to_array<Holiday>({
    {"Jour de l'An", FixedDay{1, 1}},
    {"Fête du Travail", FixedDay{5, 1}},
    {"Journée de l'Europe", FixedDay{5, 9}, 43, 2019},
    {"Fête nationale", FixedDay{6, 23}},
    {"Assomption", FixedDay{8, 15}},
    {"Toussaint", FixedDay{11, 1}},
    {"Noël", FixedDay{12, 25}},
    {"Deuxième jour de Noël", FixedDay{12, 26}},
    {"Pâques", AfterEaster{0}},
    {"Lundi de Pâques", AfterEaster{1}},
    {"Ascension", AfterEaster{39}},
    {"Pentecôte", AfterEaster{49}},
    {"Lundi de Pentecôte", AfterEaster{50}},
});

// Mothers' day on the second Sunday of May, fathers' day on the first
// Sunday of October.
constexpr auto kCivilDays = std::to_array<Holiday>({
    {"Fête des mères", NthWeekday{5, kSunday, 2}},
    {"Fête des pères", NthWeekday{10, kSunday, 1}},
});

const std::array<HolidayRegion, 1> kRegions = {
    {{"lu", "Luxembourg", kLuxembourg, "Europe/Luxembourg", kCivilDays}}};

}  // namespace

std::span<const HolidayRegion> luxembourg() { return kRegions; }

}  // namespace dodurada::regions
