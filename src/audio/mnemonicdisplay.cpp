#include "audio/mnemonicdisplay.h"

namespace kelvane {

MnemonicDisplay::MnemonicDisplay(Controls& controls, const KeyboardPanel& keyboard,
                                 Mp3Play& channel, const Clock& clock, QString programFolder)
    : m_c(controls), m_keyboard(keyboard), m_channel(channel), m_clock(clock),
      m_programFolder(std::move(programFolder))
{
}

void MnemonicDisplay::wubikoujue(const QString&, int) {}
void MnemonicDisplay::Label4_Click(int) {}
void MnemonicDisplay::Label4_MouseMove(int) {}
void MnemonicDisplay::hideTip() { m_c.Label8->hide(); }

} // namespace kelvane
