#pragma once
// The arithmetic of the statistics panel: the run clock split as the panel
// shows it, accuracy and characters per minute, rounded halves to even.

#include <optional>

namespace kelvane {

// Elapsed run time as the panel shows it: whole minutes within the hour (the
// hours are dropped), whole seconds within the minute, and tenths.
struct PanelTime {
    long long minutes = 0;
    long long seconds = 0;
    long long tenths = 0;
    friend bool operator==(const PanelTime&, const PanelTime&) = default;
};
PanelTime splitRunTime(double elapsedSeconds);

// Minutes from the numbers of the panel's minutes, seconds and tenths.
double shownMinutes(double minutes, double seconds, double tenths);

// Hits as a whole percentage of the attempts, counted up to the total;
// nullopt while there is no attempt (or the total is 0): the caption then
// keeps what it shows.
std::optional<double> accuracyPercent(int hits, int count, double total);

// Hits per minute of the shown time, whole; nullopt while no time is shown.
std::optional<double> charactersPerMinute(int hits, double minutes);

} // namespace kelvane
