#pragma once
// Turns what the practice run tells its observer into run records: the
// figures summed by a RunAccumulator, the panel read at the end, the wall
// clock's start and end. Whatever it does happens after the run has done
// its own work, and costs the window's thread only the summing and the
// hand-over (the history writes off this thread).

#include "engine/practiceengine.h"
#include "history/runrecord.h"
#include "platform/clock.h"
#include "window/controls.h"

#include <QDateTime>
#include <functional>

namespace kelvane {

// A time as ISO 8601 with its UTC offset, to the second
// ("2026-12-13T18:04:05+08:00"; "+00:00" at UTC).
std::string isoWithOffset(const QDateTime& time);

// The statistics panel as it stands (or as the next refresh writes it) and
// the choices the run went with.
RunPanel panelOf(const PracticeEngine& engine, const Controls& controls);

class RunRecorder final : public RunObserver {
public:
    struct Context {
        const Clock& clock;
        // The panel at the end of the run.
        std::function<RunPanel()> panel;
        // Hands a finished run on (to the history).
        std::function<void(const RunRecord&)> keep;
        // The wall clock, local time; the system's when empty.
        std::function<QDateTime()> wallClock = {};
        // The text drill's judge of the run ending, null outside it.
        std::function<const TextJudge*()> textJudge = {};
    };

    explicit RunRecorder(Context context);

    void runBegan(double now) override;
    void targetDrawn(TargetCode targetCode, double now) override;
    void pressJudged(KeyCode keyCode, bool correct, double now) override;
    void fellOut(double now) override;
    void runEnded(RunEnd how, double now) override;
    void itemShown(std::string_view item, double now) override;

    // The window is closing (exit or close box): a run still counting ends
    // here.
    void endOpenRun(RunEnd how);

private:
    std::string wallTime() const;

    Context m_context;
    RunAccumulator m_run;
    ItemAccumulator m_items;
    double m_began = 0;
};

} // namespace kelvane
