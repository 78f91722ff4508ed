#pragma once
// One recorded run as the history keeps it, and the accumulator that builds
// it from what the run tells its observer.

#include "engine/runobserver.h"
#include "history/drillfigures.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// The name of each way of ending as the history writes it ("total", "stop",
// "exit", "close").
std::string_view runEndName(RunEnd how);
std::optional<RunEnd> runEndFromName(std::string_view name);

// What one target did in one run.
struct TargetFigures {
    TargetCode target{};
    long long shown = 0;
    long long hits = 0;
    long long misses = 0;        // wrong keys and falls out while it was the target
    long long reactionMsSum = 0; // from being drawn to its correct press
    long long reactionCount = 0;
    std::map<KeyCode, long long> wrongKeys; // key pressed instead -> times

    bool operator==(const TargetFigures&) const = default;
};

// The statistics panel at the end of a run, and the choices it ran with.
struct RunPanel {
    int style = 0;
    std::string styleCaption; // UTF-8, as the menu shows it
    double level = 0;
    double total = 0;
    // The panel's figures as the run told them (RunFigures).
    double count = 0, hits = 0, accuracy = 0, speed = 0;
    bool weakKeys = false; // drawn with 按薄弱键出题 ticked

    bool operator==(const RunPanel&) const = default;
};

struct RunRecord {
    std::string startedAt; // ISO 8601 with the UTC offset, to the second
    std::string endedAt;
    RunEnd endedBy = RunEnd::Total;
    RunPanel panel;
    long long runMs = 0;                // from the run clock's start to the end, program's clock
    std::vector<TargetFigures> targets; // in ascending code order
    DrillFigures drill;                 // what the run's drill ended with

    bool operator==(const RunRecord&) const = default;
};

// Sums one run's figures as the run goes; pure arithmetic on the program's
// clock. A run that reached its total is always recorded; one stopped before
// it began, or before any key or answer was judged, is not. A run gives at
// most one record.
class RunAccumulator {
public:
    void begin(double now, std::string startedAt);
    void targetDrawn(TargetCode targetCode, double now);
    void pressJudged(KeyCode keyCode, bool correct, double now);
    void fellOut(double now);
    // A drill's answer (its figures come with the run's end).
    void answerJudged();
    // Closes the run: its record, or none when nothing is to be recorded.
    // The panel is kept as it was, but for the speed of a run of an hour or
    // more: the panel's leaves the hours out, the record's is over runMs.
    std::optional<RunRecord> end(RunEnd how, double now, std::string endedAt, RunPanel panel,
                                 DrillFigures drill = {});

    bool isOpen() const { return m_open; }
    long long judged() const { return m_judged; }

private:
    TargetFigures& current();

    bool m_open = false;
    std::string m_startedAt;
    double m_began = 0;
    std::optional<TargetCode> m_target;
    double m_drawnAt = 0;
    long long m_judged = 0;
    std::map<TargetCode, TargetFigures> m_targets;
};

} // namespace kelvane
