// The run history against real SQLite files: made, migrated, damaged, of a
// newer version, read-only, locked by a second connection, beside a -wal a
// kill left, and in place of no regular file.
#include "history/runcolumns.h"
#include "historystore/historystore.h"
#include "historystore/pendingfile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>
#include <atomic>
#include <functional>
#include <thread>

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvane {
namespace {

using Health = HistoryStore::Health;

// Runs differ in startedAt's last seconds digit (n % 10), in how they ended (even n Total, odd n
// Stop) and in runMs, which is 60000 + n. The checks use runMs to tell runs apart: sampleRun(3) is
// found as run_ms 60003.
RunRecord sampleRun(int n)
{
    RunRecord run;
    run.startedAt = "2026-12-13T10:00:0" + std::to_string(n % 10) + "+08:00";
    run.endedAt = "2026-12-13T10:01:00+08:00";
    run.endedBy = n % 2 == 0 ? RunEnd::Total : RunEnd::Stop;
    run.panel.style = 1;
    run.panel.styleCaption = "显示键盘-26个字母(&B)";
    run.panel.level = 3;
    run.panel.total = 10.5;
    run.panel.count = 11;
    run.panel.hits = 8;
    run.panel.accuracy = 76;
    run.panel.speed = 42;
    run.runMs = 60000 + n;
    // Each run adds two key_stats rows (targets 65 and 66) and one wrong_keys row (83 pressed
    // twice for 65), so two runs give the counts 4 and 2. Over two runs, target 65 sums to shown
    // 8, misses 4 and reaction 3000.
    run.targets = {
        {.target = TargetCode{65},
         .shown = 4,
         .hits = 3,
         .misses = 2,
         .reactionMsSum = 1500,
         .reactionCount = 3,
         .wrongKeys = {{KeyCode{83}, 2}}},
        {.target = TargetCode{66},
         .shown = 5,
         .hits = 5,
         .misses = 0,
         .reactionMsSum = 2000,
         .reactionCount = 5,
         .wrongKeys = {}},
    };
    return run;
}

// A connection of the test's own, as the sqlite3 shell or the window would
// read the file.
class Reader {
public:
    // `options` goes to setConnectOptions, for example QSQLITE_OPEN_READONLY. The fixed name means
    // only one Reader may exist at a time, and the column test reaches this connection by that
    // name.
    explicit Reader(const QString& path, const QString& options = {})
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        db.setConnectOptions(options);
        EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    }
    ~Reader()
    {
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    // Gives the first column of the first row. A statement that fails or returns no row is
    // recorded as a failure and gives an invalid QVariant, so the checks on it fail rather than
    // crash.
    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        if (!query.exec(sql) || !query.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
            return {};
        }
        return query.value(0);
    }
    // Unlike value(), this records no failure, so each caller decides: ASSERT_TRUE where the
    // statement must run, or a check that it was refused.
    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        return query.exec(sql);
    }
    // The first row of `sql`, each value under its column's name.
    std::map<QString, QVariant> row(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        std::map<QString, QVariant> values;
        if (!query.exec(sql) || !query.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
            return values;
        }
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i) {
            values[record.fieldName(i)] = query.value(i);
        }
        return values;
    }
    // The table name is pasted into the SQL as given, so only the tests' own literal names are
    // passed.
    long long count(const char* table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toLongLong();
    }

private:
    static inline const QString kName = QStringLiteral("test-reader");
};

// A SHA-256 of the whole file. Two equal hashes show that a file was moved, or left alone, without
// a single byte changed.
QByteArray fileHash(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Everything handed over is done and its signals delivered.
void settle(HistoryStore& store)
{
    store.flush();
    // Signals and callbacks queued by the work that flush finished are delivered only by this
    // event pass.
    QCoreApplication::processEvents();
}

class HistoryStoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Reachable by the unprivileged user of the permission tests.
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther |
                                                QFile::ReadGroup | QFile::ExeGroup);
    }
    // The history sits in a subfolder with a non-ASCII name, which SetUp does not make. The
    // default store makes it, as the first test shows, while the third constructor argument false
    // keeps it from being made.
    QString path() const { return m_dir.filePath(QStringLiteral("数据库/history.sqlite")); }
    QString folder() const { return m_dir.filePath(QStringLiteral("数据库")); }

    // A file as `statements` leave it, written by a connection of the test's.
    void makeFile(const QStringList& statements)
    {
        QDir().mkpath(folder());
        Reader reader(path());
        for (const QString& sql : statements) {
            ASSERT_TRUE(reader.exec(sql)) << sql.toStdString();
        }
    }

    QTemporaryDir m_dir;
};

TEST_F(HistoryStoreTest, AFreshFileGetsTheSchemaInWalAndEachRunWholeInOneGo)
{
    int recorded = 0;
    {
        HistoryStore store(path());
        // The store may signal once for several runs written together, so only at least one signal
        // is required.
        QObject::connect(&store, &HistoryStore::recorded, [&recorded] { ++recorded; });
        store.record(sampleRun(1));
        store.record(sampleRun(2));
        settle(store);
        EXPECT_EQ(store.health(), Health::Ok);
        EXPECT_TRUE(store.healthText().isEmpty());
        EXPECT_EQ(store.heldRuns(), 0);
        EXPECT_GE(recorded, 1);
    }
    Reader file(path());
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")).toInt(),
              HistoryStore::kSchemaVersion);
    // journal_mode is read on a separate connection, so "wal" shows that the store left the mode
    // in the file itself.
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(file.count("runs"), 2);
    EXPECT_EQ(file.count("key_stats"), 4);
    EXPECT_EQ(file.count("wrong_keys"), 2);
    // Rows come in id order. Run 1 is sampleRun(1), which ended by Stop with 60001, and total
    // keeps its 10.5 as written.
    EXPECT_EQ(
        file.value(QStringLiteral("SELECT group_concat(ended_by || ' ' || style_caption || ' ' || "
                                  "level || ' ' || total || ' ' || count || ' ' || hits || ' ' || "
                                  "accuracy || ' ' || speed || ' ' || run_ms, '; ') FROM runs"))
            .toString(),
        QStringLiteral("stop 显示键盘-26个字母(&B) 3 10.5 11 8 76 42 60001; "
                       "total 显示键盘-26个字母(&B) 3 10.5 11 8 76 42 60002"));
    // The first run's start ends in :01, from sampleRun(1)'s n % 10.
    EXPECT_EQ(file.value(QStringLiteral("SELECT started_at FROM runs WHERE id = 1")).toString(),
              QStringLiteral("2026-12-13T10:00:01+08:00"));
    // Run 2 is sampleRun(2), and its row for target 65 holds the run's figures unchanged.
    EXPECT_EQ(file.value(QStringLiteral("SELECT shown || ' ' || hits || ' ' || misses || ' ' || "
                                        "reaction_ms_sum || ' ' || reaction_count FROM key_stats "
                                        "WHERE run_id = 2 AND target = 65"))
                  .toString(),
              QStringLiteral("4 3 2 1500 3"));
    EXPECT_EQ(file.value(QStringLiteral(
                             "SELECT pressed || 'x' || times FROM wrong_keys WHERE run_id = 2"))
                  .toString(),
              QStringLiteral("83x2"));
}

TEST_F(HistoryStoreTest, APortableFolderIsNeverMadeTheRunsAreHeldInstead)
{
    // With false the store must not make the folder, so no file can be opened and the run is held
    // in memory.
    HistoryStore store(path(), nullptr, false);
    store.record(sampleRun(1));
    settle(store);
    EXPECT_EQ(store.health(), Health::ReadOnlyFolder);
    EXPECT_EQ(store.heldRuns(), 1);
    EXPECT_FALSE(store.heldRunsKept()); // no folder for the pending file either
    EXPECT_FALSE(QDir(folder()).exists());
}

TEST_F(HistoryStoreTest, FilesOfTheFirstVersionAreMigratedOrKeptWithTheirRuns)
{
    struct Case {
        const char* what;
        QStringList statements;
        long long runsBefore;
    };
    const std::vector<Case> cases = {
        {"an empty file (version 0)", {}, 0},
        {"a file of version 0 with a table of someone else's",
         {QStringLiteral("CREATE TABLE notes (text TEXT)"),
          QStringLiteral("INSERT INTO notes VALUES ('kept')")},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the file is removed, so the second case reuses the folder that makeFile made.
        QFile::remove(path());
        makeFile(c.statements);
        {
            HistoryStore store(path());
            store.record(sampleRun(1));
            settle(store);
            EXPECT_EQ(store.health(), Health::Ok);
        }
        Reader file(path());
        EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")).toInt(),
                  HistoryStore::kSchemaVersion);
        EXPECT_EQ(file.count("runs"), 1);
        // The other table survives the migration with its row.
        if (!c.statements.isEmpty()) {
            EXPECT_EQ(file.value(QStringLiteral("SELECT text FROM notes")).toString(),
                      QStringLiteral("kept"));
        }
    }
    // Opened again by a later start: the runs stay, new ones follow.
    {
        // Opens the file the second case left, which already holds run 1, so the new run is added
        // as id 2.
        HistoryStore store(path());
        store.record(sampleRun(2));
        settle(store);
    }
    Reader file(path());
    EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(id) FROM runs")).toString(),
              QStringLiteral("1,2"));
}

TEST_F(HistoryStoreTest, ADamagedFileIsMovedAsideUntouchedAndAFreshOneMade)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> damage;
    };
    const std::vector<Case> cases = {
        {"garbage",
         [](const QString& file) {
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(QByteArray(5000, 'x'));
         }},
        {"a history with pages overwritten",
         [](const QString& file) {
             {
                 // A real history of 50 runs, closed by the scope, is larger than three pages past
                 // the first one.
                 HistoryStore store(file);
                 for (int i = 0; i < 50; ++i) {
                     store.record(sampleRun(i));
                 }
             }
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             ASSERT_GT(out.size(), 4096 * 3);
             out.seek(4096 + 100); // past the header, into the tables' pages
             // The first page, with the header, is left whole. The fill bytes cover the next three
             // pages, starting 100 bytes in.
             out.write(QByteArray(3 * 4096, '\xA5'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied so that entryList cannot find the previous case's moved-aside
        // file.
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        c.damage(path());
        // Hashed before the store opens it, to show below that the moved-aside copy is this exact
        // file.
        const QByteArray damaged = fileHash(path());
        HistoryStore store(path());
        store.record(sampleRun(1));
        settle(store);
        EXPECT_EQ(store.health(), Health::DamagedMovedAside);
        EXPECT_FALSE(store.healthText().isEmpty());
        const QStringList aside =
            QDir(folder()).entryList({QStringLiteral("history.sqlite.damaged-*")}, QDir::Files);
        ASSERT_FALSE(aside.isEmpty());
        // The moved-aside name is the file name, then .damaged-, then eight digits, a dash and six
        // digits, with nothing after.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^history\\.sqlite\\.damaged-\\d{8}-\\d{6}$"))
                        .match(aside.first())
                        .hasMatch())
            << aside.first().toStdString();
        EXPECT_EQ(store.movedAsidePath(), folder() + QLatin1Char('/') + aside.first());
        EXPECT_EQ(fileHash(store.movedAsidePath()), damaged); // moved, not changed
        // The fresh file passes SQLite's own check and holds only the one run recorded after the
        // move.
        Reader file(path());
        EXPECT_EQ(file.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        EXPECT_EQ(file.count("runs"), 1);
    }
}

TEST_F(HistoryStoreTest, ANewerVersionsFileIsReadButNeverChanged)
{
    // A file one version above the store's, whose tables do not match this program's: runs lacks
    // most columns, and key_stats has an extra one.
    makeFile(
        {QStringLiteral("CREATE TABLE runs (id INTEGER PRIMARY KEY, started_at TEXT)"),
         QStringLiteral("CREATE TABLE key_stats (run_id INTEGER, target INTEGER, shown INTEGER,"
                        " hits INTEGER, misses INTEGER, reaction_ms_sum INTEGER,"
                        " reaction_count INTEGER, later TEXT)"),
         QStringLiteral("INSERT INTO runs VALUES (1, '2026-01-01T00:00:00+00:00')"),
         QStringLiteral("INSERT INTO key_stats VALUES (1, 70, 4, 2, 2, 800, 2, 'x')"),
         QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::kSchemaVersion + 1)});
    const QByteArray before = fileHash(path());
    std::vector<KeyFigures> figures;
    {
        HistoryStore store(path());
        store.record(sampleRun(1));
        // Figures may still be read from a newer file. The store answers from the file and from
        // the run it holds.
        store.recentFigures(
            10, [&figures](std::vector<KeyFigures> read) { figures = std::move(read); });
        settle(store);
        EXPECT_EQ(store.health(), Health::NewerReadOnly);
        EXPECT_FALSE(store.healthText().isEmpty());
        EXPECT_EQ(store.heldRuns(), 1);
        // clear() refuses rather than change the file.
        EXPECT_FALSE(store.clear());
    }
    EXPECT_EQ(fileHash(path()), before);
    // A -wal may exist, but only empty: nothing was written into the newer file, not even by way
    // of the log.
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")) &&
                 QFile(path() + QStringLiteral("-wal")).size() > 0);
    // Read: the file's key and the held run's keys.
    ASSERT_EQ(figures.size(), 3U);
    EXPECT_EQ(figures[2].target, TargetCode{70});
    EXPECT_EQ(figures[2].misses, 2);
}

// A store whose file access is checked as an unprivileged user's when the
// tests run as root: a thread's file-system identity is its own and passes
// to the threads it starts, here the store's thread only.
std::unique_ptr<HistoryStore> unprivilegedStore(const QString& path)
{
    const bool root = geteuid() == 0;
    if (root) {
        setfsgid(65534);
        setfsuid(65534);
    }
    // The store's thread starts in this constructor, so it takes on user and group 65534 for file
    // access. The test's own thread gets root back right afterwards.
    auto store = std::make_unique<HistoryStore>(path);
    if (root) {
        setfsuid(0);
        setfsgid(0);
    }
    return store;
}

// Owner read, write and search; others read and search; no group bits. The folder's owner may
// write in it, while user 65534 may only read it.
constexpr auto kReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ExeOther;
// Adds write for others, so user 65534 may create files in the folder again.
constexpr auto kOpenFolder = kReadOnlyFolder | QFile::WriteOther;

TEST_F(HistoryStoreTest, AHistoryThatCannotBeWrittenHoldsItsRunsAndWritesThemOnceItCan)
{
    struct Case {
        const char* what;
        std::function<void()> forbid;
        std::function<void()> allow;
        Health health;
        const char* says; // in the window's line
    };
    const QString file = path();
    const QString dir = folder();
    const std::vector<Case> cases = {
        {"read-only folder, no file yet",
         [dir, file] {
             // The file is removed so the store has to create it in a folder it cannot write.
             // There is nowhere to put a pending file either, hence the message that the runs stay
             // only in memory.
             QFile::remove(file);
             QFile::setPermissions(dir, kReadOnlyFolder);
         },
         [dir] { QFile::setPermissions(dir, kOpenFolder); }, Health::ReadOnlyFolder,
         "2 次练习的成绩只暂存在内存中，退出程序后将丢失"},
        {"read-only file",
         [dir, file] {
             // The folder is writable again but the file itself is read-only, so the held runs can
             // go into history.sqlite.pending beside it.
             QFile::setPermissions(dir, kOpenFolder);
             QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther);
         },
         [file] {
             QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                             QFile::WriteOther);
         },
         Health::ReadOnlyFile, "2 次练习的成绩暂存在 history.sqlite.pending 中"},
    };
    QDir().mkpath(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.forbid();
        {
            const std::unique_ptr<HistoryStore> store = unprivilegedStore(file);
            int recorded = 0;
            QObject::connect(store.get(), &HistoryStore::recorded, [&recorded] { ++recorded; });
            store->record(sampleRun(1));
            store->record(sampleRun(2));
            settle(*store);
            EXPECT_EQ(store->health(), c.health);
            // The window's line names the number of held runs, 2 here.
            EXPECT_TRUE(store->healthText().contains(QString::fromUtf8(c.says)))
                << store->healthText().toStdString();
            EXPECT_EQ(store->heldRuns(), 2);
            // No recorded signal is sent while nothing has reached the file.
            EXPECT_EQ(recorded, 0);

            c.allow();
            store->record(sampleRun(3)); // the next record tries the held ones first
            settle(*store);
            // Once writing is allowed, the held runs and the new one are all written and the
            // health returns to Ok.
            EXPECT_EQ(store->health(), Health::Ok);
            EXPECT_EQ(store->heldRuns(), 0);
            EXPECT_GE(recorded, 1);
        }
        Reader reader(file);
        // endsWith, because the second case writes to the file the first case left, whose three
        // runs come first.
        EXPECT_EQ(reader.value(QStringLiteral("SELECT group_concat(run_ms) FROM runs"))
                      .toString()
                      .endsWith(QStringLiteral("60001,60002,60003")),
                  true);
    }
}

TEST_F(HistoryStoreTest, LockedByASecondCopyTheRunsWaitAndAreWrittenAtTheNextTryOrAtTheEnd)
{
    {
        // A store that only opens and closes, leaving a file with the schema in it.
        HistoryStore made(path());
    }
    Reader other(path());
    // BEGIN EXCLUSIVE and an uncommitted insert keep the write lock with the other connection
    // while the store tries.
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO runs (started_at, ended_at, ended_by, style,"
                                          " style_caption, level, total, count, hits, accuracy,"
                                          " speed, run_ms) VALUES ('', '', 'stop', 0, '', 1, 1, 1,"
                                          " 1, 1, 1, 1)")));
    {
        HistoryStore store(path());
        store.record(sampleRun(1));
        settle(store);
        EXPECT_EQ(store.health(), Health::Locked);
        EXPECT_EQ(store.heldRuns(), 1);
        // Committed before the store ends, so the store's closing try succeeds. The other
        // connection's row becomes id 1, and the held run becomes id 2 with run_ms 60001.
        ASSERT_TRUE(other.exec(QStringLiteral("COMMIT")));
        // Closing is the last try.
    }
    EXPECT_EQ(other.count("runs"), 2);
    EXPECT_EQ(other.value(QStringLiteral("SELECT run_ms FROM runs WHERE id = 2")).toInt(), 60001);
}

// Once the other program lets go of the file, the store says so when it is
// next asked (the window reading, or the weak-key practice's figures), not
// only when the next run is written; what SQLite said while it was locked is
// kept for the window's line.
TEST_F(HistoryStoreTest, ALockLetGoIsNoLongerToldOnceTheStoreIsAskedAgain)
{
    // Two ways the store is asked again after the lock is gone: recheck(), or a request for the
    // latest kRecentRuns runs' figures, whose result is ignored.
    const std::vector<std::pair<const char*, std::function<void(HistoryStore&)>>> asks = {
        {"the window reads", [](HistoryStore& store) { store.recheck(); }},
        {"figures are read",
         [](HistoryStore& store) { store.recentFigures(kRecentRuns, [](auto) {}); }},
    };
    for (const auto& [ask, asking] : asks) {
        SCOPED_TRACE(ask);
        // The file and its -wal and -shm are removed, so each case starts from a newly made file.
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral("-wal"));
        QFile::remove(path() + QStringLiteral("-shm"));
        {
            HistoryStore made(path());
        }
        Reader other(path());
        ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM runs")));
        HistoryStore store(path());
        store.record(sampleRun(1));
        settle(store);
        ASSERT_EQ(store.health(), Health::Locked);
        // lastError keeps SQLite's text, which mentions the lock, and healthText includes it for
        // the window.
        EXPECT_TRUE(store.lastError().contains(QStringLiteral("locked")))
            << store.lastError().toStdString();
        EXPECT_TRUE(store.healthText().contains(store.lastError()));
        ASSERT_TRUE(other.exec(QStringLiteral("COMMIT")));

        asking(store);
        // The store answers from its own thread, so the test pumps events until the health leaves
        // Locked or 30 s pass. It wakes on each event or every 100 ms.
        QDeadlineTimer deadline(30000);
        while (store.health() == Health::Locked && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        }
        EXPECT_EQ(store.health(), Health::Ok);
        EXPECT_EQ(store.heldRuns(), 0);
        EXPECT_TRUE(store.healthText().isEmpty());
        // The held run was written because of the ask alone, with no further record call.
        EXPECT_EQ(other.count("runs"), 1);
    }
}

// Every column declared for runs is in the file as declared and comes back,
// read by its name, as it was written: straight into the file, and by way of
// the pending file while another program held it.
TEST_F(HistoryStoreTest, EveryDeclaredColumnIsInTheFileAndReadsBackByNameAsWritten)
{
    RunRecord written; // a value of its own in every column, none a default
    written.startedAt = "2026-12-13T10:00:01+08:00";
    written.endedAt = "2026-12-13T10:02:03+08:00";
    written.endedBy = RunEnd::Exit;
    written.panel.style = 7;
    written.panel.styleCaption = "大写字母(&C)";
    written.panel.level = 4.5;
    written.panel.total = 10.5;
    written.panel.count = 9.5;
    written.panel.hits = 8;
    written.panel.accuracy = 76.5;
    written.panel.speed = 42.5;
    written.panel.weakKeys = true;
    written.runMs = 123456;

    // The run is recorded once straight into the file. It is recorded once more while another
    // connection holds the file, so that it passes through the pending file and a later start.
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "held in the pending file first" : "written at once");
        // Clearing -wal, -shm and .pending as well keeps the first pass's leftovers out of the
        // second pass.
        for (const char* suffix : {"", "-wal", "-shm", ".pending"}) {
            QFile::remove(path() + QLatin1String(suffix));
        }
        {
            HistoryStore made(path());
        }
        {
            Reader other(path());
            if (locked) {
                ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
                ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM runs")));
            }
            HistoryStore store(path());
            store.record(written);
            settle(store);
            EXPECT_EQ(store.heldRuns(), locked ? 1 : 0);
            if (locked) {
                store.recheck(); // still locked: the run stays held
                settle(store);
                EXPECT_EQ(store.heldRuns(), 1);
            }
        } // closing leaves the run in the pending file while locked
        if (locked) {
            ASSERT_TRUE(QFile::exists(path() + QStringLiteral(".pending")));
            // A new store reads the pending file as it starts and writes the run, with no record
            // call.
            HistoryStore store(path());
            settle(store);
            EXPECT_EQ(store.heldRuns(), 0);
        }

        Reader reader(path());
        QStringList inFile;
        QStringList declared;
        for (const RunColumn& column : kRunColumns) {
            declared << QLatin1String(column.name) + QLatin1Char(' ') +
                            QString(QLatin1String(column.sqlType)).section(QLatin1Char(' '), 0, 0);
        }
        // The Reader's connection is reached by its fixed name, because this needs to walk every
        // row, which value() and row() do not.
        QSqlQuery columns(QSqlDatabase::database(QStringLiteral("test-reader"), false));
        // Ordered by cid, so the file's columns must come in the declared order, not merely all be
        // present.
        ASSERT_TRUE(columns.exec(QStringLiteral(
            "SELECT name || ' ' || type FROM pragma_table_info('runs') ORDER BY cid")));
        while (columns.next()) {
            inFile << columns.value(0).toString();
        }
        EXPECT_EQ(inFile, declared);

        // runs holds exactly one run in each pass, so the first row is that run.
        const std::map<QString, QVariant> row = reader.row(QStringLiteral("SELECT * FROM runs"));
        RunRecord read;
        for (const RunColumn& column : kRunColumns) {
            const auto found = row.find(QLatin1String(column.name));
            ASSERT_NE(found, row.end()) << column.name;
            // A column with no setter is only required to exist.
            if (column.set == nullptr) {
                continue;
            }
            const QVariant& value = found->second;
            // Each value is converted by its column's kind and set on a default RunRecord. The
            // kinds are text, number, and any other kind read as a whole number. Since every field
            // of `written` differs from its default, a field with no column, or with a lossy
            // conversion, makes the two records differ.
            switch (column.kind) {
            case ColumnKind::Text:
                column.set(read, value.toString().toStdString());
                break;
            case ColumnKind::Number:
                column.set(read, value.toDouble());
                break;
            default:
                column.set(read, value.toLongLong());
                break;
            }
        }
        EXPECT_EQ(read, written);
    }
}

// Runs `work` on a thread of its own whose file access is an unprivileged
// user's when the tests run as root, as the window's reads would be.
void asUnprivileged(const std::function<void()>& work)
{
    // The work runs on a new thread, so the lowered file identity never reaches the test's thread.
    // join waits for the thread, so capturing `work` by reference is enough.
    std::thread thread([&work] {
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
        }
        work();
    });
    thread.join();
}

// The mode bits of `path`, or -1 when there is nothing there.
int modeOf(const QString& path)
{
    struct stat st {};
    // lstat does not follow a link. 07777 keeps the permission bits together with setuid, setgid
    // and sticky.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The history made by this program with `runs` runs, all in the file (no -wal).
void makeHistory(const QString& file, int runs)
{
    {
        // One real run, sampleRun(0) with run_ms 60000, made by the store.
        HistoryStore store(file);
        store.record(sampleRun(0));
    }
    Reader reader(file);
    // A recursive CTE counting i from 2 to `runs`, placed in front of each insert below.
    const QString copies = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ");
    // Copies run 1 as ids 2 to `runs`, with run_ms 60000 + i. For example, runs 3 gives run_ms
    // 60000, 60002 and 60003. Only key_stats is copied with them; wrong_keys is not.
    ASSERT_TRUE(
        reader.exec(copies.arg(runs) +
                    QStringLiteral("INSERT INTO runs (id, started_at, ended_at, ended_by, style,"
                                   " style_caption, level, total, count, hits, accuracy,"
                                   " speed, run_ms) SELECT i, started_at, ended_at,"
                                   " ended_by, style, style_caption, level, total, count,"
                                   " hits, accuracy, speed, run_ms + i FROM runs, n"
                                   " WHERE id = 1")));
    ASSERT_TRUE(reader.exec(copies.arg(runs) +
                            QStringLiteral("INSERT INTO key_stats SELECT i, target, shown, hits,"
                                           " misses, reaction_ms_sum, reaction_count"
                                           " FROM key_stats, n WHERE run_id = 1")));
    ASSERT_EQ(reader.count("runs"), runs);
}

// The -wal a kill leaves: the test's writer commits a few runs into `file`
// in WAL mode and is killed (SIGKILL) before it checkpoints.
QByteArray walLeftByAKill(const QString& file)
{
    QProcess writer;
    // KELVANE_HISTORY_WRITER is the path of history_writer, which records runs into `file` one
    // after another.
    writer.start(QStringLiteral(KELVANE_HISTORY_WRITER), {file});
    EXPECT_TRUE(writer.waitForStarted());
    QByteArray out;
    // Reads output until the third run is reported, giving up if 30 s pass with no output. The
    // writer keeps writing, so the kill falls at some moment after that report.
    while (!out.contains("recorded 3\n") && writer.waitForReadyRead(30000)) {
        out += writer.readAllStandardOutput();
    }
    // On Unix kill() sends SIGKILL, so the writer cannot checkpoint and its -wal stays behind.
    writer.kill();
    writer.waitForFinished();
    QFile wal(file + QStringLiteral("-wal"));
    EXPECT_TRUE(wal.open(QIODevice::ReadOnly));
    const QByteArray bytes = wal.readAll();
    EXPECT_GT(bytes.size(), 0);
    return bytes;
}

// A -wal of another file beside a sound history made the whole history go
// aside and 成绩记录 start empty: the -wal goes aside alone, the history
// stays in use with every run.
TEST_F(HistoryStoreTest, AStrayWalIsSetAsideAloneAndTheHistoryStaysInUseWithItsRuns)
{
    struct Case {
        const char* what;
        int otherRuns; // in the file whose -wal is left beside the history
    };
    const std::vector<Case> cases = {
        {"the -wal of a file made afresh", 0},
        {"the -wal of a file with runs of its own", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        // A sound history of 500 runs, with everything in its file.
        makeHistory(path(), 500);
        const QString other = m_dir.filePath(QStringLiteral("other/history.sqlite"));
        QDir(m_dir.filePath(QStringLiteral("other"))).removeRecursively();
        QDir().mkpath(m_dir.filePath(QStringLiteral("other")));
        // With no runs of its own, the other file is made by the writer alone.
        if (c.otherRuns > 0) {
            makeHistory(other, c.otherRuns);
        }
        const QByteArray stray = walLeftByAKill(other);
        {
            // The other file's log is written in as this history's -wal.
            QFile wal(path() + QStringLiteral("-wal"));
            ASSERT_TRUE(wal.open(QIODevice::WriteOnly));
            wal.write(stray);
        }

        HistoryStore store(path());
        store.record(sampleRun(7));
        settle(store);
        EXPECT_EQ(store.health(), Health::StrayWalSetAside);
        EXPECT_TRUE(store.healthText().contains(QStringLiteral("-wal")))
            << store.healthText().toStdString();
        // Nothing is held: the run went into the history once the -wal was out of the way.
        EXPECT_EQ(store.heldRuns(), 0);
        const QString aside = store.movedAsidePath();
        ASSERT_TRUE(aside.endsWith(QStringLiteral("-wal"))) << aside.toStdString();
        // The -wal set aside holds exactly the stray bytes.
        EXPECT_EQ(fileHash(aside), QCryptographicHash::hash(stray, QCryptographicHash::Sha256));
        EXPECT_TRUE(QDir(folder()).entryList({QStringLiteral("*damaged*")}, QDir::Files).isEmpty());
        Reader history(path());
        EXPECT_EQ(history.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        // All 500 runs remain, and the new run, sampleRun(7), is id 501 with run_ms 60007.
        EXPECT_EQ(history.count("runs"), 501);
        EXPECT_EQ(history.value(QStringLiteral("SELECT run_ms FROM runs WHERE id = 501")).toInt(),
                  60007);
    }
}

TEST_F(HistoryStoreTest, AFileWhoseTablesDoNotMatchItsVersionIsMovedAsideAndAFreshOneMade)
{
    struct Case {
        const char* what;
        QString change;
    };
    // In the first case runs lacks a column the store writes. In the second, every table of the
    // current schema is present while the file says version 0.
    const std::vector<Case> cases = {
        {"runs without a column the program writes",
         QStringLiteral("ALTER TABLE runs DROP COLUMN speed")},
        {"every table there at version 0", QStringLiteral("PRAGMA user_version = 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        makeHistory(path(), 3);
        {
            Reader reader(path());
            // Changed through the test's own connection, which is closed before the store meets
            // the file.
            ASSERT_TRUE(reader.exec(c.change));
        }
        const QByteArray before = fileHash(path());
        {
            HistoryStore store(path());
            store.record(sampleRun(5));
            settle(store);
            EXPECT_EQ(store.health(), Health::DamagedMovedAside);
            EXPECT_EQ(store.heldRuns(), 0);
            EXPECT_FALSE(store.healthText().isEmpty());
            // The file set aside is the file as it was before the store touched it.
            EXPECT_EQ(fileHash(store.movedAsidePath()), before);
        }
        Reader fresh(path());
        // The fresh file holds only the new run, while the three old runs stay in the moved-aside
        // file.
        EXPECT_EQ(fresh.value(QStringLiteral("SELECT group_concat(run_ms) FROM runs")).toString(),
                  QStringLiteral("60005"));
    }
}

TEST_F(HistoryStoreTest, AFileLeftWithAHotRollbackJournalIsRolledBackAndWritten)
{
    QDir().mkpath(folder());
    makeHistory(path(), 3);
    const QString copy = m_dir.filePath(QStringLiteral("copy.sqlite"));
    {
        // Its state as a kill in the middle of a large change leaves it.
        Reader reader(path());
        // A rollback journal instead of WAL, so an open write transaction keeps the original pages
        // in history.sqlite-journal.
        ASSERT_TRUE(reader.exec(QStringLiteral("PRAGMA journal_mode = DELETE")));
        // A one-page cache makes SQLite write changed pages into the database file before the
        // commit. A copy taken mid-transaction therefore holds changes that only the journal can
        // undo.
        ASSERT_TRUE(reader.exec(QStringLiteral("PRAGMA cache_size = 1")));
        ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(reader.exec(QStringLiteral("UPDATE key_stats SET shown = shown + 1")));
        ASSERT_TRUE(reader.exec(
            QStringLiteral("INSERT INTO runs (started_at, ended_at, ended_by, style,"
                           " style_caption, level, total, count, hits, accuracy, speed, run_ms)"
                           " SELECT started_at, ended_at, ended_by, style,"
                           " style_caption, level, total, count, hits, accuracy, speed, run_ms"
                           " FROM runs, (SELECT 1 FROM runs a, runs b, runs c, runs d)")));
        // Copying the file and its journal together while the transaction is open gives the pair
        // that a kill at that moment would leave.
        ASSERT_TRUE(QFile::copy(path(), copy));
        ASSERT_TRUE(
            QFile::copy(path() + QStringLiteral("-journal"), copy + QStringLiteral("-journal")));
        // The live file is rolled back in the normal way; only the copies keep the unfinished
        // state.
        ASSERT_TRUE(reader.exec(QStringLiteral("ROLLBACK")));
    }
    for (const char* suffix : {"", "-journal"}) {
        QFile::remove(path() + QLatin1String(suffix));
        // The copies take the live file's place.
        ASSERT_TRUE(QFile::rename(copy + QLatin1String(suffix), path() + QLatin1String(suffix)));
    }
    {
        HistoryStore store(path());
        store.record(sampleRun(4));
        settle(store);
        EXPECT_EQ(store.health(), Health::Ok) << store.healthText().toStdString();
    }
    Reader file(path());
    // Once the journal is rolled back, the file holds the 3 runs of makeHistory plus sampleRun(4),
    // with none of the copied rows.
    EXPECT_EQ(
        file.value(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(run_ms) FROM runs")).toString(),
        QStringLiteral("4 60004"));
    // Each run's key_stats show 4 + 5 = 9, so 4 runs give 36, without the shown + 1 of the
    // unfinished update.
    EXPECT_EQ(file.value(QStringLiteral("SELECT SUM(shown) FROM key_stats")).toInt(), 4 * 9);
}

TEST_F(HistoryStoreTest, AFullDiskIsToldAndTheRunsAreWrittenOnceThereIsRoom)
{
    // A small file system of its own, where the tests may mount one.
    const QString disk = m_dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    // Mounting needs root, so without root, or when the mount fails, the test is skipped rather
    // than failed.
    if (geteuid() != 0 ||
        ::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    // Made only after the mount succeeded and before the stores, so it is destroyed after them.
    // MNT_DETACH lets the unmount go ahead even while a file on it is still open.
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(disk)};
    const QString file = disk + QStringLiteral("/history.sqlite");
    {
        // The schema is made while there is still room.
        HistoryStore made(file);
    }
    const QString filler = disk + QStringLiteral("/filler");
    {
        QFile fill(filler);
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Writes 4 KiB blocks until a write or a flush falls short, which leaves the small file
        // system full.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    HistoryStore store(file);
    for (int i = 0; i < 3; ++i) {
        store.record(sampleRun(i));
    }
    settle(store);
    EXPECT_EQ(store.health(), Health::DiskFull);
    // All three runs are held, and the window's line starts with 磁盘已满.
    EXPECT_EQ(store.heldRuns(), 3);
    EXPECT_TRUE(store.healthText().startsWith(QStringLiteral("磁盘已满")))
        << store.healthText().toStdString();

    // Freeing the filler's room lets the next record write the three held runs and the new one.
    ASSERT_TRUE(QFile::remove(filler));
    store.record(sampleRun(3));
    settle(store);
    EXPECT_EQ(store.health(), Health::Ok);
    Reader reader(file);
    EXPECT_EQ(reader.count("runs"), 4);
}

TEST_F(HistoryStoreTest, AReadOnlySpellLeavesNothingThatKeepsTheFileFromBeingWrittenAfter)
{
    struct Case {
        const char* what;
        // Reads the read-only file as the window does (or did).
        std::function<void(const QString&)> read;
    };
    const std::vector<Case> cases = {
        {"read by this program's reader",
         [](const QString& file) {
             ASSERT_TRUE(openHistoryForReading(QStringLiteral("spell"), file));
             QSqlQuery query(QSqlDatabase::database(QStringLiteral("spell"), false));
             EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM runs")) && query.next());
             EXPECT_EQ(query.value(0).toInt(), 1);
         }},
        {"-wal and -shm left read-only by a plain read-only connection",
         [](const QString& file) {
             QSqlDatabase db =
                 QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("spell"));
             db.setDatabaseName(file);
             db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
             ASSERT_TRUE(db.open());
             QSqlQuery query(db);
             EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM runs")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        // The folder belongs to user 65534, so the unprivileged store can make and write the
        // history there.
        ASSERT_EQ(::chown(QFile::encodeName(folder()).constData(), 65534, 65534), 0);
        {
            // The first run is written as 65534, which then owns the file.
            const std::unique_ptr<HistoryStore> store = unprivilegedStore(path());
            store->record(sampleRun(1));
            settle(*store);
            ASSERT_EQ(store->health(), Health::Ok);
        }
        // 0444 leaves the owner only read access, so the next store cannot write and holds its run
        // in the pending file.
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
        {
            const std::unique_ptr<HistoryStore> store = unprivilegedStore(path());
            store->record(sampleRun(2));
            settle(*store);
            EXPECT_EQ(store->health(), Health::ReadOnlyFile);
            // The reading is done as 65534 on a thread of its own. The "spell" connection is
            // closed and removed on that same thread, because a Qt SQL connection belongs to the
            // thread that made it.
            asUnprivileged([&c, this] {
                c.read(path());
                QSqlDatabase::database(QStringLiteral("spell"), false).close();
                QSqlDatabase::removeDatabase(QStringLiteral("spell"));
            });
        } // the run waits in the pending file
        // Only this program's reader must leave no -wal or -shm that the owner cannot write. The
        // plain read-only connection may leave them, and the store must still be able to write the
        // file afterwards.
        if (std::string(c.what).starts_with("read by")) {
            for (const char* suffix : {"-wal", "-shm"}) {
                const int mode = modeOf(path() + QLatin1String(suffix));
                // A missing file passes; 0200 is the owner's write bit.
                EXPECT_TRUE(mode == -1 || (mode & 0200) != 0) << suffix << " mode " << mode;
            }
        }
        // Writable again, so the third store writes the held run and its own, then removes the
        // pending file.
        ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0644), 0);
        {
            const std::unique_ptr<HistoryStore> store = unprivilegedStore(path());
            store->record(sampleRun(3));
            settle(*store);
            EXPECT_EQ(store->health(), Health::Ok) << store->healthText().toStdString();
            EXPECT_EQ(store->heldRuns(), 0);
        }
        Reader file(path());
        EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(run_ms) FROM runs")).toString(),
                  QStringLiteral("60001,60002,60003"));
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral(".pending")));
    }
}

TEST_F(HistoryStoreTest, RunsThatWaitAreKeptInThePendingFileAndWrittenOnceAtTheNextStart)
{
    {
        HistoryStore made(path());
    }
    const QString pending = path() + QStringLiteral(".pending");
    {
        // The other connection keeps the write lock for the whole block, so the store ends while
        // the file is still held.
        Reader other(path());
        ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM runs")));
        HistoryStore store(path());
        store.record(sampleRun(1));
        store.record(sampleRun(2));
        settle(store);
        EXPECT_EQ(store.health(), Health::Locked);
        EXPECT_TRUE(store.healthText().contains(
            QStringLiteral("2 次练习的成绩暂存在 history.sqlite.pending 中")))
            << store.healthText().toStdString();
    } // ends while the file is still held
    QFile saved(pending);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    // The pending file is JSON with a "runs" array in the order recorded. The first run is
    // sampleRun(1), with run_ms 60001.
    const QJsonArray runs =
        QJsonDocument::fromJson(bytes).object().value(QStringLiteral("runs")).toArray();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].toObject().value(QStringLiteral("run_ms")).toInt(), 60001);

    {
        // A later start with no record call writes the pending runs and removes the file.
        HistoryStore next(path());
        settle(next);
        EXPECT_EQ(next.health(), Health::Ok);
        EXPECT_EQ(next.heldRuns(), 0);
    }
    EXPECT_FALSE(QFile::exists(pending));
    // As if the program had ended between writing them and removing the
    // pending file: they are not written twice.
    {
        // The same bytes are written back as the pending file, so they hold runs that are already
        // in the history.
        QFile again(pending);
        ASSERT_TRUE(again.open(QIODevice::WriteOnly));
        again.write(bytes);
    }
    {
        HistoryStore next(path());
        next.record(sampleRun(3));
        settle(next);
    }
    Reader file(path());
    EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(run_ms) FROM runs")).toString(),
              QStringLiteral("60001,60002,60003"));
    // Six key_stats rows are the three runs' two each, so the pending runs were not added a second
    // time.
    EXPECT_EQ(file.count("key_stats"), 6);
    EXPECT_FALSE(QFile::exists(pending));
}

// The pending file as `object` gives it.
void writePending(const QString& file, const QJsonObject& object)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(object).toJson());
}

// The JSON form of sampleRun(n) for n from `from` up to but not including `to`; for example, (1,
// 3) gives run_ms 60001 and 60002.
QJsonArray runsToJson(int from, int to)
{
    QJsonArray runs;
    for (int n = from; n < to; ++n) {
        runs.append(runToJson(sampleRun(n)));
    }
    return runs;
}

// A newer program's pending file may hold what this one does not know: it
// is neither read nor rewritten, and the window is told; a file of the
// versions this program knows (or of before files had one) reads.
TEST_F(HistoryStoreTest, APendingFileOfANewerProgramIsLeftAsItIsAndSaidSo)
{
    struct Case {
        const char* what;
        QJsonValue version; // undefined: no version at all
        bool read;
    };
    const std::vector<Case> cases = {
        {"a file of before files had a version", QJsonValue(QJsonValue::Undefined), true},
        {"a file of this version", kPendingVersion, true},
        {"a newer program's file", kPendingVersion + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        {
            HistoryStore made(path());
        }
        const QString pending = path() + QStringLiteral(".pending");
        QJsonArray runs = runsToJson(1, 3);
        QJsonObject first = runs[0].toObject();
        first.insert(QStringLiteral("a_later_field"), 7); // what an older program would drop
        runs[0] = first;
        QJsonObject object{{QStringLiteral("runs"), runs}};
        if (!c.version.isUndefined()) {
            object.insert(QStringLiteral("version"), c.version);
        }
        writePending(pending, object);
        // Hashed to show later that a newer program's file is not rewritten.
        const QByteArray before = fileHash(pending);
        {
            HistoryStore store(path());
            store.record(sampleRun(5));
            settle(store);
            EXPECT_EQ(store.health(), c.read ? Health::Ok : Health::NewerPending);
            EXPECT_EQ(store.healthText().contains(QStringLiteral("较新版本")), !c.read)
                << store.healthText().toStdString();
        }
        Reader file(path());
        EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(run_ms) FROM runs")).toString(),
                  c.read ? QStringLiteral("60001,60002,60005") : QStringLiteral("60005"));
        if (c.read) {
            EXPECT_FALSE(QFile::exists(pending));
        } else {
            EXPECT_EQ(fileHash(pending), before);
        }
    }
}

// Exit waited for minutes while a large backlog was written run by run.
// The runs waiting are written a batch at a time, and the close writes only
// while its time lasts (here a clock that moves 0.2 s each time it is read,
// so two batches fit half a second); the rest stay in the pending file and
// are written at the next start, none twice.
TEST_F(HistoryStoreTest, TheCloseWritesABacklogOnlyWhileItsTimeLastsAndLeavesTheRestPending)
{
    {
        HistoryStore made(path());
    }
    const QString pending = path() + QStringLiteral(".pending");
    constexpr int kWaiting = 1000;
    writePending(pending, QJsonObject{{QStringLiteral("version"), kPendingVersion},
                                      {QStringLiteral("runs"), runsToJson(0, kWaiting)}});
    // Atomic, as the store may read the clock from another thread. Each read returns 0.2 s more
    // than the one before.
    std::atomic<int> reads{0};
    HistoryStore::Pacing pacing;
    pacing.batchRuns = 10;
    pacing.closeSeconds = 0.5;
    pacing.clock = [&reads] { return 0.2 * reads++; };
    {
        // Held by another program until the store has tried once, so that
        // only the close writes.
        Reader other(path());
        ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM runs")));
        // Made while the file is locked, so its first try at the pending runs fails and they stay
        // held.
        HistoryStore store(path(), nullptr, true, pacing);
        QDeadlineTimer patience(60000);
        // Waits, pumping events, until the store has met the lock and so has taken up all 1000
        // pending runs.
        while (store.health() != Health::Locked && !patience.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        ASSERT_EQ(store.health(), Health::Locked);
        EXPECT_EQ(store.heldRuns(), kWaiting);
        // Rolled back so the lock is gone. The store has not tried again, so only close() writes.
        ASSERT_TRUE(other.exec(QStringLiteral("ROLLBACK")));
        store.close();
        // Two batches of 10 were written before the time ran out, leaving 980, which are kept in
        // the pending file.
        EXPECT_EQ(store.heldRuns(), kWaiting - 20);
        EXPECT_TRUE(store.heldRunsKept());
    }
    {
        Reader file(path());
        EXPECT_EQ(file.count("runs"), 20);
    }
    ASSERT_TRUE(QFile::exists(pending));
    {
        HistoryStore next(path());
        settle(next);
        EXPECT_EQ(next.heldRuns(), 0);
    }
    Reader file(path());
    EXPECT_EQ(file.count("runs"), kWaiting);
    // run_ms runs from 60000 to 60999, so 1000 distinct values show that none of the first 20 was
    // written again.
    EXPECT_EQ(file.value(QStringLiteral("SELECT COUNT(DISTINCT run_ms) FROM runs")).toInt(),
              kWaiting);
    EXPECT_FALSE(QFile::exists(pending));
}

// A panel that counted past its total showed 112 % and 56 hits of 50, and
// the history kept them: the store refuses such a run and says so in its
// log; the runs beside it are written.
TEST_F(HistoryStoreTest, FiguresNoRunCanHaveAreRefusedAndLogged)
{
    struct Case {
        const char* what;
        std::function<void(RunRecord&)> spoil;
    };
    // Each case spoils sampleRun(1) in one way. The third case sets typed equal to right so that
    // only the accuracy is out of range.
    const std::vector<Case> cases = {
        {"an accuracy above 100", [](RunRecord& r) { r.panel.accuracy = 112; }},
        {"more hits than the count",
         [](RunRecord& r) {
             r.panel.count = 50;
             r.panel.hits = 56;
         }},
        {"a text run's accuracy above 100",
         [](RunRecord& r) {
             r.drill.text.emplace();
             r.drill.text->accuracy = 104;
             r.drill.text->typed = r.drill.text->right = 5;
         }},
        {"a text run with more right than typed",
         [](RunRecord& r) {
             r.drill.text.emplace();
             r.drill.text->typed = 5;
             r.drill.text->right = 6;
         }},
    };
    // static so that the handler, which captures nothing and is passed as a plain function
    // pointer, can reach it.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext& context, const QString& text) {
            // Only messages in the store's log category are collected.
            if (QLatin1String(context.category) == QLatin1String("kelvane.history")) {
                logged << text;
            }
        });
    {
        HistoryStore store(path());
        for (const Case& c : cases) {
            RunRecord run = sampleRun(1);
            c.spoil(run);
            store.record(run);
        }
        store.record(sampleRun(2));
        settle(store);
        EXPECT_EQ(store.health(), Health::Ok);
    }
    // The previous handler is put back so later tests log as before.
    qInstallMessageHandler(previous);
    Reader file(path());
    // Only sampleRun(2) was written. Every spoiled run, each with run_ms 60001, was refused.
    EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(run_ms) FROM runs")).toString(),
              QStringLiteral("60002"));
    // One message containing "refused" for each spoiled run.
    EXPECT_EQ(logged.filter(QStringLiteral("refused")).size(), static_cast<qsizetype>(cases.size()))
        << logged.join(QLatin1Char('\n')).toStdString();
}

TEST_F(HistoryStoreTest, NoRegularFileInPlaceIsNeitherOpenedNorFollowed)
{
    const QString outside = m_dir.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    const QString elsewhere = outside + QStringLiteral("/elsewhere.sqlite");
    // A sound history outside the folder, whose hash later shows that the link to it was not
    // followed into it.
    makeHistory(elsewhere, 2);
    const QByteArray elsewhereHash = fileHash(elsewhere);
    struct Case {
        const char* what;
        std::function<bool(const QString&)> make;
    };
    const std::vector<Case> cases = {
        {"a link to a history outside the folder",
         [&elsewhere](const QString& file) {
             return ::symlink(QFile::encodeName(elsewhere).constData(),
                              QFile::encodeName(file).constData()) == 0;
         }},
        {"a link to no file yet outside the folder",
         [&outside](const QString& file) {
             return ::symlink(
                        QFile::encodeName(outside + QStringLiteral("/new.sqlite")).constData(),
                        QFile::encodeName(file).constData()) == 0;
         }},
        {"a FIFO",
         [](const QString& file) {
             return ::mkfifo(QFile::encodeName(file).constData(), 0644) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        ASSERT_TRUE(c.make(path()));
        {
            HistoryStore store(path());
            store.record(sampleRun(1));
            settle(store);
            // The store neither follows the link nor opens the FIFO: it reports that the path is
            // no regular file and holds the run.
            EXPECT_EQ(store.health(), Health::NotRegularFile);
            EXPECT_FALSE(store.healthText().isEmpty());
            EXPECT_EQ(store.heldRuns(), 1);
            // The pending file beside the path can still be made, so the held run is kept.
            EXPECT_TRUE(store.heldRunsKept());
            // The window's reader refuses the path as well, and removeDatabase frees the name
            // after the refused open.
            EXPECT_FALSE(openHistoryForReading(QStringLiteral("window"), path()));
            QSqlDatabase::removeDatabase(QStringLiteral("window"));
        }
        EXPECT_TRUE(QFile::exists(path() + QStringLiteral(".pending")));
        // Nothing new appears outside the folder, so the link to new.sqlite did not create its
        // target.
        EXPECT_EQ(QDir(outside).entryList(QDir::Files | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("elsewhere.sqlite")});
        EXPECT_EQ(fileHash(elsewhere), elsewhereHash);
    }
}

TEST_F(HistoryStoreTest, ClearEmptiesEveryTableAndRecentFiguresSumTheLatestRuns)
{
    HistoryStore store(path());
    for (int i = 0; i < 5; ++i) {
        store.record(sampleRun(i));
    }
    std::vector<KeyFigures> latest;
    // The latest two runs, sampleRun(3) and sampleRun(4), summed per target.
    store.recentFigures(2, [&latest](std::vector<KeyFigures> read) { latest = std::move(read); });
    settle(store);
    ASSERT_EQ(latest.size(), 2U);
    EXPECT_EQ(latest[0].target, TargetCode{65});
    EXPECT_EQ(latest[0].shown, 8); // two runs of 4
    EXPECT_EQ(latest[0].misses, 4);
    EXPECT_EQ(latest[0].reactionMsSum, 3000);
    // Target 66 has 5 hits in each run.
    EXPECT_EQ(latest[1].hits, 10);

    int recorded = 0;
    QObject::connect(&store, &HistoryStore::recorded, [&recorded] { ++recorded; });
    EXPECT_TRUE(store.clear());
    QCoreApplication::processEvents();
    // clear() emits recorded once, delivered by the event pass above.
    EXPECT_EQ(recorded, 1);
    Reader file(path());
    for (const char* table : {"runs", "key_stats", "wrong_keys"}) {
        EXPECT_EQ(file.count(table), 0) << table;
    }
    // Preset to one element so that an empty result shows the callback ran on the emptied file.
    latest = {{}};
    store.recentFigures(2, [&latest](std::vector<KeyFigures> read) { latest = std::move(read); });
    settle(store);
    EXPECT_TRUE(latest.empty());
}

} // namespace
} // namespace kelvane
