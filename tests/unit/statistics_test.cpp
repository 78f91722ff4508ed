#include "engine/statistics.h"

#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(Statistics, RunTimeSplitsIntoMinutesSecondsAndTenthsWithinTheHour)
{
    struct Case {
        double elapsed;
        PanelTime shown;
    };
    const std::vector<Case> cases = {
        {0, {0, 0, 0}},       {0.95, {0, 0, 9}},    {59.99, {0, 59, 9}},
        {60, {1, 0, 0}},      {75.02, {1, 15, 0}},  {3599.95, {59, 59, 9}},
        {3600.25, {0, 0, 2}}, {3725.55, {2, 5, 5}}, {86400 + 61.5, {1, 1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(splitRunTime(c.elapsed), c.shown);
    }
}

TEST(Statistics, ShownMinutesAddSecondsAndTenths)
{
    EXPECT_DOUBLE_EQ(shownMinutes(0, 45, 0), 0.75);
    EXPECT_DOUBLE_EQ(shownMinutes(2, 30, 6), 2.51);
    EXPECT_DOUBLE_EQ(shownMinutes(0, 0, 0), 0);
}

TEST(Statistics, AccuracyCountsAttemptsUpToTheTotalAndRoundsHalvesToEven)
{
    struct Case {
        int hits;
        int count;
        double total;
        std::optional<double> percent;
    };
    const std::vector<Case> cases = {
        {0, 0, 50, std::nullopt}, // no attempt yet: the caption stays
        {10, 11, 50, 91},         // 90.9
        {1, 8, 50, 12},           // 12.5 to the even 12
        {7, 8, 50, 88},           // 87.5 to the even 88
        {1, 200, 2000, 0},        // 0.5 to the even 0
        {3, 200, 2000, 2},        // 1.5 to 2
        {10, 11, 10, 100},        // past the total: the total is the base
        {10, 10, 10.5, 100},      // a fractional total above the count
        {5, 11, 10.5, 48},        // 47.6, over the fractional total
        {0, 1, 0, std::nullopt},  // a total of 0 gives no base
        {4, 4, 4, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << "/" << c.count << " of " << c.total);
        EXPECT_EQ(accuracyPercent(c.hits, c.count, c.total), c.percent);
    }
}

TEST(Statistics, SpeedIsWholeHitsPerMinuteRoundedHalvesToEven)
{
    struct Case {
        int hits;
        double minutes;
        std::optional<double> speed;
    };
    const std::vector<Case> cases = {
        {30, 0.75, 40},
        {0, 0.75, 0},
        {1, 0.4, 2},          // 2.5 to the even 2
        {3, 2, 2},            // 1.5 to 2
        {5, 0, std::nullopt}, // no time shown yet
        {100, 1.0 / 600, 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << " in " << c.minutes);
        EXPECT_EQ(charactersPerMinute(c.hits, c.minutes), c.speed);
    }
}

} // namespace
} // namespace kelvane
