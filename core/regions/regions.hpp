#pragma once
// The holiday regions of each country, in the order the user is offered them.
// Each country's file cites the texts its tables follow.

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "core/holidays.hpp"

namespace dodurada::regions {

std::span<const HolidayRegion> france();
std::span<const HolidayRegion> belgium();
std::span<const HolidayRegion> luxembourg();
std::span<const HolidayRegion> monaco();
std::span<const HolidayRegion> switzerland();
std::span<const HolidayRegion> quebec();

// A table followed by the holidays a region adds to it.
template <std::size_t N, std::size_t M>
constexpr std::array<Holiday, N + M> with(const std::array<Holiday, N>& table,
                                          const std::array<Holiday, M>& added) {
  std::array<Holiday, N + M> joined{};
  std::copy(table.begin(), table.end(), joined.begin());
  std::copy(added.begin(), added.end(), joined.begin() + N);
  return joined;
}

}  // namespace dodurada::regions
