// The number readers take what the user types and what captions hold; the
// writers produce the captions the readers read back.

#include "check.h"
#include "engine/numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

namespace {

// Every fuzz input is fed to both readers as it stands, so whatever the bytes are, each reader
// must return a finite value, and putting a blank and a tab in front must not change either value.
void checkReaders(std::string_view text)
{
    const double leading = kelvane::leadingNumber(text);
    const double typed = kelvane::typedNumber(text);
    FUZZ_CHECK(std::isfinite(leading));
    FUZZ_CHECK(std::isfinite(typed));
    // Leading blanks are skipped.
    const std::string blanked = " \t" + std::string(text);
    FUZZ_CHECK(kelvane::leadingNumber(blanked) == leading);
    FUZZ_CHECK(kelvane::typedNumber(blanked) == typed);
}

// For a finite value the result must be a whole number no more than 0.5 away, and an exact tie
// goes to the even side: 2.5 gives 2 and 3.5 gives 4.
void checkRounding(double value)
{
    const double rounded = kelvane::roundHalfEven(value);
    if (!std::isfinite(value)) {
        return; // only: no crash
    }
    FUZZ_CHECK(std::isfinite(rounded));
    FUZZ_CHECK(rounded == std::floor(rounded));
    const double distance = std::fabs(rounded - value);
    FUZZ_CHECK(distance <= 0.5);
    if (distance == 0.5) {
        // A negative tie such as -2.5 gives -2, and fmod(-2, 2) is -0, which compares equal to 0.
        FUZZ_CHECK(std::fmod(rounded, 2.0) == 0);
    }
}

// Values the caption writes without an exponent.
bool plainInCaption(double value)
{
    const double magnitude = std::fabs(value);
    // Zero counts as plain, but a value like 0.00005 is below 1e-4 and does not.
    return value == 0 || (magnitude >= 1e-4 && magnitude < 1e15);
}

void checkSignBlank(double value)
{
    const std::string text = kelvane::withSignBlank(value);
    FUZZ_CHECK(!text.empty());
    if (!std::isfinite(value)) {
        return; // only: no crash
    }
    // Negative zero is not below zero, so it gets the blank, just as positive values do.
    FUZZ_CHECK(text[0] == (value < 0 ? '-' : ' '));
    if (plainInCaption(value)) {
        // Fifteen significant digits: the last one may be rounded.
        const double back = kelvane::leadingNumber(text);
        // The tolerance is relative to the value, so it allows for rounding in the fifteenth
        // significant digit at any magnitude.
        FUZZ_CHECK(std::fabs(back - value) <= 1e-14 * std::fabs(value));
    }
}

// A number of at most fifteen significant digits reads back exactly.
void checkDecimalRoundTrip(long long digits, int scale)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Digits are capped at fifteen and scale at 0..15, so the index stays in bounds; for example,
    // 12345 with scale 2 gives 123.45.
    const double value = static_cast<double>(digits) / kPowers[scale];
    if (!plainInCaption(value)) {
        return;
    }
    const std::string text = kelvane::withSignBlank(value);
    FUZZ_CHECK(kelvane::leadingNumber(text) == value);
    FUZZ_CHECK(kelvane::typedNumber(text) == value);
}

void checkZeroPadded(long long value, int digits)
{
    const std::string text = kelvane::zeroPadded(value, digits);
    std::string_view rest = text;
    if (value < 0) {
        FUZZ_CHECK(!rest.empty() && rest.front() == '-');
        rest.remove_prefix(1);
    }
    // Width may be -2..40, and a width of zero or less still requires at least one digit.
    FUZZ_CHECK(!rest.empty() && static_cast<long long>(rest.size()) >= digits);
    for (char c : rest) {
        FUZZ_CHECK(c >= '0' && c <= '9');
    }
    // The negation is done in unsigned arithmetic, so the lowest long long value does not
    // overflow.
    const unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
    const std::size_t firstNonZero = rest.find_first_not_of('0');
    // Leading zeros are stripped, and an all-zero text stands for "0".
    const std::string_view significant =
        firstNonZero == std::string_view::npos ? std::string_view("0") : rest.substr(firstNonZero);
    FUZZ_CHECK(significant == std::to_string(magnitude));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    checkReaders(std::string_view(reinterpret_cast<const char*>(data), size));

    FuzzedDataProvider input(data, size);
    double raw = 0;
    // A short input yields fewer than eight bytes, and the bytes not copied keep raw's zero.
    const std::vector<std::uint8_t> rawBytes = input.ConsumeBytes<std::uint8_t>(sizeof raw);
    if (!rawBytes.empty()) {
        std::memcpy(&raw, rawBytes.data(), rawBytes.size());
    }
    checkRounding(raw);
    checkSignBlank(raw);

    const long long digits =
        input.ConsumeIntegralInRange<long long>(-999'999'999'999'999, 999'999'999'999'999);
    const int scale = input.ConsumeIntegralInRange<int>(0, 15);
    checkDecimalRoundTrip(digits, scale);
    // Halving an odd number gives exact ties such as 7 / 2 = 3.5.
    checkRounding(static_cast<double>(digits) / 2);

    const long long padded = input.ConsumeIntegral<long long>();
    const int width = input.ConsumeIntegralInRange<int>(-2, 40);
    checkZeroPadded(padded, width);
    return 0;
}
