#pragma once
// The practice run: Start with its countdown, Stop, the run clock, the
// statistics refresh and the end-of-run test. What is drawn, shown and
// judged is the drill's that the display style's row names (engine/drill.h);
// the engine keeps what every drill shares. The choices are read each time
// they are needed.

#include "engine/drill.h"
#include "engine/runchoices.h"
#include "engine/runobserver.h"
#include "engine/runsounds.h"
#include "engine/textrun.h"
#include "platform/clock.h"
#include "platform/codes.h"
#include "platform/random.h"
#include "platform/ticker.h"
#include "window/controls.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvane {

struct EngineContext {
    EngineControls controls;
    const RunChoices& choices;
    const Clock& clock;
    Random& random;
    RunSounds& sounds;
    bool liveTimers = true;
    // Opens the File menu at the pointer (Alt+A).
    std::function<void()> popupFileMenu = {};
    // Told of the run's moments (the run history); may be null.
    RunObserver* observer = nullptr;
    // Makes the drills beyond the key practice (the Chinese drills' module);
    // null, or a null drill made: their styles refuse to start.
    MakeDrill makeDrill = {};
};

// The statistics captions as a refresh writes them; accuracy and speed are
// left as they are when there is nothing to show yet.
struct StatisticsCaptions {
    QString count;
    QString hits;
    std::optional<QString> accuracy;
    std::optional<QString> speed;
};

class PracticeEngine final : private DrillReport {
public:
    explicit PracticeEngine(EngineContext context);
    ~PracticeEngine() override;

    // Start-up: the falling label reset.
    void load();

    void jijiankaishi_Click();  // "typing start": Start
    void jijiantingzhi_Click(); // "typing stop": Stop
    // The window is closing (退出, or the close box): a run still counting
    // ends `how`.
    void endRun(RunEnd how);
    // One step of the five-second countdown; runs every 20 ms while it lasts.
    void countdownTick();
    bool isCountingDown() const { return m_countingDown; }

    // "character": the drill draws and shows the next target.
    void zifu();
    // A key went down: `keyCode` is its virtual-key code, `modifiers` every
    // modifier bit held with it (ShiftBit | CtrlBit | AltBit).
    void Form_KeyDown(KeyCode keyCode, int modifiers);
    // The run clock: the time shown and the drill's tick (the falling
    // character's step).
    void Timer1_Timer();
    // First part of every Timer2 tick.
    void refreshStatistics();
    // What refreshStatistics writes, without writing it.
    StatisticsCaptions statisticsCaptions() const;
    // The same as numbers (what the observer is told as the run ends).
    RunFigures statisticsFigures() const;

    // Weights for the items the current style draws, in their order (the
    // weak-key practice): the targets of a key style's set, or drilledItems
    // of a drill; empty weights, or another style checked, draw every
    // member alike.
    void setDrawWeights(int style, std::vector<double> weights);
    // The items (UTF-8) the current style and level draw from; empty for a
    // drill of keys or of a passage (or before its data has come).
    std::vector<std::string> drilledItems() const;
    // Whether the current style's drill draws items of its own.
    bool drawsItems() { return drillOfStyle(displayStyle()).hasItems(); }
    // Last part of every Timer3 tick.
    void endOfRunTest();

    // Whether the target's key may blink and its finger light now.
    bool isTargetKeyShown() const;
    // The labels of the keyboard panel the drill of `style` shows.
    DrillLabels labelsOf(int style);

    // A display style or the edition was chosen: the drill refuses what it
    // cannot do (a run it cannot go on with ends).
    void drillChoicesChanged();
    // The Wubi code table, or the one line that says why there is none.
    void setWubiTable(const WubiTableResult& result);
    // The style menu chose `style`: its drill shows, the drill left hides;
    // a run goes on under the new drill where it can.
    void styleShown(int style);
    // The typing line of a drill that types through the input method: what
    // it committed (with its preedit), and Backspace.
    void textInput(const QString& commit, const QString& preedit);
    void textBackspace();

    // The drill of `kind`, made when first asked for.
    Drill& drillOf(DrillKind kind);
    template <class D> D& drill() { return static_cast<D&>(drillOf(D::kKind)); }
    // The drill the run follows now.
    Drill& currentDrill() { return *m_current; }

    // Whether a run is counting: the run clock is enabled.
    bool isRunning() const { return m_timer1.isEnabled(); }
    Ticker& Timer1() { return m_timer1; }

    PracticeState& state() { return m_state; }
    const PracticeState& state() const { return m_state; }

    // The choices the run follows.
    double level() const { return m_context.choices.level(); }
    double total() const { return m_context.choices.total(); }
    int displayStyle() const { return m_context.choices.displayStyle(); }

    static constexpr int kBottomLimit = kFallBottomLimit; // twips

private:
    // DrillReport: the drill's moments, stamped and told on.
    void targetDrawn(TargetCode targetCode) override;
    void pressJudged(KeyCode keyCode, bool correct) override;
    void fellOut() override;
    void itemShown(std::string_view item) override;
    void answerJudged(const Answer& answer) override;

    // Stops the run clock; a run that was counting ends `how`.
    void stopRun(RunEnd how);
    // What a verdict does to the panel, the sounds and the target.
    void apply(Verdict verdict);
    // The drill the style's row names.
    Drill& drillOfStyle(int style);
    // The weights set for `style`, else none.
    std::span<const double> drawWeightsOf(int style) const;

    EngineContext m_context;
    const EngineControls& m_c;
    PracticeState m_state;
    WubiSource m_wubi;
    std::map<DrillKind, std::unique_ptr<Drill>> m_drills; // made when first asked for
    Drill* m_current = nullptr;
    // Accuracy and speed as last written to the panel, which keeps them
    // while a refresh has nothing new to show.
    std::optional<double> m_shownAccuracy;
    std::optional<double> m_shownSpeed;
    Ticker m_timer1;
    Ticker m_countdown;
    bool m_countingDown = false;
    double m_countdownStart = 0;
    int m_drawWeightsStyle = -1;
    std::vector<double> m_drawWeights;
    // The run's figures: its items summed from the answers, and what a
    // drill left during the run ended with.
    ItemAccumulator m_items;
    DrillFigures m_leftFigures;
};

} // namespace kelvane
