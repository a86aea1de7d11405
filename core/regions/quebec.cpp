// Québec.
//
// Sources:
// - Loi sur les normes du travail (RLRQ c N-1.1), article 60: 1er janvier,
//   Vendredi saint ou lundi de Pâques (both are named here: the employer
//   chooses), le lundi qui précède le 25 mai (Journée nationale des
//   patriotes since 2003), 1er juillet or, when it falls on a Sunday,
//   2 juillet, le premier lundi de septembre, le deuxième lundi d'octobre,
//   25 décembre.
// - Loi sur la fête nationale (RLRQ c F-1.1): 24 juin.
// - Cross-checked with KDE's KHolidays (holiday_ca-qc_fr) and
//   python-holidays (holidays/countries/canada.py, subdivision QC).
// Easter and Pentecost, Sundays, are named as on every sheet.

#include "core/regions/regions.hpp"

namespace dodurada::regions {

namespace {

constexpr unsigned kMonday = 2;

constexpr auto kQuebec = std::to_array<Holiday>({
    {"Jour de l'An", FixedDay{1, 1}},
    {"Journée nationale des patriotes", WeekdayNear{5, 25, kMonday, WeekdayNear::Side::Before}, 43,
     2003},
    {"Fête nationale", FixedDay{6, 24}},
    {"Fête du Canada", FixedDay{7, 1, 0, true}},
    {"Fête du Travail", NthWeekday{9, kMonday, 1}},
    {"Action de grâce", NthWeekday{10, kMonday, 2}},
    {"Noël", FixedDay{12, 25}},
    {"Vendredi saint", AfterEaster{-2}},
    {"Pâques", AfterEaster{0}},
    {"Lundi de Pâques", AfterEaster{1}},
    {"Pentecôte", AfterEaster{49}},
});

// Mothers' day on the second Sunday of May, fathers' day on the third
// Sunday of June.
constexpr auto kCivilDays = std::to_array<Holiday>({
    {"Fête des mères", NthWeekday{5, kSunday, 2}},
    {"Fête des pères", NthWeekday{6, kSunday, 3}},
});

const std::array<HolidayRegion, 1> kRegions = {
    {{"ca-qc", "Québec", kQuebec, "America/Toronto", kCivilDays}}};

}  // namespace

std::span<const HolidayRegion> quebec() { return kRegions; }

}  // namespace dodurada::regions
