#include "keyboard/keyboardpanel.h"

namespace kelvane {

KeyboardPanel::KeyboardPanel(Controls& controls, PracticeEngine& engine, std::function<void()> save)
    : m_c(controls), m_engine(engine), m_save(std::move(save))
{
}

Label* KeyboardPanel::Label4(int) const { return nullptr; }
Label* KeyboardPanel::Label5(int) const { return nullptr; }
Label* KeyboardPanel::Label6(int) const { return nullptr; }

void KeyboardPanel::highlightTick() {}
void KeyboardPanel::fingerHintsTick() {}

void KeyboardPanel::fengge1_Click(int index)
{
    checkOnly(m_c.fengge1, index);
    if (m_save) {
        m_save();
    }
}

void KeyboardPanel::zhifa_Click() {}
void KeyboardPanel::Label4_MouseUp(int, int) {}

} // namespace kelvane
