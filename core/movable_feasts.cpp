#include "core/movable_feasts.hpp"

#include <array>

#include "core/date.hpp"
#include "core/date_text.hpp"

namespace dodurada {

namespace {

// Day of the paschal full moon for each remainder of the golden number by 3.
constexpr std::array<int, 3> kFullMoonTable = {14, 4, 24};

struct Correction {
  int from;
  int to;
};
// Applied in this order, each to the value the previous one left.
constexpr std::array<Correction, 3> kCorrections = {{{19, 18}, {22, 23}, {-12, 17}}};

// Day of the month of the paschal full moon: above 19 in March, otherwise in April.
int fullMoonDay(unsigned year) {
  const int g = static_cast<int>(year % 19);
  int d = kFullMoonTable[static_cast<std::size_t>(g % 3)] - g;
  for (const Correction& correction : kCorrections) {
    if (d == correction.from) d = correction.to;
  }
  if (d < 1) d += 31;
  return d;
}

}  // namespace

DaySerial easterSunday(std::uint16_t year) {
  const int moonDay = fullMoonDay(year);
  const unsigned moonMonth = moonDay > 19 ? 3 : 4;
  const DaySerial fullMoon = encodeDate(year, moonMonth, static_cast<unsigned>(moonDay));
  // The Sunday after the full moon; a Sunday full moon gives the next one.
  return addDays(fullMoon, 8 - static_cast<int>(weekdayNumber(fullMoon)));
}

MovableFeasts movableFeasts(std::uint16_t year) {
  const Date easterDate = decodeDate(easterSunday(year));
  const std::string yearText = decimalText(year);

  MovableFeasts feasts;
  feasts.paques =
      twoDigitText(easterDate.day) + "/0" + decimalText(easterDate.month) + "/" + yearText;

  // Pentecost and Ascension by arithmetic on the day of the month.
  const int e = easterDate.day;
  int p = e + 19;
  bool pentecostInJune = false;
  if (p > 31) {
    p -= 31;
    pentecostInJune = easterDate.month == 4;
  }
  const std::string pentecostMonth = pentecostInJune ? "/06/" : "/05/";
  feasts.pentecote = twoDigitText(static_cast<unsigned>(p)) + pentecostMonth + yearText;

  int a = e + 9;
  if (a > 31) a -= 31;
  const std::string ascensionMonth = a > p ? "/05/" : pentecostMonth;
  feasts.ascension = twoDigitText(static_cast<unsigned>(a)) + ascensionMonth + yearText;
  return feasts;
}

}  // namespace dodurada
