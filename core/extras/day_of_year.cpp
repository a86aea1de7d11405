// " – 172e jour", " – 1er jour": the day's rank in its year.

#include "core/date_text.hpp"
#include "core/extras/extras.hpp"

namespace dodurada::extras {

void dayOfYear(DaySerial day, const SheetForm&, std::vector<std::string>& texts) {
  const auto rank = (day - encodeDate(decodeDate(day).year, 1, 1)).count() + 1;
  texts.push_back(std::string{kExtraSeparator} + decimalText(static_cast<unsigned>(rank)) +
                  (rank == 1 ? "er" : "e") + " jour");
}

std::string shortDayOfYear(std::string_view text) { return replaced(text, " jour", " j."); }

}  // namespace dodurada::extras
