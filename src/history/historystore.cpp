/*
 * Keeps the run history in an SQLite file, and does every file operation in a HistoryWriter that
 * lives on a thread the store owns. HistoryStore's public calls post jobs to an object on that
 * thread, and those jobs run in the order posted, so a clear or flush comes after every record
 * posted before it. Results and the recorded and healthChanged signals are queued back to the
 * store's thread. The writer keeps unwritten runs in a deque and publishes health and the held
 * count through atomics. It shares the moved-aside path under the store's mutex.
 */
#include "history/historystore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>
#include <deque>
#include <map>
#include <utility>

namespace kelvane {
namespace {

// Each step takes the file from the version of its index to the next one.
// A step is never changed once released; a new version adds a step.
const std::vector<std::vector<const char*>> kMigrations = {
    // 0 -> 1: the first schema.
    {
        "CREATE TABLE runs ("
        " id INTEGER PRIMARY KEY,"
        " started_at TEXT NOT NULL,"
        " ended_at TEXT NOT NULL,"
        " ended_by TEXT NOT NULL CHECK (ended_by IN ('total', 'stop', 'exit', 'close')),"
        " style INTEGER NOT NULL,"
        " style_caption TEXT NOT NULL,"
        " level NUMERIC NOT NULL,"
        " total NUMERIC NOT NULL,"
        " count NUMERIC NOT NULL,"
        " hits INTEGER NOT NULL,"
        " accuracy NUMERIC NOT NULL,"
        " speed NUMERIC NOT NULL,"
        " run_ms INTEGER NOT NULL)",
        "CREATE INDEX runs_by_start ON runs (started_at)",
        "CREATE TABLE key_stats ("
        " run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
        " target INTEGER NOT NULL,"
        " shown INTEGER NOT NULL,"
        " hits INTEGER NOT NULL,"
        " misses INTEGER NOT NULL,"
        " reaction_ms_sum INTEGER NOT NULL,"
        " reaction_count INTEGER NOT NULL,"
        " PRIMARY KEY (run_id, target))",
        "CREATE TABLE wrong_keys ("
        " run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
        " target INTEGER NOT NULL,"
        " pressed INTEGER NOT NULL,"
        " times INTEGER NOT NULL,"
        " PRIMARY KEY (run_id, target, pressed))",
    },
    // 1 -> 2: whether the run was drawn with 按薄弱键出题 (0 or 1); the
    // per-key sums over every run read in the order of these indexes, with
    // no sorting of every row (100,000 runs: 2 million rows of key_stats).
    {
        "ALTER TABLE runs ADD COLUMN weak_keys INTEGER NOT NULL DEFAULT 0",
        "CREATE INDEX key_stats_by_target ON key_stats"
        " (target, shown, hits, misses, reaction_ms_sum, reaction_count)",
        "CREATE INDEX wrong_keys_by_target ON wrong_keys (target, pressed, times)",
    },
};
// Ties kSchemaVersion to the two steps in kMigrations: raising the version without adding a step
// would make migrate index past the end of the list.
static_assert(HistoryStore::kSchemaVersion == 2);

constexpr char kSqliteHeader[] = "SQLite format 3";
// Primary SQLite result codes for a corrupt database and for a file that is not a database.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADatabase = 26;

bool isDamageError(const QSqlError& error)
{
    bool ok = false;
    // The native code may be an extended result code, whose low eight bits are its primary code,
    // so every extended variant of these two errors counts; a code that is not a number counts as
    // no damage.
    const int code = error.nativeErrorCode().toInt(&ok) & 0xff;
    return ok && (code == kSqliteCorrupt || code == kSqliteNotADatabase);
}

// A file that is there, not empty, and does not start as SQLite's files do.
bool isForeignFile(const QString& path)
{
    QFile file(path);
    // A missing, empty or unopenable file is not foreign: SQLite makes a database in an empty
    // file, and an unopenable one is left to the later checks.
    if (!file.exists() || file.size() == 0 || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // Reads sixteen bytes, the header text and its closing NUL, which is how an SQLite file
    // begins; a shorter file reads fewer bytes and so also counts as foreign.
    const QByteArray head = file.read(sizeof kSqliteHeader);
    return head != QByteArray(kSqliteHeader, sizeof kSqliteHeader);
}

} // namespace

QString healthDescription(HistoryStore::Health health)
{
    switch (health) {
    case HistoryStore::Health::Ok:
        return {};
    case HistoryStore::Health::DamagedMovedAside:
        return QStringLiteral("成绩记录文件已损坏，已移到一旁保留，并新建了一个空的记录文件。");
    case HistoryStore::Health::NewerReadOnly:
        return QStringLiteral("成绩记录文件由较新版本的程序写入，只能查看，本次的练习不会保存。");
    case HistoryStore::Health::NotSaving:
        return QStringLiteral("成绩记录文件无法写入，练习成绩暂存在内存中，尚未保存。");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// Everything that touches the file; lives and runs on the store's thread.
class HistoryWriter {
public:
    // The connection name is the writer's address in hex, so each writer has its own entry in Qt's
    // global list of named connections.
    HistoryWriter(HistoryStore& store, QString path)
        : m_store(store), m_path(std::move(path)),
          m_connection(
              QStringLiteral("kelvane-history-%1").arg(reinterpret_cast<quintptr>(this), 0, 16))
    {
    }
    ~HistoryWriter() { closeFile(); }
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void open()
    {
        openFile();
        // Publishes even when opening failed: nothing held and not writable reads as NotSaving.
        publish();
    }

    void record(RunRecord run)
    {
        // The run joins the back of the queue, so runs reach the file in the order recorded, each
        // new one waiting behind any still held.
        m_held.push_back(std::move(run));
        writeHeld();
    }

    void writeHeld()
    {
        // With nothing to write, or a newer file that must not change, held runs stay in memory
        // and only the health is refreshed.
        if (m_held.empty() || m_newer) {
            publish();
            return;
        }
        if (!m_writable) {
            // A file that failed before is opened afresh on each attempt, so a lock or permission
            // that has cleared since is picked up.
            openFile();
        }
        bool wrote = false;
        while (m_writable && !m_held.empty()) {
            // Each run is its own transaction and leaves the queue only after it commits, so a
            // failed run stays at the front, with the later runs behind it, for the next try.
            if (!writeRun(m_held.front())) {
                // Opened afresh at the next try: a folder or file made
                // writable again is then written.
                closeFile();
                break;
            }
            m_held.pop_front();
            wrote = true;
        }
        publish();
        if (wrote) {
            // One recorded signal per call, however many runs went in.
            notify(&HistoryStore::recorded);
        }
    }

    bool clear()
    {
        // A newer file is never changed, so clearing it reports failure.
        if (m_newer) {
            return false;
        }
        if (!m_writable) {
            openFile();
        }
        bool done = false;
        if (m_writable) {
            QSqlDatabase db = database();
            // Every table is emptied, so no reference is left dangling:
            // without the checks SQLite drops each table's pages whole
            // instead of deleting row by row, and without zeroing the freed
            // pages they are not copied into the -wal (hundreds of megabytes
            // for a long history). The VACUUM below then leaves none of the
            // cleared rows in the file.
            exec(db, QStringLiteral("PRAGMA foreign_keys = OFF"));
            exec(db, QStringLiteral("PRAGMA secure_delete = FAST"));
            // The deletes run child tables first, in one transaction; if any fails, the rollback
            // leaves every table as it was.
            done = db.transaction();
            for (const char* table : {"wrong_keys", "key_stats", "runs"}) {
                done = done && exec(db, QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
            }
            done = done && db.commit();
            if (!done) {
                db.rollback();
            }
            // Turned back on whether or not the clear succeeded, as openFile set it for this
            // connection.
            exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
            if (done) {
                // VACUUM rewrites the file without the freed pages; the TRUNCATE checkpoint copies
                // the -wal into the file and cuts the -wal to zero length.
                exec(db, QStringLiteral("VACUUM"));
                exec(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            }
        }
        if (done) {
            // Held runs are dropped too, since the history now starts empty; recorded lets the
            // window reread it.
            m_held.clear();
            notify(&HistoryStore::recorded);
        }
        publish();
        return done;
    }

    // Example: runs = 10 with 3 runs held takes all 3 from memory, newest first, and the 7 highest
    // ids from the file; runs of 0 or less gives an empty list.
    std::vector<KeyFigures> recentFigures(int runs)
    {
        std::map<int, KeyFigures> sums;
        auto add = [&sums](const KeyFigures& key) {
            // operator[] makes a zeroed entry the first time a target appears; setting its target
            // keeps that field right before the figures are added.
            KeyFigures& sum = sums[key.target];
            sum.target = key.target;
            sum += key;
        };
        // The latest runs first: those still held, then the file's.
        int left = runs;
        for (auto run = m_held.rbegin(); run != m_held.rend() && left > 0; ++run, --left) {
            for (const TargetFigures& target : run->targets) {
                add({target.target, target.shown, target.hits, target.misses, target.reactionMsSum,
                     target.reactionCount});
            }
        }
        // Skipped when the file could not be read, so the sums then cover held runs only; the
        // subquery's LIMIT picks the latest runs by id, and SUM adds their rows per target.
        if (left > 0 && m_readable) {
            QSqlQuery query(database());
            query.prepare(QStringLiteral(
                "SELECT target, SUM(shown), SUM(hits), SUM(misses), SUM(reaction_ms_sum),"
                " SUM(reaction_count) FROM key_stats"
                " WHERE run_id IN (SELECT id FROM runs ORDER BY id DESC LIMIT ?)"
                " GROUP BY target"));
            query.addBindValue(left);
            if (query.exec()) {
                while (query.next()) {
                    add({query.value(0).toInt(), query.value(1).toLongLong(),
                         query.value(2).toLongLong(), query.value(3).toLongLong(),
                         query.value(4).toLongLong(), query.value(5).toLongLong()});
                }
            }
        }
        // The map is keyed by target, so the list comes out in ascending target order.
        std::vector<KeyFigures> figures;
        for (const auto& [target, key] : sums) {
            figures.push_back(key);
        }
        return figures;
    }

private:
    QSqlDatabase database() const { return QSqlDatabase::database(m_connection, false); }

    static bool exec(QSqlDatabase& db, const QString& statement)
    {
        QSqlQuery query(db);
        return query.exec(statement);
    }

    void closeFile()
    {
        {
            // The handle lives in its own scope so that no QSqlDatabase copy of the connection is
            // left when removeDatabase drops it; both flags are cleared even when nothing was
            // open.
            QSqlDatabase db = database();
            if (db.isValid()) {
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_connection);
        m_readable = false;
        m_writable = false;
    }

    bool connect(bool readOnly)
    {
        // addDatabase under a name already in use replaces that connection; openFile calls
        // closeFile first, so none is left.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        // A second copy of the program writing at the same moment is waited
        // for briefly; one that holds the file longer leaves the run held.
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000");
        if (readOnly) {
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        }
        db.setConnectOptions(options);
        return db.open();
    }

    // The first value of `statement`, or an invalid one when it failed.
    QVariant value(const QString& statement, QSqlError* error = nullptr)
    {
        QSqlQuery query(database());
        if (query.exec(statement) && query.next()) {
            return query.value(0);
        }
        if (error != nullptr) {
            *error = query.lastError();
        }
        return {};
    }

    enum class Check { Sound, Damaged, Unreadable };

    Check check()
    {
        QSqlError error;
        const QVariant result = value(QStringLiteral("PRAGMA quick_check"), &error);
        // No result: an SQLite damage code means Damaged, and anything else, such as a lock held
        // by another program, means Unreadable.
        if (!result.isValid()) {
            return isDamageError(error) ? Check::Damaged : Check::Unreadable;
        }
        // quick_check returns the single row ok on a sound file, and lines describing problems
        // otherwise.
        return result.toString() == QLatin1String("ok") ? Check::Sound : Check::Damaged;
    }

    // Opens the file for writing where it can, as far as it can: a damaged
    // file moved aside and a fresh one made, a newer one read only.
    void openFile()
    {
        closeFile();
        if (m_store.m_makesFolder) {
            QDir().mkpath(QFileInfo(m_path).absolutePath());
        }
        bool movedAside = false;
        // A foreign file is moved aside before any connection is made, so the connection creates a
        // fresh file at the same path.
        if (isForeignFile(m_path)) {
            if (!moveAside()) {
                return;
            }
            movedAside = true;
        }
        // Opening the file read-write only tests for write access; the QFile closes again at once.
        if (QFileInfo::exists(m_path) && !QFile(m_path).open(QIODevice::ReadWrite)) {
            // A read-only file is left alone: a connection would leave its
            // journal files beside it, read-only too, and they would keep
            // the file from being written once it may be.
            return;
        }
        if (!connect(false)) {
            return;
        }
        Check checked = check();
        // The file is moved aside at most once per open: after a move the connection is to a fresh
        // file at the same path, which is checked again.
        if (checked == Check::Damaged && !movedAside) {
            closeFile();
            if (!moveAside() || !connect(false)) {
                return;
            }
            checked = check();
        }
        if (checked != Check::Sound) {
            return; // locked or unreadable: tried again at the next record
        }
        m_readable = true;
        // A fresh file reads user_version 0, which migrate takes through every step.
        const int version = value(QStringLiteral("PRAGMA user_version")).toInt();
        if (version > HistoryStore::kSchemaVersion) {
            // Written by a newer program: read it, never change it.
            closeFile();
            // The newer file gets a read-only connection and m_writable stays false, so writeHeld
            // keeps runs in memory instead of trying the file.
            m_newer = connect(true);
            m_readable = m_newer;
            return;
        }
        QSqlDatabase db = database();
        // WAL mode is stored in the file, but foreign keys are per connection, so both are set on
        // every open.
        exec(db, QStringLiteral("PRAGMA journal_mode = WAL"));
        exec(db, QStringLiteral("PRAGMA foreign_keys = ON"));
        m_writable = migrate(version);
    }

    bool migrate(int version)
    {
        // Up to date: no transaction is begun.
        if (version == HistoryStore::kSchemaVersion) {
            return true;
        }
        QSqlDatabase db = database();
        bool done = db.transaction();
        // Example: a file at version 1 runs only step 1, the weak_keys column and the two indexes;
        // a fresh file runs both steps. The new version is written in the same transaction, so a
        // failure leaves the file at its old version with no step applied.
        for (int step = version; done && step < HistoryStore::kSchemaVersion; ++step) {
            for (const char* statement : kMigrations[static_cast<std::size_t>(step)]) {
                done = done && exec(db, QString::fromLatin1(statement));
            }
        }
        done =
            done &&
            exec(db, QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::kSchemaVersion));
        done = done && db.commit();
        if (!done) {
            db.rollback();
        }
        return done;
    }

    // history.sqlite.damaged-<date-time>, its journal files beside it;
    // never deleted.
    bool moveAside()
    {
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        // When a name with that second's stamp is taken, -2, -3 and so on are added until a name
        // is free.
        QString aside = m_path + QStringLiteral(".damaged-") + stamp;
        for (int n = 2; QFileInfo::exists(aside); ++n) {
            aside = m_path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') +
                    QString::number(n);
        }
        // A failed rename leaves the damaged file in place, and openFile gives up until the next
        // try.
        if (!QFile::rename(m_path, aside)) {
            return false;
        }
        // A journal left beside a fresh file would be played into it.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const QString journal = m_path + QLatin1String(suffix);
            if (QFileInfo::exists(journal)) {
                QFile::rename(journal, aside + QLatin1String(suffix));
            }
        }
        // m_movedAside lets publish report DamagedMovedAside once nothing is held; the path goes
        // under the store's mutex because movedAsidePath reads it from the window's thread.
        m_movedAside = true;
        const std::lock_guard lock(m_store.m_mutex);
        m_store.m_movedAside = aside;
        return true;
    }

    bool writeRun(const RunRecord& run)
    {
        QSqlDatabase db = database();
        if (!db.transaction()) {
            return false;
        }
        // The run row and all its key rows commit together, so a failure leaves no part of the run
        // in the file.
        bool done = insertRun(db, run);
        done = done && db.commit();
        if (!done) {
            db.rollback();
        }
        return done;
    }

    static bool insertRun(QSqlDatabase& db, const RunRecord& run)
    {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "INSERT INTO runs (started_at, ended_at, ended_by, style, style_caption, level,"
            " total, count, hits, accuracy, speed, run_ms, weak_keys)"
            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        const RunPanel& panel = run.panel;
        // Bound in the order of the column list above.
        for (const QVariant& value : {
                 QVariant(QString::fromStdString(run.startedAt)),
                 QVariant(QString::fromStdString(run.endedAt)),
                 QVariant(QString::fromUtf8(runEndName(run.endedBy))),
                 QVariant(panel.style),
                 QVariant(QString::fromStdString(panel.styleCaption)),
                 number(panel.level),
                 number(panel.total),
                 number(panel.count),
                 number(panel.hits),
                 number(panel.accuracy),
                 number(panel.speed),
                 QVariant(run.runMs),
                 QVariant(panel.weakKeys ? 1 : 0),
             }) {
            query.addBindValue(value);
        }
        if (!query.exec()) {
            return false;
        }
        // The new run's id links every key_stats and wrong_keys row to it.
        const QVariant id = query.lastInsertId();
        // Both inserts are prepared once and reused for every target, with fresh values bound
        // before each exec.
        QSqlQuery key(db);
        key.prepare(
            QStringLiteral("INSERT INTO key_stats (run_id, target, shown, hits, misses,"
                           " reaction_ms_sum, reaction_count) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery wrong(db);
        wrong.prepare(QStringLiteral(
            "INSERT INTO wrong_keys (run_id, target, pressed, times) VALUES (?, ?, ?, ?)"));
        for (const TargetFigures& target : run.targets) {
            for (const QVariant& value :
                 {id, QVariant(target.target), QVariant(target.shown), QVariant(target.hits),
                  QVariant(target.misses), QVariant(target.reactionMsSum),
                  QVariant(target.reactionCount)}) {
                key.addBindValue(value);
            }
            if (!key.exec()) {
                return false;
            }
            // One wrong_keys row for each key pressed in place of this target.
            for (const auto& [pressed, times] : target.wrongKeys) {
                for (const QVariant& value :
                     {id, QVariant(target.target), QVariant(pressed), QVariant(times)}) {
                    wrong.addBindValue(value);
                }
                if (!wrong.exec()) {
                    return false;
                }
            }
        }
        return true;
    }

    // Whole numbers as integers, so the sqlite3 shell shows 50, not 50.0.
    static QVariant number(double value)
    {
        // Example: 50.0 truncates to 50, compares equal and is stored as the integer 50; 97.5
        // truncates to 97, differs and stays a double.
        const auto whole = static_cast<long long>(value);
        return static_cast<double>(whole) == value ? QVariant(whole) : QVariant(value);
    }

    void publish()
    {
        // The first matching case wins: a newer file, then anything held or an unwritable file,
        // then a past move aside, so DamagedMovedAside shows only once every run is written.
        HistoryStore::Health health = HistoryStore::Health::Ok;
        if (m_newer) {
            health = HistoryStore::Health::NewerReadOnly;
        } else if (!m_held.empty() || !m_writable) {
            health = HistoryStore::Health::NotSaving;
        } else if (m_movedAside) {
            health = HistoryStore::Health::DamagedMovedAside;
        }
        m_store.m_held.store(static_cast<int>(m_held.size()));
        // exchange stores the new health and returns the old one, so healthChanged fires only on a
        // real change.
        if (m_store.m_health.exchange(health) != health) {
            notify(&HistoryStore::healthChanged);
        }
    }

    void notify(void (HistoryStore::*signal)())
    {
        HistoryStore* store = &m_store;
        // The queued call runs the lambda on the store object's thread, so the signal is emitted
        // there.
        QMetaObject::invokeMethod(
            store,
            [store, signal] {
                Q_EMIT(store->*signal)
                ();
            },
            Qt::QueuedConnection);
    }

    HistoryStore& m_store;
    QString m_path;
    QString m_connection;
    std::deque<RunRecord> m_held;
    bool m_readable = false;
    bool m_writable = false;
    bool m_newer = false;
    bool m_movedAside = false;
};

HistoryStore::HistoryStore(QString databasePath, QObject* parent, bool makesFolder)
    : QObject(parent), m_path(std::move(databasePath)), m_makesFolder(makesFolder),
      m_thread(new QThread), m_threadObject(new QObject)
{
    m_thread->setObjectName(QStringLiteral("history"));
    // The helper object is on the thread before it starts, so every posted job runs there, one at
    // a time, in the order posted.
    m_threadObject->moveToThread(m_thread);
    m_thread->start();
    // The writer is made on the store's thread, so its connection is created and used only there.
    post([this] {
        m_writer = std::make_unique<HistoryWriter>(*this, m_path);
        m_writer->open();
    });
}

HistoryStore::~HistoryStore()
{
    // Blocks until the held runs are tried once more and the writer and its connection are
    // destroyed on their own thread; only then is the thread stopped and joined.
    postBlocking([this] {
        m_writer->writeHeld();
        m_writer.reset();
    });
    m_thread->quit();
    m_thread->wait();
    // Deleted only after the thread has finished, so no job can still be running through it.
    delete m_threadObject;
    delete m_thread;
}

QString HistoryStore::healthText() const
{
    return healthDescription(health());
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
    // Blocks the caller until the job has run; calling it from the store's own thread would
    // deadlock.
    QMetaObject::invokeMethod(m_threadObject, std::move(job), Qt::BlockingQueuedConnection);
}

void HistoryStore::record(RunRecord run)
{
    post([this, run = std::move(run)]() mutable { m_writer->record(std::move(run)); });
}

bool HistoryStore::clear()
{
    bool done = false;
    // done can be captured by reference because the call waits until the job has written it.
    postBlocking([this, &done] { done = m_writer->clear(); });
    return done;
}

void HistoryStore::clear(std::function<void(bool)> done)
{
    post([this, done = std::move(done)]() mutable {
        const bool cleared = m_writer->clear();
        // The result is queued back to the store object's thread, where done is called.
        QMetaObject::invokeMethod(
            this, [done = std::move(done), cleared] { done(cleared); }, Qt::QueuedConnection);
    });
}

void HistoryStore::recentFigures(int runs, std::function<void(std::vector<KeyFigures>)> ready)
{
    post([this, runs, ready = std::move(ready)]() mutable {
        std::vector<KeyFigures> figures = m_writer->recentFigures(runs);
        QMetaObject::invokeMethod(
            this,
            [ready = std::move(ready), figures = std::move(figures)]() mutable {
                ready(std::move(figures));
            },
            Qt::QueuedConnection);
    });
}

void HistoryStore::flush()
{
    postBlocking([this] { m_writer->writeHeld(); });
}

} // namespace kelvane
