#pragma once
// The time zones the sheet's form asks about, answered from the system's
// time zone database through Qt (the core has none: GCC 12's library has no
// std::chrono zones).

#include <chrono>
#include <string_view>

namespace dodurada {

// The system time zone's offset from UTC at an instant.
std::chrono::seconds systemOffset(std::chrono::sys_seconds instant);

// A zone's ("Europe/Paris") offset from UTC at an instant; none for a zone
// the database does not know.
std::chrono::seconds zoneOffset(std::string_view zone, std::chrono::sys_seconds instant);

}  // namespace dodurada
