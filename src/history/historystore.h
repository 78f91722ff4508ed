#pragma once
// The run history in its SQLite file (docs/history.md describes the schema).
// The file is opened, checked and migrated, and every run written, on a
// thread of the store's own: the window's thread only hands runs over. A
// damaged file is moved aside and a fresh one made; a file of a newer
// version is only read; runs that cannot be written are kept in memory and
// tried again at the next record and when the store closes.

#include "history/figures.h"
#include "history/runrecord.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace kelvane {

class HistoryWriter;

class HistoryStore : public QObject {
    Q_OBJECT
public:
    enum class Health {
        Ok,
        DamagedMovedAside, // the damaged file was moved aside, a fresh one made
        NewerReadOnly,     // a newer version's file: read, never changed
        NotSaving,         // the file cannot be written: runs are held in memory
    };

    // The schema version this program writes (PRAGMA user_version).
    static constexpr int kSchemaVersion = 2;

    // Starts opening `databasePath` on the store's thread and returns at once.
    // The file's folder is made where `makesFolder` (the installed layout);
    // a portable program folder makes none.
    explicit HistoryStore(QString databasePath, QObject* parent = nullptr, bool makesFolder = true);
    // Tries once more to write the runs still held, then stops the thread.
    ~HistoryStore() override;

    QString databasePath() const { return m_path; }
    Health health() const { return m_health.load(); }
    // One line for the window when the health is not Ok, else empty.
    QString healthText() const;
    // Where the damaged file went (DamagedMovedAside), else empty.
    QString movedAsidePath() const;
    // Runs finished but not yet in the file.
    int heldRuns() const { return m_held.load(); }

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
    // Blocks until everything handed over so far is done, retrying the runs
    // held in memory once.
    void flush();

Q_SIGNALS:
    // On this object's thread, after a run is in the file, and after clear().
    void recorded();
    // On this object's thread, when health() changed.
    void healthChanged();

private:
    friend class HistoryWriter;
    void post(std::function<void()> job);
    void postBlocking(std::function<void()> job);

    QString m_path;
    bool m_makesFolder = true;
    mutable std::mutex m_mutex; // guards m_movedAside
    QString m_movedAside;
    std::atomic<Health> m_health{Health::Ok};
    std::atomic<int> m_held{0};
    QThread* m_thread = nullptr;
    QObject* m_threadObject = nullptr;       // lives on the thread; jobs run through it
    std::unique_ptr<HistoryWriter> m_writer; // used on the store's thread only
};

// A one-line Chinese description of a health other than Ok.
QString healthDescription(HistoryStore::Health health);

} // namespace kelvane
