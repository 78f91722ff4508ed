// The Chinese drills' tables in the history file: the step from version 2,
// each run's radicals, characters and text figures written and read back,
// and the pending file's form of them.
#include "historystore/drillstore.h"
#include "historystore/historystore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// A file of version 2 as the program of that version made it.
const QStringList kVersion2 = {
    QStringLiteral("CREATE TABLE runs (id INTEGER PRIMARY KEY, started_at TEXT NOT NULL,"
                   " ended_at TEXT NOT NULL, ended_by TEXT NOT NULL CHECK (ended_by IN"
                   " ('total', 'stop', 'exit', 'close')), style INTEGER NOT NULL,"
                   " style_caption TEXT NOT NULL, level NUMERIC NOT NULL, total NUMERIC NOT NULL,"
                   " count NUMERIC NOT NULL, hits INTEGER NOT NULL, accuracy NUMERIC NOT NULL,"
                   " speed NUMERIC NOT NULL, run_ms INTEGER NOT NULL)"),
    QStringLiteral("CREATE INDEX runs_by_start ON runs (started_at)"),
    QStringLiteral("CREATE TABLE key_stats (run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE"
                   " CASCADE, target INTEGER NOT NULL, shown INTEGER NOT NULL, hits INTEGER NOT"
                   " NULL, misses INTEGER NOT NULL, reaction_ms_sum INTEGER NOT NULL,"
                   " reaction_count INTEGER NOT NULL, PRIMARY KEY (run_id, target))"),
    QStringLiteral("CREATE TABLE wrong_keys (run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE"
                   " CASCADE, target INTEGER NOT NULL, pressed INTEGER NOT NULL, times INTEGER NOT"
                   " NULL, PRIMARY KEY (run_id, target, pressed))"),
    QStringLiteral("ALTER TABLE runs ADD COLUMN weak_keys INTEGER NOT NULL DEFAULT 0"),
    QStringLiteral("CREATE INDEX key_stats_by_target ON key_stats"
                   " (target, shown, hits, misses, reaction_ms_sum, reaction_count)"),
    QStringLiteral("CREATE INDEX wrong_keys_by_target ON wrong_keys (target, pressed, times)"),
    QStringLiteral("INSERT INTO runs VALUES (1, '2026-12-01T09:00:00+08:00',"
                   " '2026-12-01T09:01:00+08:00', 'total', 13, '五笔字根练习', 1, 10, 10, 9, 90,"
                   " 30, 60000, 1)"),
    QStringLiteral("PRAGMA user_version = 2"),
};

// Builds a run of the given style with fixed start and end times, level 1, total 10 and 60000 ms,
// carrying `drill`. The caption is the radical practice's whatever the style. endedBy is left as
// RunRecord gives it, and the version-4 test sets it afterwards.
RunRecord drillRun(int style, DrillFigures drill)
{
    RunRecord run;
    run.startedAt = "2026-12-13T10:00:00+08:00";
    run.endedAt = "2026-12-13T10:01:00+08:00";
    run.panel.style = style;
    run.panel.styleCaption = "五笔字根练习";
    run.panel.level = 1;
    run.panel.total = 10;
    run.runMs = 60000;
    run.drill = std::move(drill);
    return run;
}

// Two radicals, with their figures in item_stats column order (item, shown, right, wrong,
// answer_ms_sum, answer_count), so 土 reads back as the row "1 土 4 3 2 2400 3". There are no text
// figures.
const DrillFigures kRadicals = {
    .items = {{"土", 4, 3, 2, 2400, 3}, {"王", 6, 6, 0, 3000, 6}},
    .text = std::nullopt,
};
// A text run without items. The two empty key figures must come back as NULL, which rows() shows
// as "-". The one wrong character is expected 霜, typed 雪, once.
const DrillFigures kText = {
    .items = {},
    .text = TextRunFigures{.speed = 42.5,
                           .accuracy = 90,
                           .keysPerSecond = std::nullopt, // the keys went uncounted
                           .keysPerCharacter = std::nullopt,
                           .corrections = 2,
                           .typed = 10,
                           .right = 9,
                           .wrongCharacters = {{"霜", "雪", 1}},
                           .title = "静夜思 · 李白"},
};

// A second SQLite connection to the same file, used to set up old files and to read what the store
// left. Because the name is fixed, each Connection is scoped to end before another is made.
class Connection {
public:
    explicit Connection(const QString& path)
    {
        // A failed open is only recorded, not fatal, so the test goes on and the queries after it
        // fail with their own messages.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~Connection()
    {
        // database(kName, false) fetches the connection without opening it again. It is closed
        // before removeDatabase so that the name is free for the next Connection.
        QSqlDatabase::database(kName, false).close();
        QSqlDatabase::removeDatabase(kName);
    }
    bool exec(const QString& sql)
    {
        // When the statement does not run, a failure is recorded with the statement and SQLite's
        // message, and the outcome is still returned to the caller.
        QSqlQuery query(QSqlDatabase::database(kName, false));
        const bool done = query.exec(sql);
        EXPECT_TRUE(done) << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return done;
    }
    // Every row of `sql`, its fields joined by blanks (NULL as "-"), rows by "; ".
    QString rows(const QString& sql)
    {
        QSqlQuery query(QSqlDatabase::database(kName, false));
        EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
        QStringList rows;
        while (query.next()) {
            QStringList fields;
            for (int i = 0; i < query.record().count(); ++i) {
                // NULL is written as "-" so that a NULL column, such as an old text run's missing
                // title, is told apart from an empty string.
                fields << (query.isNull(i) ? QStringLiteral("-") : query.value(i).toString());
            }
            rows << fields.join(QLatin1Char(' '));
        }
        // No rows give an empty string, which is what the foreign-key check expects when nothing
        // refers to a missing run.
        return rows.join(QStringLiteral("; "));
    }

private:
    static inline const QString kName = QStringLiteral("drill-test");
};

// Each test gets a temporary folder of its own, removed with it, and path() names the history file
// inside that folder.
class DrillStoreTest : public testing::Test {
protected:
    QString path() const { return m_dir.filePath(QStringLiteral("history.sqlite")); }
    QTemporaryDir m_dir;
};

TEST_F(DrillStoreTest, TheStepToVersion3AddsTheDrillTablesAndKeepsTheRuns)
{
    struct Case {
        const char* what;
        QStringList statements; // the file before; none: no file
        HistoryStore::Health health;
        QString runsAfter;
    };
    QStringList foreign = kVersion2;
    foreign.insert(foreign.size() - 1, QStringLiteral("CREATE TABLE item_stats (note TEXT)"));
    // In the first case the old run keeps id 1 and weak_keys 1, and the new run becomes id 2 with
    // weak_keys 0, hence "1 13 1; 2 13 0". The other two cases end with the new run alone as id 1.
    const std::vector<Case> cases = {
        {"a file of version 2 with a run", kVersion2, HistoryStore::Health::Ok,
         QStringLiteral("1 13 1; 2 13 0")},
        {"no file yet", {}, HistoryStore::Health::Ok, QStringLiteral("1 13 0")},
        {"a file of version 2 with a table of ours it should not have yet", foreign,
         HistoryStore::Health::DamagedMovedAside, QStringLiteral("1 13 0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every file in the folder is removed, including the -wal, -shm, pending and moved-aside
        // files of the case before, so each case starts from exactly its own statements.
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files)) {
            QFile::remove(m_dir.filePath(name));
        }
        // The setup connection lives in its own block so that it is closed before the store opens
        // the file.
        if (!c.statements.isEmpty()) {
            Connection before(path());
            for (const QString& sql : c.statements) {
                before.exec(sql);
            }
        }
        {
            // The store is scoped so that destroying it closes the file before the file is read.
            // flush and processEvents first let the write finish and the health arrive.
            HistoryStore store(path());
            store.record(drillRun(13, kRadicals));
            store.flush();
            QCoreApplication::processEvents();
            EXPECT_EQ(store.health(), c.health);
        }
        Connection file(path());
        // Whatever the starting file, it ends at the store's own schema version.
        EXPECT_EQ(file.rows(QStringLiteral("PRAGMA user_version")),
                  QString::number(HistoryStore::kSchemaVersion));
        EXPECT_EQ(file.rows(QStringLiteral("SELECT id, style, weak_keys FROM runs ORDER BY id")),
                  c.runsAfter);
        // The three drill tables are present after each path: migration, a file made from nothing,
        // and a fresh file made after the move aside.
        EXPECT_EQ(file.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"
                                           " AND name IN ('item_stats', 'text_runs',"
                                           " 'wrong_characters') ORDER BY name")),
                  QStringLiteral("item_stats; text_runs; wrong_characters"));
    }
}

// Version 4 lets a run end with its passage ("passage"), which the check
// of version 1 refused: runs is built anew, and every row of every table,
// those that refer to a run included, is kept; text_runs gains the title.
TEST_F(DrillStoreTest, TheStepToVersion4BuildsRunsAnewAndKeepsEveryRow)
{
    QStringList version3 = kVersion2;
    version3.removeLast(); // its version
    version3 << QStringLiteral("CREATE TABLE item_stats (run_id INTEGER NOT NULL REFERENCES runs"
                               " (id) ON DELETE CASCADE, item TEXT NOT NULL, shown INTEGER NOT"
                               " NULL, right INTEGER NOT NULL, wrong INTEGER NOT NULL,"
                               " answer_ms_sum INTEGER NOT NULL, answer_count INTEGER NOT NULL,"
                               " PRIMARY KEY (run_id, item))")
             << QStringLiteral("CREATE TABLE text_runs (run_id INTEGER PRIMARY KEY REFERENCES runs"
                               " (id) ON DELETE CASCADE, speed NUMERIC, accuracy NUMERIC,"
                               " keys_per_second NUMERIC, keys_per_character NUMERIC, corrections"
                               " INTEGER NOT NULL, typed INTEGER NOT NULL, right INTEGER NOT"
                               " NULL)")
             << QStringLiteral("CREATE TABLE wrong_characters (run_id INTEGER NOT NULL REFERENCES"
                               " runs (id) ON DELETE CASCADE, expected TEXT NOT NULL, typed TEXT"
                               " NOT NULL, times INTEGER NOT NULL, PRIMARY KEY (run_id, expected,"
                               " typed))")
             << QStringLiteral("INSERT INTO runs VALUES (2, '2026-12-02T09:00:00+08:00',"
                               " '2026-12-02T09:01:00+08:00', 'stop', 15, '中文文章练习', 1, 10, 8,"
                               " 7, 87.5, 7, 60000, 0)")
             << QStringLiteral("INSERT INTO key_stats VALUES (1, 65, 4, 3, 1, 900, 3)")
             << QStringLiteral("INSERT INTO wrong_keys VALUES (1, 65, 83, 1)")
             << QStringLiteral("INSERT INTO item_stats VALUES (1, '土', 4, 3, 1, 900, 3)")
             << QStringLiteral("INSERT INTO text_runs VALUES (2, 7, 87.5, NULL, NULL, 1, 8, 7)")
             << QStringLiteral("INSERT INTO wrong_characters VALUES (2, '霜', '雪', 1)")
             << QStringLiteral("PRAGMA user_version = 3");
    {
        Connection before(path());
        for (const QString& sql : version3) {
            before.exec(sql);
        }
    }
    // PassageEnd is stored as 'passage'. The CHECK of the old runs table does not list that value,
    // so recording this run needs the rebuilt table.
    RunRecord ended = drillRun(15, kText);
    ended.endedBy = RunEnd::PassageEnd;
    {
        HistoryStore store(path());
        store.record(ended);
        store.flush();
        QCoreApplication::processEvents();
        EXPECT_EQ(store.health(), HistoryStore::Health::Ok);
    }
    Connection file(path());
    EXPECT_EQ(file.rows(QStringLiteral("PRAGMA user_version")), QStringLiteral("4"));
    // The new run takes id 3, after the two rows of version 3, which keep their ended_by and
    // weak_keys.
    EXPECT_EQ(file.rows(QStringLiteral("SELECT id, ended_by, weak_keys FROM runs ORDER BY id")),
              QStringLiteral("1 total 1; 2 stop 0; 3 passage 0"));
    // Each table keeps its rows through the rebuild. wrong_characters has 2: the old run's row and
    // the new run's 霜 typed as 雪.
    EXPECT_EQ(file.rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM key_stats),"
                                       " (SELECT COUNT(*) FROM wrong_keys),"
                                       " (SELECT COUNT(*) FROM item_stats),"
                                       " (SELECT COUNT(*) FROM wrong_characters)")),
              QStringLiteral("1 1 1 2"));
    // The added title is nullable. Run 2 from version 3 has none ("-"), and run 3 carries kText's
    // title.
    EXPECT_EQ(file.rows(QStringLiteral("SELECT run_id, title FROM text_runs ORDER BY run_id")),
              QStringLiteral("2 -; 3 静夜思 · 李白"));
    // The index on started_at must exist again after runs is built anew.
    EXPECT_EQ(file.rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"
                                       " AND name = 'runs_by_start'")),
              QStringLiteral("runs_by_start"));
    // An empty result means that no row in any table refers to a run that is missing.
    EXPECT_EQ(file.rows(QStringLiteral("PRAGMA foreign_key_check")), QString());
    // The rows still follow their run.
    file.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    file.exec(QStringLiteral("DELETE FROM runs WHERE id = 1"));
    EXPECT_EQ(file.rows(QStringLiteral("SELECT COUNT(*) FROM key_stats")), QStringLiteral("0"));
}

// Runs 1 and 3 are radical runs (style 13), and run 2 is a text run (style 15).
TEST_F(DrillStoreTest, EachRunsItemsAndTextFiguresAreWrittenAndReadBack)
{
    HistoryStore store(path());
    store.record(drillRun(13, kRadicals));
    store.record(drillRun(15, kText));
    store.record(drillRun(13, {.items = {{"土", 2, 0, 3, 0, 0}}, .text = std::nullopt}));
    store.flush();
    std::vector<ItemFigures> recent;
    // Asks for the items of style 13 over the latest two runs. The result is used only after the
    // flush and processEvents below have delivered the callback.
    store.recentItemFigures(13, 2, [&recent](std::vector<ItemFigures> items) { recent = items; });
    // Preset to a dummy item so that an empty result shows the callback did run. It is asked for
    // style 14, of which no run exists.
    std::vector<ItemFigures> characters = {{"x", 1, 1, 1, 1, 1}};
    store.recentItemFigures(14, 50, [&](std::vector<ItemFigures> items) { characters = items; });
    store.flush();
    QCoreApplication::processEvents();

    // Of the latest two runs, one was a radical run: its items alone.
    EXPECT_EQ(recent, (std::vector<ItemFigures>{{"土", 2, 0, 3, 0, 0}}));
    EXPECT_TRUE(characters.empty());
    Connection file(path());
    // Items are stored per run and per item, so the third run's 土 sits beside the first run's.
    EXPECT_EQ(file.rows(QStringLiteral("SELECT run_id, item, shown, right, wrong, answer_ms_sum,"
                                       " answer_count FROM item_stats ORDER BY run_id, item")),
              QStringLiteral("1 土 4 3 2 2400 3; 1 王 6 6 0 3000 6; 3 土 2 0 3 0 0"));
    EXPECT_EQ(file.rows(QStringLiteral("SELECT run_id, speed, accuracy, keys_per_second,"
                                       " keys_per_character, corrections, typed, right, title"
                                       " FROM text_runs")),
              QStringLiteral("2 42.5 90 - - 2 10 9 静夜思 · 李白"));
    EXPECT_EQ(file.rows(QStringLiteral("SELECT run_id, expected, typed, times"
                                       " FROM wrong_characters")),
              QStringLiteral("2 霜 雪 1"));
    // Cleared with the rest.
    ASSERT_TRUE(store.clear());
    EXPECT_EQ(file.rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM item_stats) + (SELECT"
                                       " COUNT(*) FROM text_runs) + (SELECT COUNT(*) FROM"
                                       " wrong_characters)")),
              QStringLiteral("0"));
}

// drillToJson and drillFromJson must round-trip each case. The cases are: no figures; items only;
// text only with NULL key figures; and text with NULL speed and accuracy but key figures set.
TEST(DrillPending, TheFiguresSurviveThePendingFile)
{
    const std::vector<DrillFigures> cases = {{},
                                             kRadicals,
                                             kText,
                                             {.items = {},
                                              .text = TextRunFigures{.speed = std::nullopt,
                                                                     .accuracy = std::nullopt,
                                                                     .keysPerSecond = 3.25,
                                                                     .keysPerCharacter = 2.5,
                                                                     .corrections = 0,
                                                                     .typed = 0,
                                                                     .right = 0,
                                                                     .wrongCharacters = {},
                                                                     .title = {}}}};
    // Reads into a fresh RunRecord, so whatever drillFromJson does not set stays at its default,
    // which is what DrillFigures{} is compared with.
    const auto read = [](const QJsonValue& value) {
        RunRecord run;
        drillFromJson(value, &run);
        return run.drill;
    };
    for (const DrillFigures& drill : cases) {
        RunRecord run;
        run.drill = drill;
        EXPECT_EQ(read(drillToJson(run)), drill);
    }
    // A pending file of an older program, or a damaged member: no figures.
    EXPECT_EQ(read(QJsonValue()), DrillFigures{});
    EXPECT_EQ(read(QJsonObject{{QStringLiteral("items"), QJsonArray{1, 2}}}), DrillFigures{});
}

} // namespace
} // namespace kelvane
