#pragma once
// The practice run: Start with its countdown, Stop, target generation, key
// judging, the run clock with the falling character, the statistics refresh
// and the end-of-run test. The choices are read each time they are needed.

#include "engine/runchoices.h"
#include "engine/runsounds.h"
#include "platform/clock.h"
#include "platform/codes.h"
#include "platform/random.h"
#include "platform/ticker.h"
#include "window/controls.h"

#include <array>
#include <functional>

namespace kelvane {

struct PracticeState {
    TargetCode targetCode{};
    double fallX = 0; // twips
    int fallStep = 0;
    int count = 0;
    int hits = 0;
    double runStart = 0; // clock seconds
};

// What the run shows: the falling target, the countdown and the statistics.
struct EngineControls {
    Label* xialuozifu = nullptr;      // "falling character": the falling target
    std::array<Label*, 5> daojishi{}; // "countdown": 1..4 its captions and digits
    std::array<Label*, 8> Label3{};   // the statistics values, kLevelValue .. kSpeedValue
    Label* tenths = nullptr;          // Label2(kTenthsLabel): tenths of a second
};

struct EngineContext {
    EngineControls controls;
    const RunChoices& choices;
    const Clock& clock;
    Random& random;
    RunSounds& sounds;
    bool liveTimers = true;
    // Opens the File menu at the pointer (Alt+A).
    std::function<void()> popupFileMenu;
};

class PracticeEngine {
public:
    explicit PracticeEngine(EngineContext context);

    // Start-up: the falling label reset.
    void load();

    void jijiankaishi_Click();  // "typing start": Start
    void jijiantingzhi_Click(); // "typing stop": Stop
    // One step of the five-second countdown; runs every 20 ms while it lasts.
    void countdownTick();
    bool isCountingDown() const { return m_countingDown; }

    // "character": draws the next target, sizes and places the falling label.
    void zifu();
    // A key went down: `keyCode` is its virtual-key code, `modifiers` every
    // modifier bit held with it (ShiftBit | CtrlBit | AltBit).
    void Form_KeyDown(KeyCode keyCode, int modifiers);
    // The run clock: the time shown and one step of the falling character.
    void Timer1_Timer();
    // First part of every Timer2 tick.
    void refreshStatistics();
    // Last part of every Timer3 tick.
    void endOfRunTest();

    // Whether a run is counting: the run clock is enabled.
    bool isRunning() const { return m_timer1.isEnabled(); }
    Ticker& Timer1() { return m_timer1; }

    PracticeState& state() { return m_state; }
    const PracticeState& state() const { return m_state; }

    // The choices the run follows.
    double level() const { return m_context.choices.level(); }
    double total() const { return m_context.choices.total(); }
    int displayStyle() const { return m_context.choices.displayStyle(); }

    static constexpr int kBottomLimit = 5775 - 300; // twips

private:
    EngineContext m_context;
    const EngineControls& m_c;
    PracticeState m_state;
    Ticker m_timer1;
    Ticker m_countdown;
    bool m_countingDown = false;
    double m_countdownStart = 0;
};

} // namespace kelvane
