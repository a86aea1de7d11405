// The French-speaking cantons of Switzerland.
//
// Sources:
// - Constitution fédérale, article 110: the 1st of August in every canton.
// - Office fédéral de la justice, « Jours fériés cantonaux » (the legal
//   public holidays of each canton, kant-feiertage.pdf).
// - Genève: Loi sur les jours fériés (rs/GE J 1 45), article 1: Nouvel An,
//   Vendredi saint, lundi de Pâques, Ascension, lundi de Pentecôte, 1er août,
//   Jeûne genevois (the Thursday after the first Sunday of September), Noël,
//   Restauration de la République (31 December).
// - Vaud: 1er et 2 janvier, Vendredi saint, lundi de Pâques, Ascension,
//   lundi de Pentecôte, 1er août, lundi du Jeûne fédéral (the Monday after
//   the third Sunday of September), Noël.
// - Neuchâtel: Nouvel An, 1er mars (Instauration de la République),
//   Vendredi saint, 1er mai, Ascension, 1er août, Noël; 2 January and
//   26 December only when they fall on a Monday (Nouvel An or Noël on a
//   Sunday).
// - Jura: Loi sur les jours fériés officiels et le repos dominical du
//   31 août 2022 (RSJU 555.1), article 3.
// - Fribourg: État de Fribourg, « Jour férié, dimanche, jour chômé »
//   (article 20a LTr): the holidays of the canton's Catholic part, where most
//   of it lives.
// - Valais: Nouvel An, Saint-Joseph (19 March), Ascension, Fête-Dieu,
//   1er août, Assomption, Toussaint, Immaculée Conception, Noël.
// - Cross-checked with python-holidays (holidays/countries/switzerland.py),
//   KDE's KHolidays (holiday_ch_fr), the République et canton de Genève's
//   own list (jours-feries), and the Fédération des Entreprises Romandes'
//   table of the French-speaking cantons.
// - Suisse (jours fériés fédéraux): the days kept throughout the country,
//   Nouvel An, Ascension, 1er août and Noël (Loi sur le travail, article
//   20a, and the Constitution's article 110), for users of another canton.
// Easter and Pentecost, Sundays, are named as on every sheet.

#include "core/regions/regions.hpp"

namespace dodurada::regions {

namespace {

constexpr unsigned kMonday = 2;
constexpr unsigned kSunday = 1;

constexpr Holiday kNewYear{"Nouvel An", FixedDay{1, 1}};
constexpr Holiday kBerchtold{"Saint-Berchtold", FixedDay{1, 2}};
constexpr Holiday kGoodFriday{"Vendredi saint", AfterEaster{-2}};
constexpr Holiday kEaster{"Pâques", AfterEaster{0}};
constexpr Holiday kEasterMonday{"Lundi de Pâques", AfterEaster{1}};
constexpr Holiday kAscension{"Ascension", AfterEaster{39}};
constexpr Holiday kPentecost{"Pentecôte", AfterEaster{49}};
constexpr Holiday kWhitMonday{"Lundi de Pentecôte", AfterEaster{50}};
constexpr Holiday kCorpusChristi{"Fête-Dieu", AfterEaster{60}};
constexpr Holiday kNationalDay{"Fête nationale", FixedDay{8, 1}};
constexpr Holiday kAssumption{"Assomption", FixedDay{8, 15}};
constexpr Holiday kAllSaints{"Toussaint", FixedDay{11, 1}};
constexpr Holiday kImmaculate{"Immaculée Conception", FixedDay{12, 8}};
constexpr Holiday kChristmas{"Noël", FixedDay{12, 25}};
constexpr Holiday kLabourDay{"Fête du Travail", FixedDay{5, 1}};

constexpr auto kGeneva = std::to_array<Holiday>({
    kNewYear,
    kNationalDay,
    kChristmas,
    {"Restauration de la République", FixedDay{12, 31}},
    {"Jeûne genevois", NthWeekday{9, kSunday, 1, 4}},
    kGoodFriday,
    kEaster,
    kEasterMonday,
    kAscension,
    kPentecost,
    kWhitMonday,
});

constexpr auto kVaud = std::to_array<Holiday>({
    kNewYear,
    kBerchtold,
    kNationalDay,
    kChristmas,
    {"Lundi du Jeûne fédéral", NthWeekday{9, kSunday, 3, 1}},
    kGoodFriday,
    kEaster,
    kEasterMonday,
    kAscension,
    kPentecost,
    kWhitMonday,
});

constexpr auto kNeuchatel = std::to_array<Holiday>({
    kNewYear,
    {"Saint-Berchtold", FixedDay{1, 2, kMonday}},
    {"Instauration de la République", FixedDay{3, 1}},
    kLabourDay,
    kNationalDay,
    kChristmas,
    {"Saint-Étienne", FixedDay{12, 26, kMonday}},
    kGoodFriday,
    kEaster,
    kAscension,
    kPentecost,
});

constexpr auto kJura = std::to_array<Holiday>({
    kNewYear,
    kBerchtold,
    kLabourDay,
    {"Plébiscite jurassien", FixedDay{6, 23}},
    kNationalDay,
    kAssumption,
    kAllSaints,
    kChristmas,
    kGoodFriday,
    kEaster,
    kEasterMonday,
    kAscension,
    kPentecost,
    kWhitMonday,
    kCorpusChristi,
});

constexpr auto kFribourg = std::to_array<Holiday>({
    kNewYear,
    kNationalDay,
    kAssumption,
    kAllSaints,
    kImmaculate,
    kChristmas,
    kGoodFriday,
    kEaster,
    kAscension,
    kPentecost,
    kCorpusChristi,
});

constexpr auto kValais = std::to_array<Holiday>({
    kNewYear,
    {"Saint-Joseph", FixedDay{3, 19}},
    kNationalDay,
    kAssumption,
    kAllSaints,
    kImmaculate,
    kChristmas,
    kEaster,
    kAscension,
    kPentecost,
    kCorpusChristi,
});

constexpr auto kFederal = std::to_array<Holiday>({
    kNewYear,
    kNationalDay,
    kChristmas,
    kEaster,
    kAscension,
    kPentecost,
});

// Mothers' day on the second Sunday of May, fathers' day on the first
// Sunday of June.
constexpr auto kCivilDays = std::to_array<Holiday>({
    {"Fête des mères", NthWeekday{5, kSunday, 2}},
    {"Fête des pères", NthWeekday{6, kSunday, 1}},
});

const std::array<HolidayRegion, 7> kRegions = {{
    {"ch", "Suisse (jours fériés fédéraux)", kFederal, "Europe/Zurich", kCivilDays},
    {"ch-ge", "Genève", kGeneva, "Europe/Zurich", kCivilDays},
    {"ch-vd", "Vaud", kVaud, "Europe/Zurich", kCivilDays},
    {"ch-ne", "Neuchâtel", kNeuchatel, "Europe/Zurich", kCivilDays},
    {"ch-ju", "Jura", kJura, "Europe/Zurich", kCivilDays},
    {"ch-fr", "Fribourg", kFribourg, "Europe/Zurich", kCivilDays},
    {"ch-vs", "Valais", kValais, "Europe/Zurich", kCivilDays},
}};

}  // namespace

std::span<const HolidayRegion> switzerland() { return kRegions; }

}  // namespace dodurada::regions
