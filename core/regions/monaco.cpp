// Monaco.
//
// Sources:
// - Loi n° 798 du 18 février 1966 relative aux jours fériés légaux, as
//   amended: 1er janvier, Sainte Dévote (27 January), lundi de Pâques,
//   1er mai, Ascension, lundi de Pentecôte, Fête-Dieu, Assomption, Toussaint,
//   Fête du Prince (19 November), Immaculée Conception, Noël; when 1 January,
//   1 May, 15 August, 1 November, 19 November or 25 December falls on a
//   Sunday, the Monday after is a public holiday too; since 2019 the
//   Immaculée Conception moves to 9 December when the 8th is a Sunday.
// - Service Public Entreprises of the Gouvernement Princier (Public
//   Holidays), cross-checked with python-holidays
//   (holidays/countries/monaco.py).
// Easter and Pentecost, Sundays, are named as on every sheet.

#include "core/regions/regions.hpp"

namespace dodurada::regions {

namespace {

constexpr unsigned kMonday = 2;

constexpr auto kMonaco = std::to_array<Holiday>({
    {"Jour de l'An", FixedDay{1, 1}},
    {"Jour de l'An", FixedDay{1, 2, kMonday}},
    {"Sainte Dévote", FixedDay{1, 27}},
    {"Fête du Travail", FixedDay{5, 1}},
    {"Fête du Travail", FixedDay{5, 2, kMonday}},
    {"Assomption", FixedDay{8, 15}},
    {"Assomption", FixedDay{8, 16, kMonday}},
    {"Toussaint", FixedDay{11, 1}},
    {"Toussaint", FixedDay{11, 2, kMonday}},
    {"Fête du Prince", FixedDay{11, 19}},
    {"Fête du Prince", FixedDay{11, 20, kMonday}},
    {"Immaculée Conception", FixedDay{12, 8}, 43, 0, 2018},
    {"Immaculée Conception", FixedDay{12, 8, 0, true}, 43, 2019},
    {"Noël", FixedDay{12, 25}},
    {"Noël", FixedDay{12, 26, kMonday}},
    {"Pâques", AfterEaster{0}},
    {"Lundi de Pâques", AfterEaster{1}},
    {"Ascension", AfterEaster{39}},
    {"Pentecôte", AfterEaster{49}},
    {"Lundi de Pentecôte", AfterEaster{50}},
    {"Fête-Dieu", AfterEaster{60}},
});

// Mothers' and fathers' days as in France.
constexpr auto kCivilDays = std::to_array<Holiday>({
    {"Fête des mères", NthWeekday{5, kSunday, -1, 0, true}},
    {"Fête des pères", NthWeekday{6, kSunday, 3}},
});

const std::array<HolidayRegion, 1> kRegions = {
    {{"mc", "Monaco", kMonaco, "Europe/Monaco", kCivilDays}}};

}  // namespace

std::span<const HolidayRegion> monaco() { return kRegions; }

}  // namespace dodurada::regions
