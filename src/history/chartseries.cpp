/*
 * Turns recorded runs into chart series and picks the chart's speed axis. chartSeries first finds
 * the earliest and latest start over all runs. If there are at most `runsLimit` runs, it plots one
 * point per run; otherwise it groups runs by local day, or by week when the days go past
 * `daysLimit`, and plots each group's mean with its lowest and highest run as bands.
 * speedAxisScale chooses a round step of 1, 2 or 5 times a power of ten.
 */
#include "history/chartseries.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kelvane {

ChartSeries chartSeries(std::span<const ChartRun> runs, std::size_t runsLimit,
                        std::size_t daysLimit)
{
    ChartSeries chart;
    for (const ChartRun& run : runs) {
        // value_or(run.timeMs) lets the first run set both ends; with no runs, both stay empty.
        chart.first = std::min(chart.first.value_or(run.timeMs), run.timeMs);
        chart.last = std::max(chart.last.value_or(run.timeMs), run.timeMs);
    }
    // Up to the limit, for example 100 runs with the default, the span stays Run and the band
    // vectors stay empty.
    if (runs.size() <= runsLimit) {
        for (const ChartRun& run : runs) {
            chart.speed.push_back({run.timeMs, run.speed});
            chart.accuracy.push_back({run.timeMs, run.accuracy});
            chart.fastest = std::max(chart.fastest, run.speed);
            if (run.weakKeys) {
                chart.weakKeys.push_back({run.timeMs, run.speed});
            }
        }
        return chart;
    }
    // By the day the run was typed on, where it was typed.
    struct Bucket {
        double time = 0, speed = 0, accuracy = 0;
        double slowest = 0, fastest = 0, leastAccurate = 0, mostAccurate = 0;
        long long runs = 0;
        bool weakKeys = false;
    };
    const auto group = [&](bool weeks) {
        std::map<long long, Bucket> buckets;
        for (const ChartRun& run : runs) {
            // A Julian day's remainder by 7 counts from Monday.
            const long long key = weeks ? run.localDay - run.localDay % 7 : run.localDay;
            Bucket& b = buckets[key];
            // The first run in a bucket sets its lowest and highest values, so the zero defaults
            // never enter the min or max.
            if (b.runs == 0) {
                b.slowest = b.fastest = run.speed;
                b.leastAccurate = b.mostAccurate = run.accuracy;
            }
            ++b.runs;
            // Start times are summed and averaged later, so each point sits at the mean start of
            // its runs.
            b.time += run.timeMs;
            b.speed += run.speed;
            b.accuracy += run.accuracy;
            b.slowest = std::min(b.slowest, run.speed);
            b.fastest = std::max(b.fastest, run.speed);
            b.leastAccurate = std::min(b.leastAccurate, run.accuracy);
            b.mostAccurate = std::max(b.mostAccurate, run.accuracy);
            b.weakKeys = b.weakKeys || run.weakKeys;
        }
        return buckets;
    };
    chart.span = ChartSeries::Span::Day;
    std::map<long long, Bucket> buckets = group(false);
    // With 401 distinct days and the default limit, grouping runs again by week.
    if (buckets.size() > daysLimit) {
        chart.span = ChartSeries::Span::Week;
        buckets = group(true);
    }
    for (const auto& [key, b] : buckets) {
        const auto n = static_cast<double>(b.runs);
        const double time = b.time / n;
        chart.speed.push_back({time, b.speed / n});
        chart.accuracy.push_back({time, b.accuracy / n});
        chart.speedLow.push_back({time, b.slowest});
        chart.speedHigh.push_back({time, b.fastest});
        chart.accuracyLow.push_back({time, b.leastAccurate});
        chart.accuracyHigh.push_back({time, b.mostAccurate});
        chart.fastest = std::max(chart.fastest, b.fastest);
        if (b.weakKeys) {
            chart.weakKeys.push_back({time, b.speed / n});
        }
    }
    return chart;
}

AxisScale speedAxisScale(double fastest)
{
    // With fastest 47, wanted is 51.7, rough is 8.62 and power is 1; no multiple from 1 to 5
    // reaches 8.62, so step stays 10, steps is 6, top is 60 and there are 7 ticks counting 0. With
    // fastest 0: wanted 10, step 2, top 10, 6 ticks.
    const double wanted = std::max(10.0, fastest * 1.1);
    const double rough = wanted / 6;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (const double m : {1.0, 2.0, 5.0}) {
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    }
    // The 1e-9 keeps an exact multiple from rounding up: for wanted 10 and step 2 this gives 5
    // steps, not 6.
    const int steps = static_cast<int>(std::ceil(wanted / step - 1e-9));
    return {step * steps, steps + 1};
}

} // namespace kelvane
