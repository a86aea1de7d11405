/*
 * Finds the UTC instants of a year's equinoxes and solstices and names the seasons in French. For
 * each season a polynomial gives a mean instant as a Julian ephemeris day, a sum of periodic terms
 * corrects it, and instantOfEphemerisDay converts the result to UTC. The season's index ties the
 * tables, the results and the names together, so all must keep the order of Season.
 */
#include "core/seasons.hpp"

#include <cmath>
#include <numbers>

#include "core/moon_phases.hpp"

namespace dodurada {

namespace {

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Table 27.C: A cos(B + C T), B and C in degrees.
struct Term {
  // a counts in 0.00001 day: 485 is at most about 7 minutes. c is per Julian century.
  double a, b, c;
};
constexpr std::array<Term, 24> kTerms = {{
    {485, 324.96, 1934.136},  {203, 337.23, 32964.467}, {199, 342.08, 20.186},
    {182, 27.85, 445267.112}, {156, 73.14, 45036.886},  {136, 171.52, 22518.443},
    {77, 222.54, 65928.934},  {74, 296.72, 3034.906},   {70, 243.58, 9037.513},
    {58, 119.81, 33718.147},  {52, 297.17, 150.678},    {50, 21.02, 2281.226},
    {45, 247.54, 29929.562},  {44, 325.15, 31555.956},  {29, 60.93, 4443.417},
    {18, 155.12, 67555.328},  {17, 288.79, 4562.452},   {16, 198.04, 62894.029},
    {14, 199.76, 31436.921},  {12, 95.39, 14577.848},   {12, 287.11, 31931.756},
    {12, 320.81, 34777.259},  {9, 227.73, 1222.114},    {8, 15.45, 16859.074},
}};

// Table 27.B (years 1000 to 3000): the mean instants, Y in millennia from 2000.
constexpr std::array<std::array<double, 5>, 4> kMean = {{
    {2451623.80984, 365242.37404, 0.05169, -0.00411, -0.00057},
    {2451716.56767, 365241.62603, 0.00325, 0.00888, -0.00030},
    {2451810.21715, 365242.01767, -0.11575, 0.00337, 0.00078},
    {2451900.05952, 365242.74049, -0.06223, -0.00823, 0.00032},
}};

double seasonJde(int year, std::size_t season) {
  const double y = (year - 2000) / 1000.0;
  const auto& c = kMean[season];
  const double jde0 = c[0] + y * (c[1] + y * (c[2] + y * (c[3] + y * c[4])));
  // Julian centuries of 36525 days since J2000.0; about 0.242 for March 2024, where y is 0.024.
  const double t = (jde0 - 2451545.0) / 36525;
  const double w = radians(35999.373 * t - 2.47);
  // Stays between about 0.967 and 1.034, so the division below never meets zero.
  const double dl = 1 + 0.0334 * std::cos(w) + 0.0007 * std::cos(2 * w);
  double s = 0;
  for (const Term& term : kTerms) s += term.a * std::cos(radians(term.b + term.c * t));
  return jde0 + 0.00001 * s / dl;
}

}  // namespace

std::array<std::chrono::sys_seconds, 4> seasonStarts(int year) {
  std::array<std::chrono::sys_seconds, 4> starts{};
  for (std::size_t season = 0; season < starts.size(); ++season) {
    starts[season] = instantOfEphemerisDay(seasonJde(year, season));
  }
  return starts;
}

std::string_view seasonName(Season season) {
  // UTF-8 bytes of "Été"; the t is no hex digit, so it ends the escape before it.
  static constexpr std::array<std::string_view, 4> kNames = {"Printemps", "\xC3\x89t\xC3\xA9",
                                                             "Automne", "Hiver"};
  return kNames[static_cast<std::size_t>(season)];
}

}  // namespace dodurada
