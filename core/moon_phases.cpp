/*
 * Computes the instants of the moon's phases in a year. moonPhasesOfYear steps through lunation
 * numbers k by quarters; phaseJde turns each into a dynamical-time day by adding periodic
 * corrections to a mean phase, and instantOfEphemerisDay converts that to UTC seconds. Only then
 * is the instant tested against the year, because k gives just a rough idea of the date. The
 * fraction of k selects the correction table, and the quarter's number doubles as the MoonPhase
 * value.
 */
#include "core/moon_phases.hpp"

#include <array>
#include <cmath>
#include <numbers>

namespace dodurada {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// One periodic term: coefficient × E^power × sin(m·M + mp·M′ + f·F + o·Ω).
struct Term {
  double coefficient;
  int power;
  int m, mp, f, o;
};

// Meeus' tables of chapter 49 for the new and the full moon: the same
// arguments, slightly different coefficients.
struct SyzygyTerm {
  double newMoon, fullMoon;
  int power;
  int m, mp, f, o;
};
constexpr std::array<SyzygyTerm, 25> kSyzygy = {{
    {-0.40720, -0.40614, 0, 0, 1, 0, 0},   {0.17241, 0.17302, 1, 1, 0, 0, 0},
    {0.01608, 0.01614, 0, 0, 2, 0, 0},     {0.01039, 0.01043, 0, 0, 0, 2, 0},
    {0.00739, 0.00734, 1, -1, 1, 0, 0},    {-0.00514, -0.00515, 1, 1, 1, 0, 0},
    {0.00208, 0.00209, 2, 2, 0, 0, 0},     {-0.00111, -0.00111, 0, 0, 1, -2, 0},
    {-0.00057, -0.00057, 0, 0, 1, 2, 0},   {0.00056, 0.00056, 1, 1, 2, 0, 0},
    {-0.00042, -0.00042, 0, 0, 3, 0, 0},   {0.00042, 0.00042, 1, 1, 0, 2, 0},
    {0.00038, 0.00038, 1, 1, 0, -2, 0},    {-0.00024, -0.00024, 1, -1, 2, 0, 0},
    {-0.00017, -0.00017, 0, 0, 0, 0, 1},   {-0.00007, -0.00007, 0, 2, 1, 0, 0},
    {0.00004, 0.00004, 0, 0, 2, -2, 0},    {0.00004, 0.00004, 0, 3, 0, 0, 0},
    {0.00003, 0.00003, 0, 1, 1, -2, 0},    {0.00003, 0.00003, 0, 0, 2, 2, 0},
    {-0.00003, -0.00003, 0, 1, 1, 2, 0},   {0.00003, 0.00003, 0, -1, 1, 2, 0},
    {-0.00002, -0.00002, 0, -1, 1, -2, 0}, {-0.00002, -0.00002, 0, 1, 3, 0, 0},
    {0.00002, 0.00002, 0, 0, 4, 0, 0},
}};

// Splits the shared table at compile time into plain Term arrays, so phaseJde can run the same
// loop for every phase.
constexpr std::array<Term, 25> syzygyTerms(bool full) {
  std::array<Term, 25> terms{};
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const SyzygyTerm& t = kSyzygy[i];
    terms[i] = {full ? t.fullMoon : t.newMoon, t.power, t.m, t.mp, t.f, t.o};
  }
  return terms;
}
constexpr std::array<Term, 25> kNewMoon = syzygyTerms(false);
constexpr std::array<Term, 25> kFullMoon = syzygyTerms(true);

// Serves both quarters; what sets the first apart from the last is the W correction in phaseJde.
constexpr std::array<Term, 25> kQuarter = {{
    {-0.62801, 0, 0, 1, 0, 0}, {0.17172, 1, 1, 0, 0, 0},    {-0.01183, 1, 1, 1, 0, 0},
    {0.00862, 0, 0, 2, 0, 0},  {0.00804, 0, 0, 0, 2, 0},    {0.00454, 1, -1, 1, 0, 0},
    {0.00204, 2, 2, 0, 0, 0},  {-0.00180, 0, 0, 1, -2, 0},  {-0.00070, 0, 0, 1, 2, 0},
    {-0.00040, 0, 0, 3, 0, 0}, {-0.00034, 1, -1, 2, 0, 0},  {0.00032, 1, 1, 0, 2, 0},
    {0.00032, 1, 1, 0, -2, 0}, {-0.00028, 2, 2, 1, 0, 0},   {0.00027, 1, 1, 2, 0, 0},
    {-0.00017, 0, 0, 0, 0, 1}, {-0.00005, 0, -1, 1, -2, 0}, {0.00004, 0, 0, 2, 2, 0},
    {-0.00004, 0, 1, 1, 2, 0}, {0.00004, 0, -2, 1, 0, 0},   {0.00003, 0, 1, 1, -2, 0},
    {0.00003, 0, 3, 0, 0, 0},  {0.00002, 0, 0, 2, -2, 0},   {0.00002, 0, -1, 1, 2, 0},
    {-0.00002, 0, 1, 3, 0, 0},
}};

// The additional corrections of all phases: A1 … A14 as a + b·k, and their
// coefficients (A1 also has −0.009173 T²).
struct Planetary {
  double a, b, coefficient;
};
// The order matters for the first entry: phaseJde applies the extra T² term to index 0.
constexpr std::array<Planetary, 14> kPlanetary = {{
    {299.77, 0.107408, 0.000325},
    {251.88, 0.016321, 0.000165},
    {251.83, 26.651886, 0.000164},
    {349.42, 36.412478, 0.000126},
    {84.66, 18.206239, 0.000110},
    {141.74, 53.303771, 0.000062},
    {207.14, 2.453732, 0.000060},
    {154.84, 7.306860, 0.000056},
    {34.52, 27.261239, 0.000047},
    {207.19, 0.121824, 0.000042},
    {291.34, 1.844379, 0.000040},
    {161.72, 24.198154, 0.000037},
    {239.56, 25.513099, 0.000035},
    {331.55, 3.592518, 0.000023},
}};

// ΔT = TT − UT in seconds, by the polynomials of Espenak and Meeus.
double deltaT(double year) {
  // The two branches meet at 2050, where both give about 93.0 seconds, so instants do not jump
  // there. For 2024 the first gives 62.92 + 7.73 + 3.22 = 73.87.
  if (year < 2050) {
    const double t = year - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (year - 1820) / 100;
  return -20 + 32 * u * u - 0.5628 * (2150 - year);
}

// The Julian Ephemeris Day of phase `k` (an integer, + 0.25, 0.5 or 0.75).
double phaseJde(double k) {
  // Centuries since 2000, as a century holds about 1236.85 lunations.
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  double jde =
      2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  // Scales the terms that depend on the sun's anomaly M, through their power of 1 or 2; power 0
  // leaves a term as it is.
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double m = radians(2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3);
  const double mp =
      radians(201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4);
  const double f =
      radians(160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4);
  const double omega = radians(124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3);

  // floor rather than truncation keeps the fraction positive before 2000: k = -0.75 gives 0.25, a
  // first quarter.
  const double fraction = k - std::floor(k);
  // This must stay a reference to one of the tables: the quarter test below compares addresses,
  // and a copy would never match. Fractions near neither 0 nor 0.5 take the quarter table, so k
  // has to be a multiple of 0.25.
  const auto& terms =
      fraction < 0.1 ? kNewMoon : (std::abs(fraction - 0.5) < 0.1 ? kFullMoon : kQuarter);
  for (const Term& term : terms) {
    jde += term.coefficient * std::pow(e, term.power) *
           std::sin(term.m * m + term.mp * mp + term.f * f + term.o * omega);
  }
  if (&terms == &kQuarter) {
    const double w = 0.00306 - 0.00038 * e * std::cos(m) + 0.00026 * std::cos(mp) -
                     0.00002 * std::cos(mp - m) + 0.00002 * std::cos(mp + m) +
                     0.00002 * std::cos(2 * f);
    // The correction moves the first quarter (0.25) later and the last (0.75) earlier by the same
    // W.
    jde += fraction < 0.5 ? w : -w;
  }
  for (std::size_t i = 0; i < kPlanetary.size(); ++i) {
    double angle = kPlanetary[i].a + kPlanetary[i].b * k;
    if (i == 0) angle -= 0.009173 * t2;
    jde += kPlanetary[i].coefficient * std::sin(radians(angle));
  }
  return jde;
}

// The Julian day of 1 January 1970 at 0h UTC; the half is there because Julian days begin at noon.
constexpr double kUnixEpochJd = 2440587.5;

}  // namespace

std::chrono::sys_seconds instantOfEphemerisDay(double jde) {
  // An approximate year is enough here, as ΔT changes by only about a second a year or less in the
  // near term.
  const double year = 2000 + (jde - 2451545.0) / 365.25;
  // Subtracting ΔT takes dynamical time to universal time. For jde 2451545.0, 10957.5 days make
  // 946728000 s, less 62.92, rounded to 946727937: 1 January 2000, 11:58:57.
  const double seconds = (jde - kUnixEpochJd) * 86400.0 - deltaT(year);
  return std::chrono::sys_seconds{std::chrono::seconds{std::llround(seconds)}};
}

std::vector<MoonEvent> moonPhasesOfYear(int year) {
  using namespace std::chrono;
  const sys_seconds start{sys_days{std::chrono::year{year} / January / 1}};
  const sys_seconds end{sys_days{std::chrono::year{year + 1} / January / 1}};
  std::vector<MoonEvent> events;
  // k = 0 is the new moon of 6 January 2000; a year holds about 12.37 lunations.
  const double first = std::floor((year - 2000) * 12.3685) - 2;
  // Sixteen lunations leave a margin around the year. For 2024, floor(24 × 12.3685) - 2 = 294, so
  // k runs from 294 to 309, while the year's first new moon, on 11 January, is k = 297. Rising k
  // and quarter also give the events their time order.
  for (double k = first; k < first + 16; k += 1) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      const sys_seconds instant = instantOfEphemerisDay(phaseJde(k + quarter * 0.25));
      // The end is excluded, so a phase at midnight on 1 January belongs to the new year alone.
      if (instant >= start && instant < end) {
        // Relies on MoonPhase listing its values in the order of the quarters, 0 = New to 3 =
        // LastQuarter; moonPhaseName indexes its names by the same order.
        events.push_back({static_cast<MoonPhase>(quarter), instant});
      }
    }
  }
  return events;
}

std::string_view moonPhaseName(MoonPhase phase) {
  static constexpr std::array<std::string_view, 4> kNames = {"Nouvelle lune", "Premier quartier",
                                                             "Pleine lune", "Dernier quartier"};
  return kNames[static_cast<std::size_t>(phase)];
}

}  // namespace dodurada
