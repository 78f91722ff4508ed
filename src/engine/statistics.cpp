/*
 * Does the panel's arithmetic for run time, accuracy and speed; a result with no base comes back
 * as nullopt.
 */
#include "engine/statistics.h"

#include "engine/numbers.h"

#include <cmath>

namespace kelvane {

PanelTime splitRunTime(double elapsedSeconds)
{
    // Example: 3725.37 s gives hours 1, minutes 2, seconds 5 and tenths 3, and the panel gets 2, 5
    // and 3, since the hours are dropped.
    const double hours = std::floor(elapsedSeconds / 3600);
    const double minutes = std::floor((elapsedSeconds - 3600 * hours) / 60);
    const double seconds = std::floor(elapsedSeconds - 3600 * hours - 60 * minutes);
    const double tenths = std::floor((elapsedSeconds - std::floor(elapsedSeconds)) * 10);
    return {static_cast<long long>(minutes), static_cast<long long>(seconds),
            static_cast<long long>(tenths)};
}

double shownMinutes(double minutes, double seconds, double tenths)
{
    return minutes + seconds / 60 + tenths / 600;
}

std::optional<double> accuracyPercent(int hits, int count, double total)
{
    if (count == 0) {
        return std::nullopt;
    }
    // Attempts beyond the total count as the total: 12 hits of 15 with total 10 gives 120.
    const double base = count <= total ? count : total;
    if (base == 0) {
        return std::nullopt;
    }
    return roundHalfEven(hits / base * 100);
}

std::optional<double> charactersPerMinute(int hits, double minutes)
{
    if (minutes == 0) {
        return std::nullopt;
    }
    return roundHalfEven(hits / minutes);
}

} // namespace kelvane
