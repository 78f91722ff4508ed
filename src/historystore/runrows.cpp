// The INSERTs of one run: its row of runs, with every declared column
// (runcolumns.h), its rows of key_stats and wrong_keys, and its drill's.
#include "history/runcolumns.h"
#include "historystore/drillstore.h"
#include "historystore/historystore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace kelvane {
namespace {

// The value bound for SQLite: whole numbers as integers, so the sqlite3
// shell shows 50, not 50.0.
QVariant sqlOf(const ColumnValue& value)
{
    // A double with no fraction, such as 50.0, binds as the integer 50. A value like 50.5 stays a
    // real, because casting it gives 50, which differs.
    if (const auto* whole = std::get_if<long long>(&value)) {
        return QVariant(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        const auto whole = static_cast<long long>(*real);
        return static_cast<double>(whole) == *real ? QVariant(whole) : QVariant(*real);
    }
    return QString::fromStdString(std::get<std::string>(value));
}

} // namespace

bool insertRunRows(QSqlDatabase& db, const RunRecord& run, QSqlError* error)
{
    QStringList names;
    QStringList marks;
    // The names and ? marks come from the same getter-bearing columns, in the same order as the
    // bind loop below, because addBindValue binds by position. Both loops must skip exactly the
    // same columns.
    for (const RunColumn& column : kRunColumns) {
        if (column.get != nullptr) {
            names << QLatin1String(column.name);
            marks << QStringLiteral("?");
        }
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO runs (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const RunColumn& column : kRunColumns) {
        if (column.get != nullptr) {
            query.addBindValue(sqlOf(column.get(run)));
        }
    }
    if (!query.exec()) {
        *error = query.lastError();
        return false;
    }
    // The new runs row's id becomes the run_id of every key_stats, wrong_keys and drill row of
    // this run.
    const QVariant id = query.lastInsertId();
    QSqlQuery key(db);
    // Both child inserts are prepared once and executed once per row, with their values bound
    // afresh before each exec.
    key.prepare(QStringLiteral("INSERT INTO key_stats (run_id, target, shown, hits, misses,"
                               " reaction_ms_sum, reaction_count) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery wrong(db);
    wrong.prepare(QStringLiteral(
        "INSERT INTO wrong_keys (run_id, target, pressed, times) VALUES (?, ?, ?, ?)"));
    for (const TargetFigures& target : run.targets) {
        for (const QVariant& value :
             {id, QVariant(number(target.target)), QVariant(target.shown), QVariant(target.hits),
              QVariant(target.misses), QVariant(target.reactionMsSum),
              QVariant(target.reactionCount)}) {
            key.addBindValue(value);
        }
        // The first failed insert returns with its error, and rows already inserted for this run
        // are not removed here.
        if (!key.exec()) {
            *error = key.lastError();
            return false;
        }
        for (const auto& [pressed, times] : target.wrongKeys) {
            for (const QVariant& value : {id, QVariant(number(target.target)),
                                          QVariant(number(pressed)), QVariant(times)}) {
                wrong.addBindValue(value);
            }
            if (!wrong.exec()) {
                *error = wrong.lastError();
                return false;
            }
        }
    }
    return insertDrillFigures(db, id, run.drill, error);
}

// Returns an empty string when the run passes every check, otherwise the message of the first
// check it fails. For example, 12 hits with a count of 10 gives "run of <started_at> refused: 12
// hits above the count of 10".
QString runRefusal(const RunRecord& run)
{
    const RunPanel& panel = run.panel;
    if (panel.accuracy > 100) {
        return QStringLiteral("run of %1 refused: accuracy %2 above 100")
            .arg(QString::fromStdString(run.startedAt))
            .arg(panel.accuracy);
    }
    if (panel.hits > panel.count) {
        return QStringLiteral("run of %1 refused: %2 hits above the count of %3")
            .arg(QString::fromStdString(run.startedAt))
            .arg(panel.hits)
            .arg(panel.count);
    }
    // Text figures are checked only when the drill has them, and the text accuracy only when it is
    // set.
    if (run.drill.text) {
        const TextRunFigures& text = *run.drill.text;
        if (text.accuracy && *text.accuracy > 100) {
            return QStringLiteral("text run of %1 refused: accuracy %2 above 100")
                .arg(QString::fromStdString(run.startedAt))
                .arg(*text.accuracy);
        }
        if (text.right > text.typed) {
            return QStringLiteral("text run of %1 refused: %2 right above the %3 typed")
                .arg(QString::fromStdString(run.startedAt))
                .arg(text.right)
                .arg(text.typed);
        }
    }
    return {};
}

} // namespace kelvane
