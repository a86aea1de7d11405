#pragma once
// The moon's four main phases, by the algorithm of Jean Meeus (Astronomical
// Algorithms, 2nd ed., chapter 49): within a minute of published tables over
// the almanac's years.

#include <chrono>
#include <string_view>
#include <vector>

namespace dodurada {

enum class MoonPhase { New, FirstQuarter, Full, LastQuarter };

struct MoonEvent {
  MoonPhase phase;
  std::chrono::sys_seconds instant;  // UTC
};

// The phases whose instant falls in `year` (UTC), in time order.
std::vector<MoonEvent> moonPhasesOfYear(int year);

// The UTC instant of a Julian Ephemeris Day (dynamical time), ΔT by Espenak
// and Meeus.
std::chrono::sys_seconds instantOfEphemerisDay(double jde);

// "Nouvelle lune", "Premier quartier", "Pleine lune", "Dernier quartier".
std::string_view moonPhaseName(MoonPhase phase);

}  // namespace dodurada
