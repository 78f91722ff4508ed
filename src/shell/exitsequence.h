#pragma once
// How the program ends: every way of closing sets the closing flag, the close
// itself is refused, and the exit timer ends the process 100 ms later.

#include "platform/clock.h"
#include "platform/ticker.h"
#include "window/controls.h"

#include <functional>

namespace kelvane {

class ExitSequence {
public:
    struct Context {
        QWidget* form; // the window whose close the exit timer sends
        const Clock& clock;
        bool liveTimers = true;
        std::function<void()> terminate;   // ends the process at once
        std::function<void(int)> helpItem; // bangzhu1_Click
    };

    explicit ExitSequence(Context context);

    void tuichu_Click();               // "exit"
    void qel_tuopan1_Click(int index); // a "tray" menu item
    // The close request; returns true to refuse it (always).
    bool Form_Unload();
    void Timer_end_Timer();
    // One step of the 0.1-second pump of the exit routine.
    void exitPumpTick();

    const QString& closingFlag() const { return m_guanbibiaozhi; }
    Ticker& Timer_end() { return m_timerEnd; }
    bool isPumping() const { return m_exitPump.isEnabled(); }

private:
    Context m_context;
    QString m_guanbibiaozhi; // "closing flag": "关闭" once closing began
    double m_pumpStart = 0;
    Ticker m_timerEnd;
    Ticker m_exitPump;
};

} // namespace kelvane
