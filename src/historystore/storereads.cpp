/*
 * Sums the latest runs' per-key and per-item figures, counting the held runs first. The file's
 * latest runs then fill whatever count remains. Both readers fold every source into a std::map
 * keyed by target or item. The held runs' sums and the query's grouped sums therefore merge into
 * one entry each and come out sorted.
 */
#include "historystore/storereads.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>

namespace kelvane {

std::vector<KeyFigures> readRecentKeyFigures(const QSqlDatabase& db, bool readable,
                                             const std::vector<const RunRecord*>& held, int runs,
                                             const std::function<void(const QSqlError&)>& failed)
{
    std::map<TargetCode, KeyFigures> sums;
    auto add = [&sums](const KeyFigures& key) {
        // operator[] creates a zeroed entry the first time a target appears, and its target is set
        // before adding.
        KeyFigures& sum = sums[key.target];
        sum.target = key.target;
        sum += key;
    };
    // The latest runs first: those still held, then the file's.
    int left = runs;
    // Each held run uses up one of `runs`, whatever it holds. With runs 20 and 3 held, left is 17
    // and the query takes the file's 17 highest ids. Once the held runs fill the count, nothing is
    // read from the file.
    for (auto run = held.begin(); run != held.end() && left > 0; ++run, --left) {
        for (const TargetFigures& target : (*run)->targets) {
            add({target.target, target.shown, target.hits, target.misses, target.reactionMsSum,
                 target.reactionCount});
        }
    }
    if (left > 0 && readable) {
        QSqlQuery query(db);
        // Latest means highest runs.id; key_stats is summed per target over the ids the subquery
        // picks.
        query.prepare(QStringLiteral(
            "SELECT target, SUM(shown), SUM(hits), SUM(misses), SUM(reaction_ms_sum),"
            " SUM(reaction_count) FROM key_stats"
            " WHERE run_id IN (SELECT id FROM runs ORDER BY id DESC LIMIT ?)"
            " GROUP BY target"));
        query.addBindValue(left);
        if (query.exec()) {
            while (query.next()) {
                add({TargetCode{query.value(0).toInt()}, query.value(1).toLongLong(),
                     query.value(2).toLongLong(), query.value(3).toLongLong(),
                     query.value(4).toLongLong(), query.value(5).toLongLong()});
            }
        } else {
            failed(query.lastError());
        }
    }
    std::vector<KeyFigures> figures;
    for (const auto& [target, key] : sums) {
        figures.push_back(key);
    }
    return figures;
}

std::vector<ItemFigures> readRecentItemFigures(const QSqlDatabase& db, bool readable,
                                               const std::vector<const RunRecord*>& held, int style,
                                               int runs)
{
    std::map<std::string, ItemFigures> sums;
    auto add = [&sums](const ItemFigures& f) {
        ItemFigures& sum = sums[f.item];
        sum.item = f.item;
        sum.shown += f.shown;
        sum.right += f.right;
        sum.wrong += f.wrong;
        sum.answerMsSum += f.answerMsSum;
        sum.answerCount += f.answerCount;
    };
    int left = runs;
    for (auto run = held.begin(); run != held.end() && left > 0; ++run, --left) {
        // Held runs of another style still use up the count, matching the query, which takes the
        // latest `left` runs first and only then keeps those of `style`. With runs 10 and 4 held,
        // the file's 6 latest runs are read and only those in the style are summed.
        if ((*run)->panel.style == style) {
            for (const ItemFigures& f : (*run)->drill.items) {
                add(f);
            }
        }
    }
    if (left > 0 && readable) {
        QSqlQuery query(db);
        query.prepare(QStringLiteral(
            "SELECT i.item, SUM(i.shown), SUM(i.right), SUM(i.wrong), SUM(i.answer_ms_sum),"
            " SUM(i.answer_count) FROM (SELECT id FROM runs WHERE style = ?"
            " AND id IN (SELECT id FROM runs ORDER BY id DESC LIMIT ?)) r"
            " CROSS JOIN item_stats i ON i.run_id = r.id GROUP BY i.item"));
        query.addBindValue(style);
        query.addBindValue(left);
        // When this query fails, only the held runs' sums are returned.
        if (query.exec()) {
            while (query.next()) {
                add({query.value(0).toString().toStdString(), query.value(1).toLongLong(),
                     query.value(2).toLongLong(), query.value(3).toLongLong(),
                     query.value(4).toLongLong(), query.value(5).toLongLong()});
            }
        }
    }
    std::vector<ItemFigures> items;
    for (auto& [item, figures] : sums) {
        items.push_back(std::move(figures));
    }
    return items;
}

} // namespace kelvane
