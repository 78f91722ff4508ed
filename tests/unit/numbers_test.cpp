/*
 * Checks the helpers the program uses to read numbers from text and write them back. leadingNumber
 * and typedNumber parse captions and typed text, roundHalfEven breaks ties toward even,
 * withSignBlank formats with a blank sign, and zeroPadded pads clock fields. Each test is a table
 * traced case by case.
 */
#include "engine/numbers.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct NumberCase {
    const char* text;
    double leading;
    double typed;
};

// Captions and typed text as the program reads them back.
TEST(Numbers, LeadingAndTypedNumbers)
{
    // leadingNumber stops before an exponent or an &H/&O prefix, so "1e3" gives 1. typedNumber
    // reads both, so "1e3" gives 1000 and "&H10" gives 16. "&O9" has no octal digit and gives 0,
    // and "1e400" gives 0 for typedNumber.
    const std::vector<NumberCase> cases = {
        {"50", 50, 50},   {"  3", 3, 3},     {" 10.5", 10.5, 10.5}, {"12abc", 12, 12},
        {"1e3", 1, 1000}, {"1E+2x", 1, 100}, {"2.5e-1", 2.5, 0.25}, {"1e", 1, 1},
        {"&H10", 0, 16},  {"&hff", 0, 255},  {"&O17", 0, 15},       {"&O9", 0, 0},
        {"&H", 0, 0},     {"-20", -20, -20}, {"abc", 0, 0},         {"", 0, 0},
        {"   ", 0, 0},    {".5", 0.5, 0.5},  {"7.", 7, 7},          {"99999", 99999, 99999},
        {"1e400", 1, 0},  {"自定义", 0, 0},  {"00", 0, 0},          {"09", 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.leading);
        EXPECT_DOUBLE_EQ(typedNumber(c.text), c.typed);
    }
}

TEST(Numbers, RoundsHalvesToEven)
{
    // Only exact halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. -0.5 gives
    // negative zero, which EXPECT_DOUBLE_EQ accepts as 0.
    const std::vector<std::pair<double, double>> cases = {
        {12.5, 12},   {13.5, 14}, {0.5, 0},   {1.5, 2},   {2.4999, 2}, {2.5001, 3},
        {90.909, 91}, {0, 0},     {100, 100}, {-0.5, -0}, {-1.5, -2},
    };
    for (const auto& [value, rounded] : cases) {
        SCOPED_TRACE(value);
        EXPECT_DOUBLE_EQ(roundHalfEven(value), rounded);
    }
}

TEST(Numbers, WritesABlankInPlaceOfThePlusSign)
{
    const std::vector<std::pair<double, std::string>> cases = {
        {12, " 12"},     {0, " 0"},         {10.5, " 10.5"}, {-3, "-3"},
        {1000, " 1000"}, {99999, " 99999"}, {-0.0, " 0"},    {0.1 + 0.2, " 0.3"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(withSignBlank(value), text);
    }
}

TEST(Numbers, ZeroPadsClockFields)
{
    EXPECT_EQ(zeroPadded(7, 2), "07");
    EXPECT_EQ(zeroPadded(59, 2), "59");
    // The width is a minimum, so 123 keeps all three digits. For negatives the minus sign goes
    // before the zeros.
    EXPECT_EQ(zeroPadded(123, 2), "123");
    EXPECT_EQ(zeroPadded(0, 1), "0");
    EXPECT_EQ(zeroPadded(-7, 2), "-07");
    // The most negative value has no positive counterpart to negate into.
    EXPECT_EQ(zeroPadded(std::numeric_limits<long long>::min(), 1), "-9223372036854775808");
}

} // namespace
} // namespace kelvane
