#include "app/soundondemand.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <utility>

namespace kelvane {

SoundOnDemand::SoundOnDemand(FindModule find, RunLoading run)
    : m_find(std::move(find)), m_run(std::move(run))
{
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

void SoundOnDemand::close()
{
    m_closed = true;
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_thread.joinable()) {
        m_thread.join(); // the loading job posts nothing once this is gone
    }
    for (auto& channel : m_channels) {
        channel.attach(nullptr);
    }
    m_backend.reset();
}

bool SoundOnDemand::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        if (!m_painted) {
            m_painted = true;
            if (m_wanted) {
                // After the frame this paint belongs to is on screen.
                QTimer::singleShot(0, this, [this] { want(); });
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
    if (m_hasLoaded) {
        m_hasLoaded = false;
        attach(std::exchange(m_loaded, nullptr));
    } else {
        startLoading();
    }
}

void SoundOnDemand::loadAhead()
{
    startLoading();
}

void SoundOnDemand::startLoading()
{
    if (m_loading || m_closed) {
        return;
    }
    m_loading = true;
    if (m_painted) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    m_run([this] {
        const OpenSound open = m_find ? m_find() : nullptr;
        QMetaObject::invokeMethod(
            this, [this, open] { loaded(open); }, Qt::QueuedConnection);
    });
}

void SoundOnDemand::loaded(OpenSound open)
{
    if (m_painted && m_wanted) {
        attach(open);
        return;
    }
    // Loaded ahead: attached at the first need after the first paint, as
    // if it had been loaded then (opening the back end checks the sound
    // device, which is no part of the first frame).
    if (m_thread.joinable()) {
        m_thread.join(); // its job is done: it posted this call last
    }
    m_loaded = open;
    m_hasLoaded = true;
}

void SoundOnDemand::attach(OpenSound open)
{
    if (m_closed) {
        return;
    }
    QCoreApplication::instance()->removeEventFilter(this);
    if (m_thread.joinable()) {
        m_thread.join(); // its job is done: it posted this call last
    }
    if (open != nullptr) {
        m_backend.reset(open());
    }
    if (m_backend == nullptr) {
        return; // no module: the channels stay silent
    }
    for (int i = 0; i < static_cast<int>(m_channels.size()); ++i) {
        m_channels[static_cast<std::size_t>(i)].attach(&m_backend->channel(i));
    }
}

} // namespace kelvane
