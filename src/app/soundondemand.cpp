#include "app/soundondemand.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <condition_variable>
#include <mutex>
#include <utility>

namespace kelvane {

// Shared by this object and its loading job, which may outlive it.
struct SoundOnDemand::Handoff {
    std::mutex mutex;
    std::condition_variable finished;
    SoundOnDemand* owner = nullptr; // null once closed: results are dropped
    bool running = false;
};

SoundOnDemand::SoundOnDemand(FindModule find, RunLoading run)
    : m_find(std::move(find)), m_run(std::move(run)), m_handoff(std::make_shared<Handoff>())
{
    m_handoff->owner = this;
    if (!m_run) {
        m_run = [this](std::function<void()> job) { m_thread = std::thread(std::move(job)); };
    }
    for (auto& channel : m_channels) {
        channel.setWanted([this] { want(); });
    }
    QCoreApplication::instance()->installEventFilter(this);
}

SoundOnDemand::~SoundOnDemand()
{
    close();
}

Channels SoundOnDemand::players()
{
    return {&m_channels[0], &m_channels[1], &m_channels[2], &m_channels[3]};
}

bool SoundOnDemand::close(std::chrono::milliseconds wait)
{
    m_closed = true;
    QCoreApplication::instance()->removeEventFilter(this);
    bool finished = true;
    {
        std::unique_lock<std::mutex> lock(m_handoff->mutex);
        m_handoff->owner = nullptr; // the job posts nothing from now on
        finished = m_handoff->finished.wait_for(lock, wait, [this] { return !m_handoff->running; });
    }
    if (m_thread.joinable()) {
        if (finished) {
            m_thread.join();
        } else {
            m_thread.detach(); // it drops its result itself, if it ever ends
        }
    }
    for (auto& channel : m_channels) {
        channel.attach(nullptr);
    }
    m_backend.reset();
    m_opened.reset();
    return finished;
}

bool SoundOnDemand::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (!m_painted) {
            m_painted = true;
            if (m_wanted || m_soon) {
                // After the frame this paint belongs to is on screen.
                QTimer::singleShot(0, this, [this] {
                    if (m_wanted) {
                        want();
                    } else if (m_step == Step::Idle) {
                        startOpening();
                    }
                });
            }
        }
        break;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
        // After the press is handled: a menu it opens comes first.
        QTimer::singleShot(0, this, [this] { want(); });
        break;
    default:
        break;
    }
    return false;
}

void SoundOnDemand::want()
{
    m_wanted = true;
    if (!m_painted) {
        return;
    }
    if (m_step == Step::Idle) {
        startOpening();
    } else if (m_step == Step::Opened) {
        attach(std::exchange(m_opened, nullptr));
    }
    // Being opened: attached as soon as it is there. Done: nothing more.
}

void SoundOnDemand::openAtFirstPaint()
{
    m_soon = true;
    if (m_painted && m_step == Step::Idle) {
        startOpening(); // the first paint has been
    }
}

void SoundOnDemand::startOpening()
{
    if (m_closed) {
        return;
    }
    if (m_painted) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_step = Step::Opening;
    // Opening the back end checks the sound device, which may wait on
    // system services: never on the window's thread.
    launch([find = m_find] {
        const OpenSound open = find ? find() : nullptr;
        const std::shared_ptr<SoundBackend> backend(open != nullptr ? open() : nullptr);
        return Delivery([backend](SoundOnDemand& sound) { sound.opened(backend); });
    });
}

void SoundOnDemand::opened(const std::shared_ptr<SoundBackend>& backend)
{
    joinFinishedJob();
    if (m_painted && m_wanted) {
        attach(backend);
        return;
    }
    // Opened before it was needed: attached at the first need.
    m_opened = backend;
    m_step = Step::Opened;
}

void SoundOnDemand::launch(std::function<Delivery()> work)
{
    {
        const std::lock_guard<std::mutex> lock(m_handoff->mutex);
        m_handoff->running = true;
    }
    m_run([handoff = m_handoff, work = std::move(work)] {
        // Declared before the lock, so a result dropped is let go of after it.
        const Delivery delivery = work();
        const std::lock_guard<std::mutex> lock(handoff->mutex);
        if (SoundOnDemand* owner = handoff->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, delivery] { delivery(*owner); }, Qt::QueuedConnection);
        }
        handoff->running = false;
        handoff->finished.notify_all();
    });
}

void SoundOnDemand::joinFinishedJob()
{
    // Called with the job's result: it has posted it last, and ends now.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void SoundOnDemand::attach(const std::shared_ptr<SoundBackend>& backend)
{
    m_step = Step::Done;
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_closed || backend == nullptr) {
        return; // no module or no back end: the channels stay silent
    }
    m_backend = backend;
    m_backend->startOnWindowThread();
    for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
        m_channels[static_cast<std::size_t>(i)].attach(&m_backend->channel(i));
    }
}

} // namespace kelvane
