/*
 * Runs the history store. Each public method, called on the owner's thread, wraps its request as a
 * job queued to an object living on the store's own QThread, where the HistoryWriter does every
 * file operation. Results come back to the owner's thread through queued calls on the store
 * object. The writer is made by the first job and destroyed by a blocking job in the destructor,
 * so it is used only on that thread. Waiting runs are written in batches, each of which queues the
 * next, and close() stops that chain before a final paced write.
 */
#include "historystore/historystore.h"

#include "historystore/historyfiles.h"
#include "historystore/historywriter.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <utility>

Q_LOGGING_CATEGORY(lcHistory, "kelvane.history")

namespace kelvane {

QString healthDescription(HistoryStore::Health health)
{
    // Ok gives the empty string, which healthText takes to mean that nothing is wrong.
    switch (health) {
    case HistoryStore::Health::Ok:
        return {};
    case HistoryStore::Health::DamagedMovedAside:
        return QStringLiteral("成绩记录文件已损坏，已移到一旁保留，并新建了一个空的记录文件。");
    case HistoryStore::Health::NewerReadOnly:
        return QStringLiteral("成绩记录文件由较新版本的程序写入，只能查看，不能写入。");
    case HistoryStore::Health::NotSaving:
        return QStringLiteral("成绩记录文件无法写入。");
    case HistoryStore::Health::ReadOnlyFile:
        return QStringLiteral("成绩记录文件是只读的，无法写入。");
    case HistoryStore::Health::ReadOnlyFolder:
        return QStringLiteral("成绩记录所在的文件夹无法写入。");
    case HistoryStore::Health::Locked:
        return QStringLiteral("成绩记录文件正被另一个程序占用，暂时无法写入。");
    case HistoryStore::Health::DiskFull:
        return QStringLiteral("磁盘已满，成绩记录无法写入。");
    case HistoryStore::Health::NotRegularFile:
        return QStringLiteral(
            "成绩记录文件的位置上不是普通文件（或是一个链接），程序不读也不写它。");
    case HistoryStore::Health::StrayWalSetAside:
        return QStringLiteral("成绩记录文件旁有一个不属于它的 -wal 文件，已移到一旁保留；"
                              "成绩记录照常可用。");
    case HistoryStore::Health::NewerPending:
        return QStringLiteral("history.sqlite.pending 由较新版本的程序写入，本程序不读也不改它。");
    }
    return {};
}

bool openHistoryForReading(const QString& connection, const QString& path)
{
    // The connection is added even when the checks below refuse, so the caller always has it to
    // remove.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // Opening a FIFO would wait for good; a link may lead anywhere.
    if (kindOf(path) != Kind::Regular || strangeJournal(path)) {
        return false;
    }
    QString options = QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000");
    // A -wal that already holds data must be read through, even from a file this program may not
    // write.
    if (mayWrite(path) || hasContent(path + QStringLiteral("-wal"))) {
        // The -wal and -shm this may make take the file's owner and mode, so
        // whoever may write the file may write them. Runs still in a -wal
        // left by a kill are read from it.
        db.setDatabaseName(path);
    } else {
        // Read as it stands: no -wal or -shm made read-only like the file,
        // which would keep the file from being written once it may be.
        db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                           QStringLiteral("?immutable=1"));
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db.setConnectOptions(options);
    return db.open();
}

HistoryStore::HistoryStore(QString databasePath, QObject* parent, bool makesFolder, Pacing pacing)
    : QObject(parent), m_path(std::move(databasePath)), m_makesFolder(makesFolder),
      m_pacing(std::move(pacing)), m_thread(new QThread), m_threadObject(new QObject)
{
    // Steady-clock ticks times num/den give seconds; with nanosecond ticks the period is
    // 1/1000000000.
    if (!m_pacing.clock) {
        m_pacing.clock = [] {
            return static_cast<double>(
                       std::chrono::steady_clock::now().time_since_epoch().count()) *
                   std::chrono::steady_clock::period::num / std::chrono::steady_clock::period::den;
        };
    }
    m_thread->setObjectName(QStringLiteral("history"));
    // Jobs posted to m_threadObject run on m_thread once it has started.
    m_threadObject->moveToThread(m_thread);
    m_thread->start();
    // The writer is made and the file opened on the store's thread. The constructor returns before
    // that finishes, and a true result from open() starts the batch chain.
    post([this] {
        m_writer = std::make_unique<HistoryWriter>(*this, m_path);
        keepWriting(m_writer->open());
    });
}

HistoryStore::~HistoryStore()
{
    // close() writes first, for the paced time. Then the writer is destroyed on its own thread
    // before that thread stops, and only after that are the thread object and the thread deleted.
    close();
    postBlocking([this] { m_writer.reset(); });
    m_thread->quit();
    m_thread->wait();
    delete m_threadObject;
    delete m_thread;
}

QString HistoryStore::healthText() const
{
    // For example, Locked with the error "database is locked" and 3 held runs kept gives the
    // Locked line, the error in full-width parentheses, then the sentence naming the pending file.
    QString text = healthDescription(health());
    if (!text.isEmpty()) {
        const QString error = lastError();
        if (!error.isEmpty()) {
            text += QStringLiteral("（%1）").arg(error);
        }
    }
    const int held = heldRuns();
    // Held runs are mentioned only when something is wrong.
    if (text.isEmpty() || held == 0) {
        return text;
    }
    if (heldRunsKept()) {
        return text + QStringLiteral("%1 次练习的成绩暂存在 %2 中，能写入时自动补上。")
                          .arg(held)
                          .arg(QFileInfo(pendingPath()).fileName());
    }
    return text + QStringLiteral("%1 次练习的成绩只暂存在内存中，退出程序后将丢失。").arg(held);
}

QString HistoryStore::lastError() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastError;
}

QString HistoryStore::movedAsidePath() const
{
    const std::lock_guard lock(m_mutex);
    return m_movedAside;
}

void HistoryStore::post(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_threadObject, std::move(job), Qt::QueuedConnection);
}

void HistoryStore::postBlocking(std::function<void()> job)
{
    QMetaObject::invokeMethod(m_threadObject, std::move(job), Qt::BlockingQueuedConnection);
}

void HistoryStore::keepWriting(bool more)
{
    // At most one batch job is queued at a time; m_batchQueued is read and written only on the
    // store's thread.
    if (!more || m_batchQueued || m_closing.load()) {
        return;
    }
    m_batchQueued = true;
    post([this] {
        // The flag is cleared before writing, so a batch that leaves more runs can queue the next
        // one.
        m_batchQueued = false;
        // A batch queued before close() finds m_closing set and writes nothing.
        if (!m_closing.load()) {
            keepWriting(m_writer->writeBatch());
        }
    });
}

void HistoryStore::record(RunRecord run)
{
    // The run is moved into the job, and keepWriting decides from the writer's answer whether a
    // batch follows.
    post([this, run = std::move(run)]() mutable { keepWriting(m_writer->record(std::move(run))); });
}

bool HistoryStore::clear()
{
    bool done = false;
    // `done` lives in this stack frame, which outlives the job because postBlocking waits for it.
    postBlocking([this, &done] { done = m_writer->clear(); });
    return done;
}

void HistoryStore::clear(std::function<void(bool)> done)
{
    post([this, done = std::move(done)]() mutable {
        const bool cleared = m_writer->clear();
        // The result is posted back so that `done` runs on this object's thread.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), cleared] { done(cleared); }, Qt::QueuedConnection);
    });
}

void HistoryStore::recentFigures(int runs, std::function<void(std::vector<KeyFigures>)> ready)
{
    post([this, runs, ready = std::move(ready)]() mutable {
        // As in recheck(), the file is tried again before the figures are read.
        keepWriting(m_writer->retry());
        std::vector<KeyFigures> figures = m_writer->recentFigures(runs);
        QMetaObject::invokeMethod(
            this,
            [ready = std::move(ready), figures = std::move(figures)]() mutable {
                ready(std::move(figures));
            },
            Qt::QueuedConnection);
    });
}

void HistoryStore::recentItemFigures(int style, int runs,
                                     std::function<void(std::vector<ItemFigures>)> ready)
{
    post([this, style, runs, ready = std::move(ready)]() mutable {
        // Unlike recentFigures, no retry comes first here.
        std::vector<ItemFigures> items = m_writer->recentItemFigures(style, runs);
        QMetaObject::invokeMethod(
            this,
            [ready = std::move(ready), items = std::move(items)]() mutable {
                ready(std::move(items));
            },
            Qt::QueuedConnection);
    });
}

void HistoryStore::recheck()
{
    post([this] { keepWriting(m_writer->retry()); });
}

void HistoryStore::flush()
{
    postBlocking([this] { m_writer->writeHeld(); });
}

void HistoryStore::close()
{
    // exchange lets only the first call through, so the destructor's call after an explicit
    // close() returns here.
    if (m_closing.exchange(true)) {
        return;
    }
    // The batches still queued find the store closing and do nothing.
    postBlocking([this] {
        // For example, with the clock at 100.0 and closeSeconds at 0.5 the deadline is 100.5.
        // finish() asks the predicate before each batch and stops once the clock reaches the
        // deadline.
        const double deadline = m_pacing.clock() + m_pacing.closeSeconds;
        m_writer->finish([this, deadline] { return m_pacing.clock() < deadline; });
    });
}

} // namespace kelvane
