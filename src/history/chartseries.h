#pragma once
// The arithmetic of the 成绩记录 window's chart, with no Qt: which points
// it draws of runs in the order recorded, and its speed axis.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kelvane {

// A run as the chart sees it.
struct ChartRun {
    double timeMs = 0;      // its start, ms since the epoch
    long long localDay = 0; // the Julian day it was typed on, where it was typed
    double speed = 0;
    double accuracy = 0;
    bool weakKeys = false; // drawn with 按薄弱键出题
};

struct ChartPoint {
    double x = 0; // ms since the epoch
    double y = 0;
    bool operator==(const ChartPoint&) const = default;
};

// A point a run up to `runsLimit` runs; beyond, a point a day, the mean
// (time, speed, accuracy) of the day's runs, with the slowest and the
// fastest of them as a band (and a point a week, Monday to Sunday, when the
// days would be more than `daysLimit`): ten thousand runs read as a trend,
// not a solid block of zigzags.
struct ChartSeries {
    enum class Span { Run, Day, Week };
    Span span = Span::Run;
    std::vector<ChartPoint> speed;
    std::vector<ChartPoint> accuracy;
    // With days or weeks: the lowest and the highest run of each point.
    std::vector<ChartPoint> speedLow, speedHigh, accuracyLow, accuracyHigh;
    // The speed points of the runs drawn with 按薄弱键出题 (of the days or
    // weeks with such runs).
    std::vector<ChartPoint> weakKeys;
    double fastest = 0; // the highest speed drawn, band included
    // The earliest and the latest start, ms since the epoch; none without runs.
    std::optional<double> first, last;
};
inline constexpr std::size_t kChartRuns = 100;
inline constexpr std::size_t kChartDays = 400;
ChartSeries chartSeries(std::span<const ChartRun> runs, std::size_t runsLimit = kChartRuns,
                        std::size_t daysLimit = kChartDays);

// The speed axis for runs up to `fastest`: from 0 to a round top a tenth or
// more above it, in at most six round steps (1, 2 or 5 times a power of
// ten). The same runs give the same axis whatever was shown before.
struct AxisScale {
    double top = 0;
    int ticks = 0;
};
AxisScale speedAxisScale(double fastest);

} // namespace kelvane
