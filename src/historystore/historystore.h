#pragma once
// The run history in its SQLite file (docs/history.md describes the schema).
// The file is opened, checked and migrated, and every run written, on a
// thread of the store's own: the window's thread only hands runs over. A
// -wal that is not the file's own is set aside alone; a damaged file is
// moved aside, with its journal files and before any connection could
// write into it, and a fresh one made; a file of a newer version is only
// read; runs that cannot be written are kept in memory and in a small
// pending file beside the history, and tried again at the next record,
// when the store closes and at the next start. Runs waiting are written in
// batches, one queued job each, so nothing waits behind a backlog. Only a
// regular file in the data folder is ever opened: no FIFO, device or link.
// The parts: schema.h (the steps), historyfiles.h (file care),
// pendingfile.h, historywriter.h (the thread's work), runrows.cpp (the
// INSERTs), storereads.h (the reads).

#include "history/figures.h"
#include "history/runhistory.h"
#include "history/runrecord.h"
#include "historystore/schema.h"

#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QSqlDatabase;
class QSqlError;
class QThread;

// SQLite's errors on the history file, the store's and the window's readers'.
Q_DECLARE_LOGGING_CATEGORY(lcHistory)

namespace kelvane {

class HistoryWriter;

// How the runs waiting are written: `batchRuns` in a transaction, and at the
// close for as long as `closeSeconds` on `clock` (monotonic seconds, the
// steady clock when unset) allow, asked before each batch.
struct HistoryPacing {
    int batchRuns = 200;
    double closeSeconds = 0.5;
    std::function<double()> clock;
};

class HistoryStore : public QObject {
    Q_OBJECT
public:
    enum class Health {
        Ok,
        DamagedMovedAside, // the damaged file was moved aside, a fresh one made
        NewerReadOnly,     // a newer version's file: read, never changed
        NotSaving,         // the file cannot be written, for none of the reasons below
        ReadOnlyFile,      // the file (or one of its journal files) is read-only
        ReadOnlyFolder,    // its folder cannot be written (or is not there)
        Locked,            // another program holds it
        DiskFull,
        NotRegularFile,   // a FIFO, a device, a folder or a link in its place: never opened
        StrayWalSetAside, // a -wal not the file's own was set aside; the file is in use
        NewerPending,     // the pending file is a newer program's: left as it is
    };

    // The schema version this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = kHistorySchemaVersion;

    using Pacing = HistoryPacing;

    // Starts opening `databasePath` on the store's thread and returns at once.
    // The file's folder is made where `makesFolder` (the installed layout);
    // a portable program folder makes none.
    explicit HistoryStore(QString databasePath, QObject* parent = nullptr, bool makesFolder = true,
                          Pacing pacing = {});
    // close(), then stops the thread.
    ~HistoryStore() override;

    QString databasePath() const { return m_path; }
    Health health() const { return m_health.load(); }
    // One line for the window when the health is not Ok, else empty: what
    // is wrong, and how many runs wait and where.
    QString healthText() const;
    // SQLite's last error on the file, as it said it, else empty; each is
    // logged under kelvane.history as it happens.
    QString lastError() const;
    // Where the damaged file went (DamagedMovedAside), else empty.
    QString movedAsidePath() const;
    // Runs finished but not yet in the file.
    int heldRuns() const { return m_held.load(); }
    // Whether the held runs are all in the pending file (else some are in
    // memory only, and gone when the program ends).
    bool heldRunsKept() const { return m_heldKept.load(); }
    // history.sqlite.pending: the runs that wait, beside the history.
    QString pendingPath() const { return pendingRunsPath(m_path); }

    // Hands the run to the store's thread.
    void record(RunRecord run);
    // Empties every table in one transaction on the store's thread, after
    // what was handed over before; `done` is called on this object's thread,
    // false when the file could not be changed (it is then left as it was).
    // The cleared rows are left neither in the file nor in its -wal.
    void clear(std::function<void(bool cleared)> done);
    // The same, blocking until done.
    bool clear();
    // The per-key figures over the latest `runs` runs, runs still held in
    // memory included; `ready` is called on this object's thread.
    void recentFigures(int runs, std::function<void(std::vector<KeyFigures>)> ready);
    // The radicals' or characters' figures of the display style `style` over
    // its runs among the latest `runs` (held ones included), the same way.
    void recentItemFigures(int style, int runs,
                           std::function<void(std::vector<ItemFigures>)> ready);
    // Tries the file again where it could not be opened or written, so that
    // health() no longer says what is over (a lock let go, a folder made
    // writable); asked whenever the window reads. recentFigures() does the
    // same first.
    void recheck();
    // Blocks until everything handed over so far is done, and every run
    // held is written, or the file refused it.
    void flush();
    // The program ends: blocks until the job under way is done, writes
    // waiting runs for as long as the pacing allows and leaves the rest to
    // the pending file, for the next start.
    void close();

Q_SIGNALS:
    // On this object's thread, after a run is in the file, and after clear().
    void recorded();
    // On this object's thread, when health() changed.
    void healthChanged();

private:
    friend class HistoryWriter;
    void post(std::function<void()> job);
    void postBlocking(std::function<void()> job);
    // On the store's thread: another batch follows when `more` are left,
    // unless one is queued already or the store is closing.
    void keepWriting(bool more);

    QString m_path;
    bool m_makesFolder = true;
    Pacing m_pacing;
    std::atomic<bool> m_closing{false};
    bool m_batchQueued = false; // on the store's thread only
    mutable std::mutex m_mutex; // guards m_movedAside and m_lastError
    QString m_movedAside;
    QString m_lastError;
    std::atomic<Health> m_health{Health::Ok};
    std::atomic<int> m_held{0};
    std::atomic<bool> m_heldKept{true};
    QThread* m_thread = nullptr;
    QObject* m_threadObject = nullptr;       // lives on the thread; jobs run through it
    std::unique_ptr<HistoryWriter> m_writer; // used on the store's thread only
};

// Writes `run` into the open history `db`: its row of runs, with every
// declared column (runcolumns.h), and its rows of key_stats and wrong_keys.
// No transaction of its own; false, with SQLite's error, when a row failed.
bool insertRunRows(QSqlDatabase& db, const RunRecord& run, QSqlError* error);

// Why the store refuses `run`, or empty: figures no run can have (an
// accuracy above 100 %, more hits than presses counted), which would top
// the window's lists for good. Logged under kelvane.history, never written.
QString runRefusal(const RunRecord& run);

// A one-line Chinese description of a health other than Ok.
QString healthDescription(HistoryStore::Health health);

// Adds the Qt SQL connection `connection` reading the history at `path`, and
// opens it; false when there is no regular file there (a FIFO or a link is
// never opened) or it cannot be read. The connection never leaves journal
// files the store could not write once the file may be written again: a
// file this program may not write is read as it is, its -wal taken in only
// where one is there already.
bool openHistoryForReading(const QString& connection, const QString& path);

} // namespace kelvane
