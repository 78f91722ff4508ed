#pragma once
// When the news window pops up by itself: the switch file read at start-up
// and the timer that counts online seconds. The news window itself is
// form_tan; this class loads, shows and forgets it.

#include "news/formtan.h"
#include "platform/clock.h"
#include "platform/locations.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/ticker.h"
#include "window/controls.h"

#include <QPointer>
#include <functional>

namespace kelvane {

class NewsPopup {
public:
    struct Context {
        // bangzhu1(kHelpNewsSwitch), 禁止弹出新闻资讯: its tick keeps the
        // news window away.
        QAction* newsSwitch;
        const Clock& clock;
        Random& random;
        Screen& screen;
        Connectivity& connectivity;
        Shell& shell;
        Locations locations;
        bool liveTimers = true;
        // Whether a run or its countdown is in progress: the window popping
        // up by itself would take the run's keys, so it waits for the end.
        std::function<bool()> isRunInProgress;
    };

    explicit NewsPopup(Context context);
    ~NewsPopup();

    // Start-up: checks Help item 5 from the switch file "v.sz".
    void readSwitch();
    // The "pop-up" timer: one tick a second.
    void Timer_tan_Timer();
    // Loads the news window if needed and shows it.
    void showNews();
    // A run may have ended or been stopped: the window that waited for it
    // pops up now.
    void runMayHaveEnded();
    // The pop-up came while a run was in progress and waits for its end.
    bool isWaitingForRun() const { return m_waitingForRun; }
    // Loads the news window without showing it; returns the loaded window.
    form_tan* load();
    // The loaded news window, or nullptr (a window fading out is no longer
    // loaded).
    form_tan* window() const { return m_tan.data(); }
    Ticker& Timer_tan() { return m_timerTan; }
    int tan_yanchi() const { return m_tan_yanchi; }
    int tan_jishu() const { return m_tan_jishu; }

private:
    bool isOnline();
    bool isRunInProgress() const;
    void forget(form_tan* window);

    Context m_context;
    Ticker m_timerTan;
    int m_tan_yanchi = 0; // "pop-up delay": online seconds to wait, drawn once
    int m_tan_jishu = 0;  // "pop-up count": online seconds counted so far
    bool m_waitingForRun = false;
    QPointer<form_tan> m_tan;
    QPointer<form_tan> m_fading;
};

} // namespace kelvane
