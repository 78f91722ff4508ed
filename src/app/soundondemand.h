#pragma once
// The sound module is opened when the program first needs it: the first
// sound asked for, or the first key or mouse button pressed (a sound is
// then likely to follow), whichever comes first, and never before the
// window's first paint. A window left idle never maps SDL2_mixer and its
// libraries. The libraries are loaded and the sound device opened on a
// thread of its own; a sound asked for meanwhile is held by its channel and
// starts once the module is there. Where a sound is known to come soon
// after start (remembered background music), the module may be loaded and
// the device opened right after the first paint instead; the module is
// still attached at the first need.
//
// Opening the device may wait on a system service that never answers (the
// sound library asks the system bus as it starts): the window's thread
// never waits for it, the channels stay silent meanwhile, and at the end
// the waiting thread is left behind.

#include "platform/backends.h"
#include "platform/mp3play.h"

#include <QObject>
#include <array>
#include <chrono>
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
    // For a sound known to come soon after start: the module is loaded and
    // the device opened right after the window's first paint, not at the
    // first need; it is attached at the first need, as it would have been.
    void openAtFirstPaint();

    // How long close() waits for a loading job still running.
    static constexpr std::chrono::milliseconds kLoadingWait{500};
    // Silences and lets go of the back end; the channels stay silent after.
    // False when a loading job was still running after `wait` and was left
    // behind, still waiting on whatever holds it up: the process should
    // then end without running its exit handlers, which may wait on the
    // same thing.
    bool close(std::chrono::milliseconds wait = kLoadingWait);
    bool loadingStarted() const { return m_step != Step::Idle; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the module is: nothing done yet; being found and opened;
    // opened before it was needed and held until the first need; attached
    // (or none there).
    enum class Step { Idle, Opening, Opened, Done };
    struct Handoff;
    // What the window's thread does with a loading job's result.
    using Delivery = std::function<void(SoundOnDemand&)>;

    void want();
    void startOpening();
    // Runs `work` as the loading job; what it returns is delivered through
    // the event loop unless this is closed by then.
    void launch(std::function<Delivery()> work);
    void joinFinishedJob();
    void opened(const std::shared_ptr<SoundBackend>& backend);
    void attach(const std::shared_ptr<SoundBackend>& backend);

    FindModule m_find;
    RunLoading m_run;
    std::shared_ptr<Handoff> m_handoff;
    std::thread m_thread;
    std::array<LateMp3Play, kChannelCount> m_channels;
    std::shared_ptr<SoundBackend> m_backend;
    std::shared_ptr<SoundBackend> m_opened; // opened ahead, attached at the first need
    Step m_step = Step::Idle;
    bool m_painted = false;
    bool m_wanted = false;
    bool m_soon = false; // opened at the first paint, not at the first need
    bool m_closed = false;
};

} // namespace kelvane
