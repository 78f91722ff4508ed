#pragma once
// What a custom character total typed by the user becomes in the total label.

#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

inline constexpr double kCustomTotalMin = 10;
inline constexpr double kCustomTotalMax = 99999;

// The caption for the total label: the typed number (blanks before it, a
// decimal point, an exponent, &H and &O read as in typedNumber) as plain
// decimal text after a sign blank (" 1000"); "99" when the number lies outside
// 10..99999 or the text does not start with one. Empty text gives nothing:
// the choice is abandoned.
std::optional<std::string> customTotalEntry(std::string_view typed);

} // namespace kelvane
