#pragma once
// A timer whose enabled state is part of the program's state. In the program
// it runs a QTimer; in tests it only keeps the state and the tests call the
// tick handlers themselves, so nothing depends on the wall clock.

#include <QObject>
#include <QTimer>
#include <functional>

namespace kelvane {

class Ticker {
public:
    Ticker(int intervalMs, bool enabled, bool live, std::function<void()> onTick)
        : m_enabled(enabled), m_live(live)
    {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [handler = std::move(onTick)] { handler(); });
        if (m_live && m_enabled) {
            m_timer.start();
        }
    }

    bool isEnabled() const { return m_enabled; }

    void setEnabled(bool enabled)
    {
        if (enabled == m_enabled) {
            return;
        }
        m_enabled = enabled;
        if (!m_live) {
            return;
        }
        if (enabled && !m_resting) {
            m_timer.start();
        } else {
            m_timer.stop();
        }
    }

    // A resting timer keeps its enabled state but does not run, for while
    // its ticks would change nothing; the program wakes it when that may
    // change. Tests never see it: they call the tick handlers themselves.
    void setResting(bool resting)
    {
        if (resting == m_resting) {
            return;
        }
        m_resting = resting;
        if (!m_live || !m_enabled) {
            return;
        }
        if (resting) {
            m_timer.stop();
        } else {
            m_timer.start();
        }
    }
    bool isResting() const { return m_resting; }

    void setInterval(int intervalMs) { m_timer.setInterval(intervalMs); }
    int interval() const { return m_timer.interval(); }

private:
    QTimer m_timer;
    bool m_enabled;
    bool m_live;
    bool m_resting = false;
};

} // namespace kelvane
