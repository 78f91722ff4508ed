#pragma once
// Everything of the store that touches the file: opening, checking and
// migrating it, writing the runs held, the pending file, clearing, and the
// reads the program asks of the store. Lives and runs on the store's
// thread only (historystore.h).

#include "historystore/historystore.h"

#include <QString>
#include <deque>
#include <vector>

class QSqlDatabase;
class QSqlError;

namespace kelvane {

class HistoryWriter {
public:
    HistoryWriter(HistoryStore& store, QString path);
    ~HistoryWriter();
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    // Opens the file and takes the pending file's runs; true when runs are
    // left to write (writeBatch).
    bool open();
    // Holds `run` and writes what it can; true when runs are left to write.
    bool record(RunRecord run);
    // Writes at most one batch of the runs held, in one transaction: true
    // when the file took it and more are left, so another batch may follow.
    bool writeBatch();
    // Writes batches until none are left or the file refuses; then the
    // pending file and the health follow.
    void writeHeld();
    // Writes batches while `timeLeft` says so (asked before each), then
    // leaves what is still held to the pending file: the store closing.
    void finish(const std::function<bool()>& timeLeft);
    bool clear();
    // A file that could not be opened or written (locked, read-only, ...)
    // is tried again: the health then says how it stands now, not how it
    // stood at the last write. True when runs are left to write.
    bool retry();

    std::vector<KeyFigures> recentFigures(int runs);
    std::vector<ItemFigures> recentItemFigures(int style, int runs);

private:
    struct Held {
        RunRecord run;
        // Read from the pending file: it may be in the history already, if
        // the program ended between writing it and rewriting that file.
        bool fromPending = false;
        // In the pending file as it stands.
        bool kept = false;
    };
    enum class Check { Sound, Damaged, Newer, Unreadable };

    QSqlDatabase database() const;
    bool exec(QSqlDatabase& db, const QString& statement);
    void noteError(const QSqlError& error);
    HistoryStore::Health failed(const QSqlError& error);
    HistoryStore::Health failureOf(const QSqlError& error) const;
    HistoryStore::Health failureOfFiles() const;
    void closeFile();
    bool connect(bool readOnly);
    QVariant value(const QString& statement, QSqlError* error = nullptr);

    void openFile();
    bool migrate(QSqlDatabase& db, int version);
    Check checkFile();
    bool shrunkByWal();
    bool setStrayWalAside(Check* check);
    bool moveAside();
    bool createFile();

    bool writeRuns(std::size_t count, QSqlError* error);
    static bool isWritten(QSqlDatabase& db, const RunRecord& run, QSqlError* error);
    bool moreToWrite() const;

    void loadPending();
    void keepPending();
    void publish();
    void notify(void (HistoryStore::*signal)());
    std::vector<const RunRecord*> heldLatestFirst() const;

    HistoryStore& m_store;
    QString m_path;
    QString m_pending;
    QString m_connection;
    std::deque<Held> m_held;
    std::size_t m_unkept = 0; // held runs not in the pending file
    bool m_pendingKept = true;
    bool m_pendingNewer = false; // a newer program's: never read nor changed
    HistoryStore::Health m_failure = HistoryStore::Health::NotSaving;
    bool m_readable = false;
    bool m_writable = false;
    bool m_newer = false;
    bool m_movedAside = false;
    bool m_strayWal = false;
};

} // namespace kelvane
