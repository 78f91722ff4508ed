/*
 * Defines the history file's schema as numbered migration steps and checks a file's tables against
 * what those steps make. Each step is the runs table's statements from runsTableStep, followed by
 * that step's other tables and indexes. tablesMatch replays the steps in a scratch in-memory
 * SQLite database. It captures the table shapes at the file's version and at
 * kHistorySchemaVersion, then compares them with the file's own.
 */
#include "historystore/schema.h"

#include "history/runcolumns.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <map>

namespace kelvane {

// The runs table's own statements come from its declared columns
// (runcolumns.h).
std::vector<QString> migrationStep(int step)
{
    // The runs table's statements come first, ahead of the index and tables of the step that refer
    // to runs.
    std::vector<QString> statements;
    for (const std::string& statement : runsTableStep(step)) {
        statements.push_back(QString::fromStdString(statement));
    }
    switch (step) {
    case 0: // the first schema
        // The primary keys allow one key_stats row per run and target, and one wrong_keys row per
        // run, target and pressed key. insertRunRows' rows for one run must therefore be distinct
        // on these keys.
        statements.insert(statements.end(),
                          {
                              QStringLiteral("CREATE INDEX runs_by_start ON runs (started_at)"),
                              QStringLiteral("CREATE TABLE key_stats ("
                                             " run_id INTEGER NOT NULL REFERENCES runs (id)"
                                             " ON DELETE CASCADE,"
                                             " target INTEGER NOT NULL,"
                                             " shown INTEGER NOT NULL,"
                                             " hits INTEGER NOT NULL,"
                                             " misses INTEGER NOT NULL,"
                                             " reaction_ms_sum INTEGER NOT NULL,"
                                             " reaction_count INTEGER NOT NULL,"
                                             " PRIMARY KEY (run_id, target))"),
                              QStringLiteral("CREATE TABLE wrong_keys ("
                                             " run_id INTEGER NOT NULL REFERENCES runs (id)"
                                             " ON DELETE CASCADE,"
                                             " target INTEGER NOT NULL,"
                                             " pressed INTEGER NOT NULL,"
                                             " times INTEGER NOT NULL,"
                                             " PRIMARY KEY (run_id, target, pressed))"),
                          });
        break;
    // Each index holds every column its sums read, so SQLite can answer the grouped sums from the
    // index alone without visiting the table rows.
    case 1:
        // Runs gain weak_keys (whether drawn with 按薄弱键出题); the per-key
        // sums over every run read in the order of these indexes, with no
        // sorting of every row (100,000 runs: 2 million rows of key_stats).
        statements.insert(statements.end(),
                          {
                              QStringLiteral("CREATE INDEX key_stats_by_target ON key_stats"
                                             " (target, shown, hits, misses, reaction_ms_sum,"
                                             " reaction_count)"),
                              QStringLiteral("CREATE INDEX wrong_keys_by_target ON wrong_keys"
                                             " (target, pressed, times)"),
                          });
        break;
    // text_runs keeps at most one row per run, since run_id is its primary key. Its averaged
    // figures are nullable NUMERIC, while its counts are NOT NULL.
    case 2:
        // The Chinese drills' own figures (historystore/drillstore.h).
        statements.insert(
            statements.end(),
            {
                QStringLiteral("CREATE TABLE item_stats ("
                               " run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
                               " item TEXT NOT NULL,"
                               " shown INTEGER NOT NULL,"
                               " right INTEGER NOT NULL,"
                               " wrong INTEGER NOT NULL,"
                               " answer_ms_sum INTEGER NOT NULL,"
                               " answer_count INTEGER NOT NULL,"
                               " PRIMARY KEY (run_id, item))"),
                QStringLiteral("CREATE TABLE text_runs ("
                               " run_id INTEGER PRIMARY KEY REFERENCES runs (id) ON DELETE CASCADE,"
                               " speed NUMERIC,"
                               " accuracy NUMERIC,"
                               " keys_per_second NUMERIC,"
                               " keys_per_character NUMERIC,"
                               " corrections INTEGER NOT NULL,"
                               " typed INTEGER NOT NULL,"
                               " right INTEGER NOT NULL)"),
                QStringLiteral("CREATE TABLE wrong_characters ("
                               " run_id INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE,"
                               " expected TEXT NOT NULL,"
                               " typed TEXT NOT NULL,"
                               " times INTEGER NOT NULL,"
                               " PRIMARY KEY (run_id, expected, typed))"),
            });
        break;
    default:
        break;
    }
    return statements;
}
// Steps 0, 1 and 2 take a file to version 3. Raising kHistorySchemaVersion fails to compile here
// until a step is added and this check is updated.
static_assert(kHistorySchemaVersion == 3);

namespace {

// The columns of each table, one "name type notnull pk" a column.
std::map<QString, QStringList> tablesOf(const QSqlDatabase& db)
{
    std::map<QString, QStringList> tables;
    QSqlQuery names(db);
    names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    while (names.next()) {
        const QString table = names.value(0).toString();
        QSqlQuery columns(db);
        // notnull is quoted because NOTNULL is also an SQLite keyword.
        columns.prepare(QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' '"
                                       " || pk FROM pragma_table_info(?)"));
        columns.addBindValue(table);
        columns.exec();
        QStringList& list = tables[table];
        while (columns.next()) {
            list << columns.value(0).toString();
        }
    }
    return tables;
}

} // namespace

bool tablesMatch(const QSqlDatabase& file, int version, const QString& scratch)
{
    std::map<QString, QStringList> expected;
    std::map<QString, QStringList> ours;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), scratch);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            return true; // nothing to compare with
        }
        // The shape is captured before each step is applied, so expected holds what steps 0 to
        // version − 1 made. At version 0 it is empty, and at version 2 it lacks the step-2 drill
        // tables. A version above kHistorySchemaVersion is never reached, which leaves expected
        // empty.
        for (int step = 0;; ++step) {
            if (step == version) {
                expected = tablesOf(db);
            }
            if (step == kHistorySchemaVersion) {
                ours = tablesOf(db);
                break;
            }
            for (const QString& statement : migrationStep(step)) {
                QSqlQuery query(db);
                query.exec(statement);
            }
        }
        db.close();
    }
    // Removing the connection only after the block has destroyed db means Qt finds no handle to it
    // still in use.
    QSqlDatabase::removeDatabase(scratch);
    const std::map<QString, QStringList> inFile = tablesOf(file);
    // Only tables of this program's current schema are compared, so extra tables in the file pass.
    // A table not yet made at `version` compares as an empty list, so the file must lack it too.
    // Lists compare in column order, with type and flags included.
    for (const auto& [table, columns] : ours) {
        const auto want = expected.find(table);
        const auto have = inFile.find(table);
        const QStringList wanted = want == expected.end() ? QStringList() : want->second;
        const QStringList had = have == inFile.end() ? QStringList() : have->second;
        if (wanted != had) {
            return false;
        }
    }
    return true;
}

} // namespace kelvane
