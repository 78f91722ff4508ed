#pragma once
// System services that do nothing, for benchmarks that drive the real main
// window or its parts: no shell, a fixed screen, always offline, no dialogs
// or pop-ups, a clock that moves only when told; and the main window's
// services made of them.

#include "app/form1.h"
#include "platform/services.h"

namespace kelvane::bench {

// A benchmark's widgets draw offscreen unless a platform is set.
inline void offscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}

class FixedClock final : public Clock {
public:
    double now() const override { return m_now; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now = 1000.0;
};

class NoShell final : public Shell {
public:
    void openUrl(const QString&) override {}
    void startProgram(const QString&, const QStringList&) override {}
};

class FixedScreen final : public Screen {
public:
    QRect geometry() const override { return {0, 0, 1280, 1024}; }
    QRect workArea() const override { return {0, 0, 1280, 984}; }
    std::optional<QMargins> frameBeforeShowing(QWidget&) override { return std::nullopt; }
};

class Offline final : public Connectivity {
public:
    bool isOnline() override { return false; }
};

class NoDialogs final : public Dialogs {
public:
    std::optional<QString> textInput(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void message(QWidget*, const QString&, const QString&) override {}
    bool question(QWidget*, const QString&, const QString&) override { return false; }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&,
                                        const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    void popupMenu(QMenu*, QPoint) override {}
};

// The window's services for a benchmark: the quiet ones above, the timers
// off (the benchmark calls the tick handlers), the clock, random numbers and
// players given; the rest (history, readers) as the benchmark sets them.
class QuietServices {
public:
    Services services(Locations locations, const Clock& clock, Random& random, Channels players)
    {
        Services services;
        services.locations = std::move(locations);
        services.clock = &clock;
        services.random = &random;
        services.players = players;
        services.shell = &m_shell;
        services.screen = &m_screen;
        services.connectivity = &m_offline;
        services.dialogs = &m_dialogs;
        services.liveTimers = false;
        services.terminate = [] {};
        return services;
    }

private:
    NoShell m_shell;
    FixedScreen m_screen;
    Offline m_offline;
    NoDialogs m_dialogs;
};

} // namespace kelvane::bench
