#pragma once
// The practice run: Start with its countdown, Stop, target generation, key
// judging, the run clock with the falling character, the statistics refresh
// and the end-of-run test. Settings are read from the controls each time.

#include "engine/runsounds.h"
#include "platform/clock.h"
#include "platform/codes.h"
#include "platform/random.h"
#include "platform/ticker.h"
#include "window/controls.h"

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

struct EngineContext {
    Controls& controls;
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

    // Level and total as the statistics labels show them.
    double level() const;
    double total() const;
    int displayStyle() const;

    static constexpr int kBottomLimit = 5775 - 300; // twips

private:
    EngineContext m_context;
    Controls& m_c;
    PracticeState m_state;
    Ticker m_timer1;
    Ticker m_countdown;
    bool m_countingDown = false;
    double m_countdownStart = 0;
};

} // namespace kelvane
