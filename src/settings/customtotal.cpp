/*
 * Checks a typed total against the custom range and formats it for the total label.
 */
#include "settings/customtotal.h"

#include "engine/numbers.h"

namespace kelvane {

std::optional<std::string> customTotalEntry(std::string_view typed)
{
    if (typed.empty()) {
        return std::nullopt;
    }
    const double value = typedNumber(typed);
    // The test is written negated, so a NaN value also fails it and falls to 99.
    if (!(value >= kCustomTotalMin && value <= kCustomTotalMax)) {
        return std::string("99");
    }
    return withSignBlank(value);
}

} // namespace kelvane
