#pragma once
// The on-screen keyboard in the keyboard panel: key caps, symbol labels and
// line segments built from the key table; the blinking target key, the finger
// hints and the display styles.

#include "engine/practiceengine.h"
#include "keyboard/fingers.h"
#include "keyboard/keytable.h"
#include "window/controls.h"

#include <array>
#include <functional>
#include <vector>

namespace kelvane {

class KeyboardPanel {
public:
    KeyboardPanel(Controls& controls, PracticeEngine& engine, std::function<void()> save,
                  std::function<void()> popupFileMenu = {});

    // Key caps by key index (0..222); nullptr where a key has no such label.
    Label* Label4(int index) const;
    Label* Label5(int index) const;
    Label* Label6(int index) const;
    // The widget that paints the Line1 segments above the keys.
    QWidget* lines() const { return m_lines; }

    // First part of every Timer3 tick: the target key blinks.
    void highlightTick();
    // Second part of every Timer2 tick: the finger to use blinks.
    void fingerHintsTick();

    void fengge1_Click(int index); // "style": the display style
    void zhifa_Click();            // "fingering": the finger hints on/off
    // Right-button release over a key cap, a lower symbol or the panel.
    void Label4_MouseUp(int index, int button);

    int highlightPhase() const { return m_highlightPhase.value; }
    int fingerPhase() const { return m_fingerPhase.value; }

private:
    using LabelsByKey = std::array<kelvane::Label*, kMaxKeyIndex + 1>;
    static Label* find(const LabelsByKey& labels, int index);
    void buildKeys();

    Controls& m_c;
    PracticeEngine& m_engine;
    std::function<void()> m_save;
    std::function<void()> m_popupFileMenu;

    LabelsByKey m_label4{};
    LabelsByKey m_label5{};
    LabelsByKey m_label6{};
    // Every key label with its key index, for the per-tick colouring.
    struct KeyLabelRef {
        kelvane::Label* label;
        int index;
    };
    std::vector<KeyLabelRef> m_keyLabels;
    QWidget* m_lines = nullptr;

    BlinkPhase m_highlightPhase;
    BlinkPhase m_fingerPhase;
};

} // namespace kelvane
