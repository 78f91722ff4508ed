#pragma once
// The on-screen keyboard in the keyboard panel: key caps, symbol labels and
// line segments built from the key table; the blinking target key, the finger
// hints and the display styles.

#include "app/controls.h"
#include "engine/practiceengine.h"

#include <array>
#include <functional>

namespace kelvane {

class KeyboardPanel {
public:
    KeyboardPanel(Controls& controls, PracticeEngine& engine, std::function<void()> save);

    // Key caps by key index (0..222); nullptr where a key has no such label.
    Label* Label4(int index) const;
    Label* Label5(int index) const;
    Label* Label6(int index) const;

    // First part of every Timer3 tick: the target key blinks.
    void highlightTick();
    // Second part of every Timer2 tick: the finger to use blinks.
    void fingerHintsTick();

    void fengge1_Click(int index);
    void zhifa_Click();
    // Right-button release over a key cap, a lower symbol or the panel.
    void Label4_MouseUp(int index, int button);

private:
    Controls& m_c;
    PracticeEngine& m_engine;
    std::function<void()> m_save;
};

} // namespace kelvane
