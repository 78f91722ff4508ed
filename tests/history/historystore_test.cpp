// The run history against real SQLite files: made, migrated, damaged, of a
// newer version, read-only, locked by a second connection.
#include "history/historystore.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

namespace kelvane {
namespace {

using Health = HistoryStore::Health;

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
    run.targets = {
        {.target = 65,
         .shown = 4,
         .hits = 3,
         .misses = 2,
         .reactionMsSum = 1500,
         .reactionCount = 3,
         .wrongKeys = {{83, 2}}},
        {.target = 66,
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
    QVariant value(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        if (!query.exec(sql) || !query.next()) {
            ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
            return {};
        }
        return query.value(0);
    }
    bool exec(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        return query.exec(sql);
    }
    long long count(const char* table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
            .toLongLong();
    }

private:
    static inline const QString kName = QStringLiteral("test-reader");
};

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
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    EXPECT_EQ(file.count("runs"), 2);
    EXPECT_EQ(file.count("key_stats"), 4);
    EXPECT_EQ(file.count("wrong_keys"), 2);
    EXPECT_EQ(
        file.value(QStringLiteral("SELECT group_concat(ended_by || ' ' || style_caption || ' ' || "
                                  "level || ' ' || total || ' ' || count || ' ' || hits || ' ' || "
                                  "accuracy || ' ' || speed || ' ' || run_ms, '; ') FROM runs"))
            .toString(),
        QStringLiteral("stop 显示键盘-26个字母(&B) 3 10.5 11 8 76 42 60001; "
                       "total 显示键盘-26个字母(&B) 3 10.5 11 8 76 42 60002"));
    EXPECT_EQ(file.value(QStringLiteral("SELECT started_at FROM runs WHERE id = 1")).toString(),
              QStringLiteral("2026-12-13T10:00:01+08:00"));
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
    HistoryStore store(path(), nullptr, false);
    store.record(sampleRun(1));
    settle(store);
    EXPECT_EQ(store.health(), Health::NotSaving);
    EXPECT_EQ(store.heldRuns(), 1);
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
        if (!c.statements.isEmpty()) {
            EXPECT_EQ(file.value(QStringLiteral("SELECT text FROM notes")).toString(),
                      QStringLiteral("kept"));
        }
    }
    // Opened again by a later start: the runs stay, new ones follow.
    {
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
                 HistoryStore store(file);
                 for (int i = 0; i < 50; ++i) {
                     store.record(sampleRun(i));
                 }
             }
             QFile out(file);
             ASSERT_TRUE(out.open(QIODevice::ReadWrite));
             ASSERT_GT(out.size(), 4096 * 3);
             out.seek(4096 + 100); // past the header, into the tables' pages
             out.write(QByteArray(3 * 4096, '\xA5'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        c.damage(path());
        const QByteArray damaged = fileHash(path());
        HistoryStore store(path());
        store.record(sampleRun(1));
        settle(store);
        EXPECT_EQ(store.health(), Health::DamagedMovedAside);
        EXPECT_FALSE(store.healthText().isEmpty());
        const QStringList aside =
            QDir(folder()).entryList({QStringLiteral("history.sqlite.damaged-*")}, QDir::Files);
        ASSERT_FALSE(aside.isEmpty());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^history\\.sqlite\\.damaged-\\d{8}-\\d{6}$"))
                        .match(aside.first())
                        .hasMatch())
            << aside.first().toStdString();
        EXPECT_EQ(store.movedAsidePath(), folder() + QLatin1Char('/') + aside.first());
        EXPECT_EQ(fileHash(store.movedAsidePath()), damaged); // moved, not changed
        Reader file(path());
        EXPECT_EQ(file.value(QStringLiteral("PRAGMA integrity_check")).toString(),
                  QStringLiteral("ok"));
        EXPECT_EQ(file.count("runs"), 1);
    }
}

TEST_F(HistoryStoreTest, ANewerVersionsFileIsReadButNeverChanged)
{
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
        store.recentFigures(
            10, [&figures](std::vector<KeyFigures> read) { figures = std::move(read); });
        settle(store);
        EXPECT_EQ(store.health(), Health::NewerReadOnly);
        EXPECT_FALSE(store.healthText().isEmpty());
        EXPECT_EQ(store.heldRuns(), 1);
        EXPECT_FALSE(store.clear());
    }
    EXPECT_EQ(fileHash(path()), before);
    EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")) &&
                 QFile(path() + QStringLiteral("-wal")).size() > 0);
    // Read: the file's key and the held run's keys.
    ASSERT_EQ(figures.size(), 3U);
    EXPECT_EQ(figures[2].target, 70);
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
    auto store = std::make_unique<HistoryStore>(path);
    if (root) {
        setfsuid(0);
        setfsgid(0);
    }
    return store;
}

constexpr auto kReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ExeOther;
constexpr auto kOpenFolder = kReadOnlyFolder | QFile::WriteOther;

TEST_F(HistoryStoreTest, AHistoryThatCannotBeWrittenHoldsItsRunsAndWritesThemOnceItCan)
{
    struct Case {
        const char* what;
        std::function<void()> forbid;
        std::function<void()> allow;
    };
    const QString file = path();
    const QString dir = folder();
    const std::vector<Case> cases = {
        {"read-only folder, no file yet",
         [dir, file] {
             QFile::remove(file);
             QFile::setPermissions(dir, kReadOnlyFolder);
         },
         [dir] { QFile::setPermissions(dir, kOpenFolder); }},
        {"read-only file",
         [dir, file] {
             QFile::setPermissions(dir, kOpenFolder);
             QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther);
         },
         [file] {
             QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                                             QFile::WriteOther);
         }},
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
            EXPECT_EQ(store->health(), Health::NotSaving);
            EXPECT_FALSE(store->healthText().isEmpty());
            EXPECT_EQ(store->heldRuns(), 2);
            EXPECT_EQ(recorded, 0);

            c.allow();
            store->record(sampleRun(3)); // the next record tries the held ones first
            settle(*store);
            EXPECT_EQ(store->health(), Health::Ok);
            EXPECT_EQ(store->heldRuns(), 0);
            EXPECT_GE(recorded, 1);
        }
        Reader reader(file);
        EXPECT_EQ(reader.value(QStringLiteral("SELECT group_concat(run_ms) FROM runs"))
                      .toString()
                      .endsWith(QStringLiteral("60001,60002,60003")),
                  true);
    }
}

TEST_F(HistoryStoreTest, LockedByASecondCopyTheRunsWaitAndAreWrittenAtTheNextTryOrAtTheEnd)
{
    {
        HistoryStore made(path());
    }
    Reader other(path());
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO runs (started_at, ended_at, ended_by, style,"
                                          " style_caption, level, total, count, hits, accuracy,"
                                          " speed, run_ms) VALUES ('', '', 'stop', 0, '', 1, 1, 1,"
                                          " 1, 1, 1, 1)")));
    {
        HistoryStore store(path());
        store.record(sampleRun(1));
        settle(store);
        EXPECT_EQ(store.health(), Health::NotSaving);
        EXPECT_EQ(store.heldRuns(), 1);
        ASSERT_TRUE(other.exec(QStringLiteral("COMMIT")));
        // Closing is the last try.
    }
    EXPECT_EQ(other.count("runs"), 2);
    EXPECT_EQ(other.value(QStringLiteral("SELECT run_ms FROM runs WHERE id = 2")).toInt(), 60001);
}

TEST_F(HistoryStoreTest, ClearEmptiesEveryTableAndRecentFiguresSumTheLatestRuns)
{
    HistoryStore store(path());
    for (int i = 0; i < 5; ++i) {
        store.record(sampleRun(i));
    }
    std::vector<KeyFigures> latest;
    store.recentFigures(2, [&latest](std::vector<KeyFigures> read) { latest = std::move(read); });
    settle(store);
    ASSERT_EQ(latest.size(), 2U);
    EXPECT_EQ(latest[0].target, 65);
    EXPECT_EQ(latest[0].shown, 8); // two runs of 4
    EXPECT_EQ(latest[0].misses, 4);
    EXPECT_EQ(latest[0].reactionMsSum, 3000);
    EXPECT_EQ(latest[1].hits, 10);

    int recorded = 0;
    QObject::connect(&store, &HistoryStore::recorded, [&recorded] { ++recorded; });
    EXPECT_TRUE(store.clear());
    QCoreApplication::processEvents();
    EXPECT_EQ(recorded, 1);
    Reader file(path());
    for (const char* table : {"runs", "key_stats", "wrong_keys"}) {
        EXPECT_EQ(file.count(table), 0) << table;
    }
    latest = {{}};
    store.recentFigures(2, [&latest](std::vector<KeyFigures> read) { latest = std::move(read); });
    settle(store);
    EXPECT_TRUE(latest.empty());
}

} // namespace
} // namespace kelvane
