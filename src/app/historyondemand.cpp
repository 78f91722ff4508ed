/*
 * Stands in for the run history until its module is loaded. Each request either goes straight to
 * the loaded back end or is held: runs in m_held, figure callbacks in m_waiting, and a window
 * request in the window fields. The request then starts load(), which runs the find job once and
 * posts attach() back through the event loop. attach() opens the back end and replays what was
 * held. close() forces attachment if loading is still under way, so held runs reach the back end
 * before it closes.
 */
#include "app/historyondemand.h"

#include <QFileInfo>
#include <QThread>
#include <QWidget>

namespace kelvane {

HistoryOnDemand::HistoryOnDemand(QString databasePath, bool makesFolder, FindModule find,
                                 RunLoading run)
    : m_path(std::move(databasePath)), m_makesFolder(makesFolder), m_find(std::move(find)),
      m_run(std::move(run))
{
    if (!m_run) {
        // The default runner keeps the thread so attach() and close() can wait on it; a runner
        // passed in leaves m_thread null.
        m_run = [this](std::function<void()> job) {
            m_thread.reset(QThread::create(std::move(job)));
            m_thread->setObjectName(QStringLiteral("history loading"));
            m_thread->start();
        };
    }
    // Runs a previous session could not write are written as soon as the
    // file can take them, not at the next run recorded.
    const QFileInfo pending(pendingRunsPath(m_path));
    if (pending.isFile() && !pending.isSymLink()) {
        load();
    }
}

HistoryOnDemand::~HistoryOnDemand()
{
    close();
}

void HistoryOnDemand::record(const RunRecord& run)
{
    if (m_closed) {
        return;
    }
    if (m_backend) {
        m_backend->record(run);
        return;
    }
    // Once attached with no back end, runs are dropped. Before that they are held, and load()
    // ignores repeated calls.
    if (!m_attached) {
        m_held.push_back(run);
        load();
    }
}

void HistoryOnDemand::recentFigures(FiguresReady ready)
{
    if (m_closed) {
        return;
    }
    if (m_backend) {
        m_backend->recentFigures(std::move(ready));
        return;
    }
    if (m_attached) {
        ready({}); // no module: no figures, the draw stays uniform
        return;
    }
    m_waiting.push_back(std::move(ready));
    load();
}

void HistoryOnDemand::recentItemFigures(int style, ItemFiguresReady ready)
{
    if (m_backend) {
        m_backend->recentItemFigures(style, std::move(ready));
        return;
    }
    // Asked once the module is there, as the keys' figures are.
    recentFigures([this, style, ready = std::move(ready)](std::vector<KeyFigures>) mutable {
        if (m_backend) {
            m_backend->recentItemFigures(style, std::move(ready));
        } else {
            ready({});
        }
    });
}

void HistoryOnDemand::showWindow(QWidget* parent, const HistoryWindowServices& services)
{
    if (m_closed) {
        return;
    }
    if (m_backend) {
        m_backend->showWindow(parent, services);
        return;
    }
    m_windowParent = parent;
    m_windowServices = services;
    m_windowWanted = true;
    load();
}

void HistoryOnDemand::load()
{
    if (m_loading) {
        return;
    }
    m_loading = true;
    // The job only sets m_found; attach() runs on this object's thread through the queued call.
    m_run([this] {
        m_found = m_find ? m_find() : nullptr;
        QMetaObject::invokeMethod(
            this, [this] { attach(); }, Qt::QueuedConnection);
    });
}

void HistoryOnDemand::attach()
{
    if (m_attached) {
        return;
    }
    if (m_thread) {
        m_thread->wait(); // its job is done: it posted this call last
    }
    m_attached = true;
    if (m_found != nullptr) {
        m_backend.reset(m_found(m_path.toUtf8().constData(), m_makesFolder));
    }
    // Moved out first so the replayed calls, which now see m_attached set, go to the back end or
    // answer empty rather than refilling the queues.
    std::vector<RunRecord> held = std::move(m_held);
    std::vector<FiguresReady> waiting = std::move(m_waiting);
    for (const RunRecord& run : held) {
        record(run);
    }
    for (FiguresReady& ready : waiting) {
        recentFigures(std::move(ready));
    }
    if (m_windowWanted && m_backend) {
        m_windowWanted = false;
        m_backend->showWindow(m_windowParent, m_windowServices);
    }
}

void HistoryOnDemand::close()
{
    if (m_closed) {
        return;
    }
    // attach() is called directly because the queued call may never be delivered. Waiting
    // callbacks and the window request are dropped, but held runs are kept and written.
    if (m_loading && !m_attached) {
        // The event loop may be over: the module is taken as it is found.
        if (m_thread) {
            m_thread->wait();
        }
        m_windowWanted = false;
        m_waiting.clear();
        attach();
    }
    m_closed = true;
    if (m_backend) {
        m_backend->close();
        m_backend.reset();
    }
}

} // namespace kelvane
