// The names to wish of every day against Debian's list of French names
// (tests/data/saints/fetes.txt): the day's first name is one of the list's
// for that day, save on the days the table below names, where the sheet
// follows another reference.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "core/date_text.hpp"
#include "core/day_line_text.hpp"

namespace dodurada {
namespace {

// The days where the sheet's name is not among the list's, and why.
const std::map<std::string, std::string> kElsewhere = {
    {"01-01", "Ste Marie, Mère de Dieu"},  // the General Roman Calendar's feast
    {"01-25", "Conversion de S. Paul"},
    {"02-02", "Présentation du Seigneur"},
    {"02-11", "Notre-Dame de Lourdes"},
    {"02-21", "S. Pierre Damien"},  // the list's "Pierre-Damien"
    {"03-25", "Annonciation"},      // the list has no name
    {"04-08", "Ste Julie"},         // printed calendars
    {"04-15", "S. Paterne"},
    {"04-29", "Ste Catherine de Sienne"},
    {"05-01", "S. Joseph, artisan"},  // the list has no name for these
    {"05-08", "S. Désiré"},
    {"05-13", "Ste Rolande"},
    {"05-27", "S. Augustin de Cantorbéry"},
    {"05-31", "Visitation de la Vierge Marie"},
    {"06-10", "S. Landry"},
    {"07-16", "Notre-Dame du Mont-Carmel"},
    {"08-06", "Transfiguration"},
    {"08-13", "S. Hippolyte"},   // the list's "Hyppolite"
    {"08-19", "S. Jean Eudes"},  // the list's "Jean-Eudes"
    {"08-24", "S. Barthélemy"},  // the list's "Barthélémy"
    {"09-08", "Nativité de la Vierge Marie"},
    {"09-14", "La Croix glorieuse"},
    {"10-17", "S. Baudouin"},  // the list's "Baudoin"
    {"11-01", "Tous les saints"},
    {"11-02", "Commémoration des défunts"},
    {"11-21", "Présentation de la Vierge Marie"},
    {"12-08", "Immaculée Conception"},
    {"12-12", "Ste J.-F. de Chantal"},  // the list's "Chantal"
};

// "Ste Geneviève" → "Geneviève"; "S. Pierre Damien" → "Pierre"; "S. Jean-Marie" → "Jean-Marie".
std::string firstName(std::string_view text) {
  for (const std::string_view title : {"S. ", "Ste ", "Sts "}) {
    if (text.starts_with(title)) text.remove_prefix(title.size());
  }
  return std::string{text.substr(0, text.find_first_of(" ,"))};
}

TEST(NamesToWish, EveryDayIsOneOfDebiansNamesOrAnotherReferences) {
  std::ifstream file(DODURADA_SAINTS_DATA);
  std::map<std::string, std::set<std::string>> listed;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    listed[line.substr(0, 5)].insert(line.substr(6));
  }
  ASSERT_EQ(listed.size(), 351U);
  SheetForm form{"MM-dd"};
  form.saints = true;
  std::set<std::string> seen;
  for (DaySerial day = encodeDate(2024, 1, 1); day <= encodeDate(2024, 12, 31);
       day += std::chrono::days{1}) {
    const std::string key = shortDateText(day, "MM-dd");
    const std::vector<std::string> extras = dayLineExtras(day, form);
    ASSERT_EQ(extras.size(), 1U) << key;
    const std::string name = extras[0].substr(kExtraSeparator.size());
    seen.insert(name);
    if (const auto elsewhere = kElsewhere.find(key); elsewhere != kElsewhere.end()) {
      EXPECT_EQ(name, elsewhere->second) << key;
      continue;
    }
    const std::set<std::string>& names = listed[key];
    EXPECT_TRUE(
        names.contains(firstName(name)) ||
        std::any_of(names.begin(), names.end(),
                    [&](const std::string& each) { return firstName(name).starts_with(each); }))
        << key << " " << name;
  }
  EXPECT_GT(seen.size(), 340U);  // a name a day, not one for all
}

}  // namespace
}  // namespace dodurada
