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

// The panel, the finger bar, what lies over the keys, and the two menu items
// the panel answers to.
struct KeyboardControls {
    QWidget* Frame2 = nullptr;                   // the keyboard panel
    Label* Label1 = nullptr;                     // the title: names the display style
    Label* Label7 = nullptr;                     // the hint line over the keyboard
    Label* zigen = nullptr;                      // "radical": in its place in the Wubi drills
    Label* bianma = nullptr;                     // "code": the character drill's code typed
    Label* shuoming = nullptr;                   // "note": the character drill's code and rhymes
    Label* Label8 = nullptr;                     // the mnemonic tip over a letter key
    std::array<Label*, 5> daojishi{};            // "countdown": 1 and 2 over the panel
    std::array<ColorButton*, 8> Command2{};      // the finger bar: eight fingers
    std::array<ColorButton*, 2> Command3{};      // the two Shift keys
    std::array<QAction*, kStyleItems> fengge1{}; // "style": the display styles
    QAction* zhifa = nullptr;                    // "fingering": the finger hints
};

class KeyboardPanel {
public:
    KeyboardPanel(KeyboardControls controls, PracticeEngine& engine, std::function<void()> save,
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

    KeyboardControls m_c;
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
