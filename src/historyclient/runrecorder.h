#pragma once
// Turns what the practice run tells its observer into run records: the
// key practice's figures summed by a RunAccumulator, the panel's figures
// and the drill's figures the run ends with, the choices it ran with, the
// wall clock's start and end. Whatever it does happens after the run has
// done its own work, and costs the window's thread only the summing and the
// hand-over (the history writes off this thread).

#include "engine/practiceengine.h"
#include "history/runrecord.h"
#include "platform/clock.h"

#include <QDateTime>
#include <functional>

namespace kelvane {

// A time as ISO 8601 with its UTC offset, to the second
// ("2026-12-13T18:04:05+08:00"; "+00:00" at UTC).
std::string isoWithOffset(const QDateTime& time);

// The choices the run went with (its figures come with its end); `weakKeys`:
// whether 按薄弱键出题 is ticked.
RunPanel panelOf(const PracticeEngine& engine, bool weakKeys);

class RunRecorder final : public RunObserver {
public:
    struct Context {
        const Clock& clock;
        // The choices of the run, at its end.
        std::function<RunPanel()> panel;
        // Hands a finished run on (to the history).
        std::function<void(const RunRecord&)> keep;
        // The wall clock, local time; the system's when empty.
        std::function<QDateTime()> wallClock = {};
    };

    explicit RunRecorder(Context context);

    void runBegan(double now) override;
    void targetDrawn(TargetCode targetCode, double now) override;
    void pressJudged(KeyCode keyCode, bool correct, double now) override;
    void fellOut(double now) override;
    void itemShown(std::string_view item, double now) override;
    void answerJudged(const Answer& answer, double now) override;
    void runEnded(RunEnd how, double now, const RunFigures& figures,
                  const DrillFigures& drill) override;

private:
    std::string wallTime() const;

    Context m_context;
    RunAccumulator m_run;
};

} // namespace kelvane
