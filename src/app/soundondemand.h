#pragma once
// The sound module is opened when the program first needs it: the first
// sound asked for, or the first key or mouse button pressed (a sound is
// then likely to follow), whichever comes first, and never before the
// window's first paint. A window left idle never maps SDL2_mixer and its
// libraries. The libraries are loaded on a thread of their own; a sound
// asked for meanwhile is held by its channel and starts once the module
// is there. Where a sound is known to come right after start (remembered
// background music), the libraries may be loaded from the start instead;
// the module is still attached at the first need after the first paint.

#include "platform/backends.h"
#include "platform/mp3play.h"

#include <QObject>
#include <array>
#include <functional>
#include <memory>
#include <thread>

namespace kelvane {

class SoundOnDemand final : public QObject {
public:
    // Finds the module's entry point; runs on the loading thread and may
    // return null (no module: every channel stays silent).
    using FindModule = std::function<OpenSound()>;
    // Runs the loading job: on a thread of its own in the program, at once
    // in tests. The job hands its result back through the event loop.
    using RunLoading = std::function<void(std::function<void()> job)>;

    explicit SoundOnDemand(FindModule find, RunLoading run = {});
    ~SoundOnDemand() override;
    SoundOnDemand(const SoundOnDemand&) = delete;
    SoundOnDemand& operator=(const SoundOnDemand&) = delete;

    // Mp3Play1..Mp3Play4, valid for the life of this object.
    Channels players();
    // Begins loading the module's libraries now, on their thread, for a
    // sound that is known to come soon; the module is attached at the first
    // need after the window's first paint, as it would have been.
    void loadAhead();
    // Silences and lets go of the back end; the channels stay silent after.
    void close();
    bool loadingStarted() const { return m_loading; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void want();
    void startLoading();
    void loaded(OpenSound open);
    void attach(OpenSound open);

    FindModule m_find;
    RunLoading m_run;
    std::thread m_thread;
    std::array<LateMp3Play, kChannelCount> m_channels;
    std::unique_ptr<SoundBackend> m_backend;
    OpenSound m_loaded = nullptr; // loaded ahead, attached at the first need
    bool m_hasLoaded = false;
    bool m_painted = false;
    bool m_wanted = false;
    bool m_loading = false;
    bool m_closed = false;
};

} // namespace kelvane
