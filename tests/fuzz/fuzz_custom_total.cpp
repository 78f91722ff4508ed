// What the user types as a custom character total: empty text abandons the
// choice, a number outside 10..99999 or no number gives "99", anything else
// becomes the number as plain decimal text after a sign blank.

#include "check.h"
#include "engine/numbers.h"
#include "settings/customtotal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// A blank, digits, and at most one decimal point followed by digits: no
// sign, no exponent, no prefix.
bool plainDecimalAfterBlank(const std::string& text)
{
    if (text.size() < 2 || text[0] != ' ') {
        return false;
    }
    bool point = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point || i == 1 || i + 1 == text.size()) {
                return false;
            }
            point = true;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const std::optional<std::string> entry = kelvane::customTotalEntry(typed);

    if (typed.empty()) {
        FUZZ_CHECK(!entry);
        return 0;
    }
    FUZZ_CHECK(entry.has_value());

    const double value = kelvane::typedNumber(typed);
    FUZZ_CHECK(std::isfinite(value));
    const bool inRange = value >= kelvane::kCustomTotalMin && value <= kelvane::kCustomTotalMax;
    if (*entry == "99") {
        // " 99" would be the typed 99; the bare "99" is the fallback only.
        FUZZ_CHECK(!inRange);
        return 0;
    }
    FUZZ_CHECK(inRange);
    FUZZ_CHECK(plainDecimalAfterBlank(*entry));

    // The caption reads back to a total in range, and is that total's own
    // caption. It holds 15 significant digits, so it is the typed value to
    // within rounding in the last of them.
    const double shown = kelvane::typedNumber(*entry);
    FUZZ_CHECK(shown >= kelvane::kCustomTotalMin && shown <= kelvane::kCustomTotalMax);
    FUZZ_CHECK(kelvane::withSignBlank(shown) == *entry);
    FUZZ_CHECK(kelvane::customTotalEntry(*entry) == entry);
    FUZZ_CHECK(std::fabs(shown - value) <= 1e-14 * value);
    return 0;
}
