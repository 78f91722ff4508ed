#pragma once
// Data the drills read once, when first asked for, off the window's thread,
// in the way the program loads its modules (HistoryOnDemand): the read runs
// as a job on a thread of its own and hands its result back through the
// event loop; whoever asks meanwhile waits for that one read, whoever asks
// later gets the result at once.

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>
#include <vector>

namespace kelvane {

template <typename Result> class ReadOnDemand final : public QObject {
public:
    // Reads the data; runs on the reading thread.
    using Read = std::function<Result()>;
    // Runs the reading job: on a thread of its own in the program, at once
    // in tests. The job hands its result back through the event loop.
    using RunReading = std::function<void(std::function<void()> job)>;
    using Ready = std::function<void(const Result&)>;

    explicit ReadOnDemand(Read read, RunReading run = {})
        : m_read(std::move(read)), m_run(std::move(run))
    {
        if (!m_run) {
            m_run = [this](std::function<void()> job) {
                m_thread.reset(QThread::create(std::move(job)));
                m_thread->setObjectName(QStringLiteral("drill data"));
                m_thread->start();
            };
        }
    }
    ~ReadOnDemand() override
    {
        // A read of a local file ends; its result is dropped.
        if (m_thread) {
            m_thread->wait();
        }
    }
    ReadOnDemand(const ReadOnDemand&) = delete;
    ReadOnDemand& operator=(const ReadOnDemand&) = delete;

    // Calls `ready` on the window's thread with the result: at once once
    // read, else when the read (started by the first call) is done.
    void request(Ready ready)
    {
        if (m_result) {
            ready(*m_result);
            return;
        }
        m_waiting.push_back(std::move(ready));
        if (m_reading) {
            return;
        }
        m_reading = true;
        m_run([this] {
            m_done = std::make_unique<Result>(m_read());
            QMetaObject::invokeMethod(
                this, [this] { deliver(); }, Qt::QueuedConnection);
        });
    }

    bool readingStarted() const { return m_reading; }
    // The result, once delivered; null before.
    const Result* result() const { return m_result.get(); }

private:
    void deliver()
    {
        if (m_thread) {
            m_thread->wait(); // its job is done: it posted this call last
        }
        m_result = std::move(m_done);
        std::vector<Ready> waiting = std::move(m_waiting);
        m_waiting.clear();
        for (Ready& ready : waiting) {
            ready(*m_result);
        }
    }

    Read m_read;
    RunReading m_run;
    std::unique_ptr<QThread> m_thread; // the reading, in the program
    std::unique_ptr<Result> m_done;    // written by the job before it posts
    std::unique_ptr<Result> m_result;
    std::vector<Ready> m_waiting;
    bool m_reading = false;
};

} // namespace kelvane
