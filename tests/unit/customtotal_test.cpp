#include "settings/customtotal.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

struct TotalCase {
    const char* typed;
    std::optional<std::string> entry;
};

// What a typed custom total becomes in the total label.
TEST(CustomTotal, TypedEntries)
{
    const std::vector<TotalCase> cases = {
        {"10", " 10"},
        {"99999", " 99999"},
        {"10.5", " 10.5"},
        {"12abc", " 12"},
        {"1e3", " 1000"},
        {"&H10", " 16"},
        {"&O777", " 511"},
        {"  200", " 200"},
        {"99", " 99"},
        {"99999.0", " 99999"},
        // Outside 10..99999 or not a number: "99" without the blank.
        {"9", "99"},
        {"9.5", "99"},
        {"9.999", "99"},
        {"99999.5", "99"},
        {"100000", "99"},
        {"1e300", "99"},
        {"1e999", "99"},
        {"abc", "99"},
        {"-20", "99"},
        {"&H", "99"},
        {"&HFFFFFFFFFFFFFFFFFFFF", "99"},
        {" ", "99"},
        {"５０", "99"}, // full-width digits are not a number here
        // An empty entry abandons the choice.
        {"", std::nullopt},
    };
    for (const TotalCase& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(customTotalEntry(c.typed), c.entry);
    }
}

} // namespace
} // namespace kelvane
