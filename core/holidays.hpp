#pragma once
// French public holidays and movable feasts, as the sheet labels them.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "core/movable_feasts.hpp"

namespace dodurada {

struct Holiday {
  std::string_view label;
  // A fixed holiday's key is "dd/mm/" followed by the year; a movable
  // feast's key is one of the year's feast texts.
  std::variant<std::string_view, std::string MovableFeasts::*> key;
  std::size_t paddedLength;  // in characters
};

// In the order the sheet tests them: a later match overrides an earlier one.
std::span<const Holiday> holidayTable();

inline constexpr std::size_t kPlainDayLabelLength = 43;

// The label of the day whose short-date text is `dateText`: the padded name of
// the last matching holiday, or 43 spaces.
std::string holidayLabel(std::string_view dateText, unsigned year, const MovableFeasts& feasts);

}  // namespace dodurada
