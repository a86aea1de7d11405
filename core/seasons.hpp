#pragma once
// The equinoxes and solstices, by Jean Meeus' method (Astronomical
// Algorithms, 2nd ed., chapter 27): within a minute over the almanac's years.

#include <array>
#include <chrono>
#include <string_view>

namespace dodurada {

enum class Season { Spring, Summer, Autumn, Winter };

// The instants (UTC) the seasons of `year` start: March equinox, June
// solstice, September equinox, December solstice.
std::array<std::chrono::sys_seconds, 4> seasonStarts(int year);

// "Printemps", "Été", "Automne", "Hiver".
std::string_view seasonName(Season season);

}  // namespace dodurada
