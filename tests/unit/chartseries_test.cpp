// The chart's arithmetic: a point a run, then a day, then a week; the
// speed axis.
#include "history/chartseries.h"
#include "history/runtable.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Up to the limit a point a run; beyond, a point a day (a week when the
// days are too many), the mean of its runs, with its slowest and fastest
// run as a band; the axis still spans them all.
TEST(HistoryChart, ManyRunsAreDrawnAsDailyMeansWithTheirRunsAsABand)
{
    // Every day from 1 January 2026, local to UTC+8: at 08:00 a run at
    // speed 30, at 20:00 one at 90 (accuracy 60 and 62).
    const Moment start = *parseMoment("2026-01-01T08:00:00+08:00");
    constexpr double kHalfDay = 12 * 3600 * 1000.0;
    const auto runs = [&](int n) {
        std::vector<ChartRun> list;
        for (int i = 0; i < n; ++i) {
            list.push_back({.timeMs = static_cast<double>(start.msSinceEpoch) + kHalfDay * i,
                            .localDay = start.localDay + i / 2,
                            .speed = i % 2 == 0 ? 30.0 : 90.0,
                            .accuracy = 60.0 + 2 * (i % 2),
                            .weakKeys = false});
        }
        return list;
    };
    const auto at = [&](double halfDays) {
        return static_cast<double>(start.msSinceEpoch) + kHalfDay * halfDays;
    };

    const ChartSeries few = chartSeries(runs(4), 4, 10);
    EXPECT_EQ(few.span, ChartSeries::Span::Run);
    EXPECT_EQ(few.speed,
              (std::vector<ChartPoint>{{at(0), 30}, {at(1), 90}, {at(2), 30}, {at(3), 90}}));
    EXPECT_TRUE(few.speedHigh.empty());
    EXPECT_EQ(few.fastest, 90);

    // Two runs a day: the day's mean at 14:00, the band from 30 to 90.
    const ChartSeries days = chartSeries(runs(20), 4, 10);
    EXPECT_EQ(days.span, ChartSeries::Span::Day);
    ASSERT_EQ(days.speed.size(), 10U);
    EXPECT_EQ(days.speed[0], (ChartPoint{at(0.5), 60}));
    EXPECT_EQ(days.accuracy[0], (ChartPoint{at(0.5), 61}));
    EXPECT_EQ(days.speedLow[9], (ChartPoint{at(18.5), 30}));
    EXPECT_EQ(days.speedHigh[9], (ChartPoint{at(18.5), 90}));
    EXPECT_EQ(days.accuracyLow[0].y, 60);
    EXPECT_EQ(days.accuracyHigh[0].y, 62);
    EXPECT_EQ(days.fastest, 90); // the band is on the axis
    EXPECT_EQ(days.first, at(0));
    EXPECT_EQ(days.last, at(19));

    // Beyond the days' limit: weeks, Monday to Sunday (1 January 2026 is a
    // Thursday: the first week holds four days).
    const ChartSeries weeks = chartSeries(runs(40), 4, 10);
    EXPECT_EQ(weeks.span, ChartSeries::Span::Week);
    EXPECT_EQ(weeks.speed.size(), 4U); // 1-4, 5-11, 12-18, 19-20 January
    EXPECT_EQ(weeks.speedHigh[0].y, 90);
    EXPECT_EQ(weeks.speed[1].y, 60);
    EXPECT_FALSE(chartSeries({}).first.has_value());
}

TEST(HistoryChart, TheSpeedAxisEndsOnARoundNumberATenthAboveTheFastest)
{
    struct Case {
        double fastest;
        double top;
        int ticks;
    };
    const Case cases[] = {
        {0, 10, 6},    {5, 10, 6},      {42, 50, 6},    {46, 60, 7},
        {136, 150, 4}, {1000, 1200, 7}, {98.5, 120, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fastest);
        const AxisScale scale = speedAxisScale(c.fastest);
        EXPECT_EQ(scale.top, c.top);
        EXPECT_EQ(scale.ticks, c.ticks);
    }
}

// The moments the history writes, as the chart and the table read them:
// the instant, the offset, and the day where the run was typed.
TEST(HistoryMoment, ReadsTheInstantTheOffsetAndTheLocalDay)
{
    struct Case {
        const char* iso;
        long long ms;
        int offset;
        long long day;
    };
    const Case cases[] = {
        {"1970-01-01T00:00:00Z", 0, 0, 2440588},
        {"2026-12-13T18:04:05+08:00", 1797156245000, 8 * 3600, 2461388},
        {"2026-12-13T01:00:00-05:30", 1797143400000, -(5 * 3600 + 1800), 2461388},
        {"2026-12-13T01:00:00.250+01:00", 1797120000000, 3600, 2461388}, // the fraction left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iso);
        const std::optional<Moment> moment = parseMoment(c.iso);
        ASSERT_TRUE(moment.has_value());
        EXPECT_EQ(moment->msSinceEpoch, c.ms);
        EXPECT_EQ(moment->offsetSeconds, c.offset);
        EXPECT_EQ(moment->localDay, c.day);
    }
    for (const char* bad : {"", "2026-12-13", "2026-12-13T18:04:05", "2026-13-13T18:04:05Z",
                            "2026-12-13 18:04:05+08:00", "2026-12-13T18:04:05+0800"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseMoment(bad).has_value());
    }
}

} // namespace
} // namespace kelvane
