/*
 * Ends the program in two stages. The tray's exit item, which the File menu's exit also calls,
 * sets the closing flag and starts a pump that closes the window once a tenth of a second has
 * passed. The close request that follows is refused; instead it arms the end timer, which
 * terminates the process.
 */
#include "shell/exitsequence.h"

#include <cmath>

namespace kelvane {
namespace {
const QString kClosing = QStringLiteral("关闭");
}

ExitSequence::ExitSequence(Context context)
    : m_context(std::move(context)),
      m_timerEnd(100, false, m_context.liveTimers, [this] { Timer_end_Timer(); }),
      m_exitPump(10, false, m_context.liveTimers, [this] { exitPumpTick(); })
{
}

void ExitSequence::tuichu_Click()
{
    qel_tuopan1_Click(kTrayExit);
}

void ExitSequence::qel_tuopan1_Click(int index)
{
    switch (index) {
    case kTrayHomePage:
        if (m_context.helpItem) {
            m_context.helpItem(kHelpHomePage);
        }
        break;
    case kTrayNews:
        if (m_context.helpItem) {
            m_context.helpItem(kHelpNews);
        }
        break;
    case kTrayExit:
        // Timers, sounds and input go on for a tenth of a second, then the
        // window is asked to close.
        m_guanbibiaozhi = kClosing;
        m_pumpStart = m_context.clock.now();
        m_exitPump.setEnabled(true);
        break;
    default:
        break;
    }
}

void ExitSequence::exitPumpTick()
{
    // The elapsed time is compared by its magnitude, so a clock reading that has moved backwards
    // by more than 0.1 also ends the wait.
    if (std::abs(m_context.clock.now() - m_pumpStart) <= 0.1) {
        return;
    }
    m_exitPump.setEnabled(false);
    m_context.form->close();
}

bool ExitSequence::Form_Unload()
{
    m_guanbibiaozhi = kClosing;
    m_timerEnd.setEnabled(true);
    return true;
}

void ExitSequence::Timer_end_Timer()
{
    // The flag makes the end timer terminate only after a close has begun; with no terminate
    // callback, this tick does nothing.
    if (m_guanbibiaozhi == kClosing && m_context.terminate) {
        m_context.terminate();
    }
}

} // namespace kelvane
