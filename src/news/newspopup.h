#pragma once
// When the news window pops up by itself: the switch file read at start-up
// and the timer that counts online seconds. The news window itself is
// form_tan.

#include "app/controls.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/ticker.h"

namespace kelvane {

class NewsPopup {
public:
    struct Context {
        Controls& controls;
        const Clock& clock;
        Random& random;
        Screen& screen;
        Connectivity& connectivity;
        Shell& shell;
        QString programFolder;
        bool liveTimers = true;
    };

    explicit NewsPopup(Context context);
    ~NewsPopup();

    // Start-up: checks Help item 5 from the switch file "v.sz".
    void readSwitch();
    void Timer_tan_Timer();
    // Loads the news window if needed and shows it.
    void showNews();
    Ticker& Timer_tan() { return m_timerTan; }

private:
    Context m_context;
    Ticker m_timerTan;
};

} // namespace kelvane
