// France and the French regions whose public holidays differ.
//
// Sources:
// - Code du travail, article L3133-1: the eleven public holidays.
// - Code du travail, articles L3134-13 and following (local law of
//   Alsace-Moselle): Vendredi saint and 26 December in the Bas-Rhin, the
//   Haut-Rhin and the Moselle.
// - Loi n° 83-550 du 30 juin 1983 and décret n° 83-1003 du 23 novembre 1983
//   as amended by décret n° 2012-553 du 23 avril 2012: the day of the
//   abolition of slavery in each overseas department and collectivity
//   (Guadeloupe 27 May, Martinique 22 May, Guyane 10 June, La Réunion
//   20 December, Mayotte 27 April; Saint-Barthélemy 9 October and
//   Saint-Martin 27 May from 2012). Saint-Martin keeps 28 May since 2018
//   (deliberation of the territorial council of 5 November 2015, made
//   official by the interministerial circulars of 2018 and 2019).
// - Loi n° 50-577 du 24 mai 1950 and décret n° 50-1152: mothers' day on the
//   last Sunday of May, the first Sunday of June when that is Whit Sunday;
//   fathers' day on the third Sunday of June, by custom since 1952.
// - Cross-checked with python-holidays (holidays/countries/france.py:
//   Vendredi saint and the feast of Victor Schoelcher, 21 July, in
//   Guadeloupe and Martinique; Victor Schoelcher in Saint-Martin from 2012)
//   and KDE's KHolidays (holiday_fr_fr, holiday_gp_fr, holiday_gf_fr).
//   python-holidays gives Saint-Martin 28 May from 2012 and Guadeloupe the
//   Mi-Carême: the decree's 27 May until 2017 is kept here, and the
//   Mi-Carême, a custom that no text makes a public holiday, is left out.
//
// France's own table keeps the sheet's historic labels and widths; the three
// holidays it lacked (Jour de l'An, Lundi de Pâques, Lundi de Pentecôte)
// follow it.

#include "core/regions/regions.hpp"

namespace dodurada::regions {

namespace {

constexpr auto kFrance = std::to_array<Holiday>({
    {"Fête travail", FixedDay{5, 1}, 43},
    {"Victoire45", FixedDay{5, 8}, 43},
    {"Fête Nationale", FixedDay{7, 14}, 43},
    {"Assomption", FixedDay{8, 15}, 44},
    {"Toussaint", FixedDay{11, 1}, 44},
    {"Armistice18", FixedDay{11, 11}, 44},
    {"Noël", FixedDay{12, 25}, 44},
    {"Pâques", AfterEaster{0}, 43},
    {"Pentecôte", AfterEaster{49}, 43},
    {"Ascension", AfterEaster{39}, 43},
    {"Jour de l'An", FixedDay{1, 1}},
    {"Lundi de Pâques", AfterEaster{1}},
    {"Lundi de Pentecôte", AfterEaster{50}},
});

constexpr Holiday kGoodFriday{"Vendredi saint", AfterEaster{-2}};
constexpr Holiday kSchoelcher{"Fête Victor Schoelcher", FixedDay{7, 21}};

constexpr auto kAlsaceMoselle =
    with(kFrance, std::to_array<Holiday>({kGoodFriday, {"Saint-Étienne", FixedDay{12, 26}}}));
constexpr auto kGuadeloupe =
    with(kFrance, std::to_array<Holiday>(
                      {kGoodFriday, {"Abolition de l'esclavage", FixedDay{5, 27}}, kSchoelcher}));
constexpr auto kMartinique =
    with(kFrance, std::to_array<Holiday>(
                      {kGoodFriday, {"Abolition de l'esclavage", FixedDay{5, 22}}, kSchoelcher}));
constexpr auto kGuyane =
    with(kFrance, std::to_array<Holiday>({{"Abolition de l'esclavage", FixedDay{6, 10}}}));
constexpr auto kReunion =
    with(kFrance, std::to_array<Holiday>({{"Abolition de l'esclavage", FixedDay{12, 20}}}));
constexpr auto kMayotte =
    with(kFrance, std::to_array<Holiday>({{"Abolition de l'esclavage", FixedDay{4, 27}}}));
constexpr auto kSaintBarthelemy = with(
    kFrance, std::to_array<Holiday>({{"Abolition de l'esclavage", FixedDay{10, 9}, 43, 2012}}));
constexpr auto kSaintMartin =
    with(kFrance, std::to_array<Holiday>({
                      {"Abolition de l'esclavage", FixedDay{5, 27}, 43, 2012, 2017},
                      {"Abolition de l'esclavage", FixedDay{5, 28}, 43, 2018},
                      {"Fête Victor Schoelcher", FixedDay{7, 21}, 43, 2012},
                  }));

// Mothers' and fathers' days, in France and overseas alike.
constexpr auto kCivilDays = std::to_array<Holiday>({
    {"Fête des mères", NthWeekday{5, kSunday, -1, 0, true}},
    {"Fête des pères", NthWeekday{6, kSunday, 3}},
});

const std::array<HolidayRegion, 9> kRegions = {{
    {"fr", "France", kFrance, "Europe/Paris", kCivilDays},
    {"fr-alsace-moselle", "Alsace-Moselle", kAlsaceMoselle, "Europe/Paris", kCivilDays},
    {"gp", "Guadeloupe", kGuadeloupe, "America/Guadeloupe", kCivilDays},
    {"mq", "Martinique", kMartinique, "America/Martinique", kCivilDays},
    {"gf", "Guyane", kGuyane, "America/Cayenne", kCivilDays},
    {"re", "La Réunion", kReunion, "Indian/Reunion", kCivilDays},
    {"yt", "Mayotte", kMayotte, "Indian/Mayotte", kCivilDays},
    {"bl", "Saint-Barthélemy", kSaintBarthelemy, "America/St_Barthelemy", kCivilDays},
    {"mf", "Saint-Martin", kSaintMartin, "America/Marigot", kCivilDays},
}};

}  // namespace

std::span<const HolidayRegion> france() { return kRegions; }

}  // namespace dodurada::regions
