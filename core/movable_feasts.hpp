#pragma once
// Easter, Pentecost and Ascension of a year, as dd/mm/yyyy texts.

#include <cstdint>
#include <string>

#include "core/date.hpp"

namespace dodurada {

struct MovableFeasts {
  std::string paques;     // Easter Sunday
  std::string pentecote;  // Pentecost Sunday, Easter + 49 days
  std::string ascension;  // Ascension Thursday, Easter + 39 days

  friend bool operator==(const MovableFeasts&, const MovableFeasts&) = default;
};

// Easter Sunday of the year. Table-driven: the true Gregorian date for 1900 … 2099.
DaySerial easterSunday(std::uint16_t year);

// Table-driven: true Gregorian dates for 1900 … 2099; well-formed texts for any year.
MovableFeasts movableFeasts(std::uint16_t year);

}  // namespace dodurada
