// How long the almanac takes to compose a sheet and to compute two centuries of feasts.

#include <benchmark/benchmark.h>

#include "core/movable_feasts.hpp"
#include "core/date_text.hpp"
#include "core/french_names.hpp"
#include "core/month_sheet.hpp"

namespace {

using namespace dodurada;

void composeOneMonthSheet(benchmark::State& state) {
  // Made once, outside the timed loop, so its construction is not measured; the form below is
  // rebuilt on each pass and counts.
  const std::string headerYear = "2024";
  for (auto _ : state) {
    const SheetForm form{std::string{kDefaultShortDatePattern}};
    MonthSheet sheet = composeMonthSheet(
        SheetRequest{encodeDate(2024, 5, 1), frenchMonthName(5), headerYear, form});
    benchmark::DoNotOptimize(sheet);
  }
}
BENCHMARK(composeOneMonthSheet);

// One iteration covers 200 years, both ends included, so the time per year is the reported time
// divided by 200.
void feastsOf1900To2099(benchmark::State& state) {
  for (auto _ : state) {
    for (std::uint16_t year = 1900; year <= 2099; ++year) {
      MovableFeasts feasts = movableFeasts(year);
      // Keeps the compiler from dropping a result nobody reads.
      benchmark::DoNotOptimize(feasts);
    }
  }
}
BENCHMARK(feastsOf1900To2099);

}  // namespace
