// The 成绩记录 window's reading of the Chinese drills' tables (version 3 of
// the file). A file of an older version has none of them: it reads as no
// drill figures, and says nothing (the store adds them when it opens it).
#include "history/runkinds.h"
#include "historywindow/historyreader.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <map>

namespace kelvane {
namespace {

// SQL NULL, which AVG gives over no rows or only NULL values, stays empty rather than becoming 0.
std::optional<double> optionalReal(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional<double>(value.toDouble());
}

// Sums every item's counts into one entry whose item name is left empty.
ItemFigures together(const std::vector<ItemFigures>& items)
{
    ItemFigures sum;
    for (const ItemFigures& f : items) {
        sum.shown += f.shown;
        sum.right += f.right;
        sum.wrong += f.wrong;
        sum.answerMsSum += f.answerMsSum;
        sum.answerCount += f.answerCount;
    }
    return sum;
}

} // namespace

bool HistoryReader::hasTable(const char* name) const
{
    // Fetches the connection without opening it. The answer is true only when the query runs and
    // finds a row for the name.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    return run(query,
               QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"),
               {QString::fromLatin1(name)}) &&
           query.next();
}

// A linear search that returns the first entry of that kind, or nullptr when the summary has none.
const DrillSummary::Items* DrillSummary::itemsOf(RunKind kind) const
{
    for (const Items& kindItems : items) {
        if (kindItems.kind == kind) {
            return &kindItems;
        }
    }
    return nullptr;
}

std::vector<ItemFigures> HistoryReader::itemFigures(const RunFilter& filter, RunKind kind) const
{
    std::vector<ItemFigures> items;
    if (gaveUp() || !hasTable("item_stats")) {
        return items;
    }
    // When the filter names another kind, this kind's items are empty. Otherwise the copied filter
    // is narrowed to `kind` before whereClause builds the condition and its bound values.
    if (filter.kind && *filter.kind != kind) {
        return items; // another kind chosen: none of these
    }
    RunFilter ofKind = filter;
    ofKind.kind = kind;
    QVariantList values;
    const QString where = whereClause(ofKind, &values);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (!run(query,
             QStringLiteral("SELECT i.item, SUM(i.shown), SUM(i.right), SUM(i.wrong),"
                            " SUM(i.answer_ms_sum), SUM(i.answer_count)"
                            " FROM runs r CROSS JOIN item_stats i ON i.run_id = r.id") +
                 where + QStringLiteral(" GROUP BY i.item ORDER BY i.item"),
             values)) {
        return items;
    }
    // One row per item, in item order, summed over the matching runs.
    while (query.next()) {
        items.push_back({query.value(0).toString().toStdString(), query.value(1).toLongLong(),
                         query.value(2).toLongLong(), query.value(3).toLongLong(),
                         query.value(4).toLongLong(), query.value(5).toLongLong()});
    }
    return items;
}

DrillSummary HistoryReader::drillSummary(const RunFilter& filter) const
{
    DrillSummary summary;
    if (gaveUp()) {
        return summary;
    }
    QVariantList values;
    const QString where = whereClause(filter, &values);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // The runs of each style, then of each kind.
    std::map<RunKind, qint64> runs;
    // Runs are counted per style, then folded into kinds with +=, so styles that runKindOf maps to
    // the same kind add up.
    if (run(query,
            QStringLiteral("SELECT r.style, COUNT(*) FROM runs r") + where +
                QStringLiteral(" GROUP BY r.style"),
            values)) {
        while (query.next()) {
            runs[runKindOf(query.value(0).toInt())] += query.value(1).toLongLong();
        }
    }
    for (const RunKindRow& row : kRunKinds) {
        if (row.items) {
            // Every kind whose kRunKinds row has items gets an entry, even with no runs, since
            // runs[row.kind] gives 0 for a kind not counted. weakestItems picks its five weakest
            // items.
            const std::vector<ItemFigures> items = itemFigures(filter, row.kind);
            summary.items.push_back(
                {row.kind, runs[row.kind], together(items), weakestItems(items, 5)});
        }
    }
    summary.textRuns = runs[RunKind::Text];
    // The text figures need at least one text run and the text_runs table; without either, the
    // summary's text figures stay as constructed.
    if (summary.textRuns == 0 || !hasTable("text_runs")) {
        return summary;
    }
    // Each run counts once in the averages. COALESCE turns the SUM over no matching rows into 0.
    if (run(query,
            QStringLiteral("SELECT AVG(t.speed), AVG(t.accuracy), AVG(t.keys_per_second),"
                           " AVG(t.keys_per_character), COALESCE(SUM(t.corrections), 0)"
                           " FROM runs r CROSS JOIN text_runs t ON t.run_id = r.id") +
                where,
            values) &&
        query.next()) {
        summary.textSpeed = optionalReal(query.value(0));
        summary.textAccuracy = optionalReal(query.value(1));
        summary.textKeysPerSecond = optionalReal(query.value(2));
        summary.textKeysPerCharacter = optionalReal(query.value(3));
        summary.textCorrections = query.value(4).toLongLong();
    }
    // Keeps the five most frequent expected/typed pairs, with ties ordered by the characters
    // themselves so the list is the same on every read.
    if (run(query,
            QStringLiteral("SELECT w.expected, w.typed, SUM(w.times) AS n"
                           " FROM runs r CROSS JOIN wrong_characters w ON w.run_id = r.id") +
                where +
                QStringLiteral(" GROUP BY w.expected, w.typed"
                               " ORDER BY n DESC, w.expected, w.typed LIMIT 5"),
            values)) {
        while (query.next()) {
            summary.wrongCharacters.push_back({query.value(0).toString().toStdString(),
                                               query.value(1).toString().toStdString(),
                                               query.value(2).toLongLong()});
        }
    }
    return summary;
}

} // namespace kelvane
