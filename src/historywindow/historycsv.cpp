/*
 * Builds the whole CSV export in memory as one UTF-8 string. It writes a header row and one row
 * per run over the exported run columns, then an empty separator row, then a header row and one
 * row per target with its summed figures and wrong presses. Both tables go through the same line
 * helper, which pads every record to the field count of the wider table.
 */
#include "historywindow/historycsv.h"

#include "history/historytable.h"
#include "history/runtable.h"
#include "historywindow/historyreader.h"

#include <QStringList>
#include <algorithm>
#include <span>
#include <vector>

namespace kelvane {
namespace {

// Collects the run columns of both tables, in declaration order, that carry a CSV header; the
// pointers point into those static tables.
std::vector<const RunColumn*> exportedColumns()
{
    std::vector<const RunColumn*> columns;
    for (const std::span<const RunColumn> table :
         {std::span<const RunColumn>(kRunColumns), std::span<const RunColumn>(kTextRunColumns)}) {
        for (const RunColumn& column : table) {
            if (!column.csvHeader.empty()) {
                columns.push_back(&column);
            }
        }
    }
    return columns;
}

} // namespace

QByteArray historyCsv(const QString& databasePath)
{
    const HistoryReader reader(databasePath);
    const std::vector<const RunColumn*> runColumns = exportedColumns();
    const std::vector<std::string> keyColumns = {
        "目标", "目标代码", "出现", "击中", "失误", "失误率（%）", "平均反应（毫秒）", "常误按"};
    // Every record of the file has the same number of fields, the shorter
    // table's padded with empty ones.
    const std::size_t width = std::max(runColumns.size(), keyColumns.size());
    // The text starts with the UTF-8 byte-order mark.
    std::string text = "\xEF\xBB\xBF";
    const auto line = [&](std::vector<std::string> fields) {
        // Pads with empty fields; width is the larger of the two counts, so no record is ever cut
        // short.
        fields.resize(width);
        text += csvLine(fields);
    };
    std::vector<std::string> headers;
    for (const RunColumn* column : runColumns) {
        headers.emplace_back(column->csvHeader);
    }
    line(headers);
    for (const StoredRun& run : reader.runs({})) {
        std::vector<std::string> fields;
        for (const RunColumn* column : runColumns) {
            fields.push_back(csvText(*column, run));
        }
        line(std::move(fields));
    }
    // An all-empty record separates the run table from the key table.
    line({});
    line(keyColumns);
    const auto pressed = reader.pressedInstead({});
    // Each target's wrong presses arrive ordered by count, highest first, and are written as
    // name×times separated by spaces, for example "Esc×3 Q×1".
    for (const KeyFigures& f : reader.keyFigures({})) {
        QStringList instead;
        if (const auto found = pressed.find(f.target); found != pressed.end()) {
            for (const PressedInstead& p : found->second) {
                instead << QStringLiteral("%1×%2")
                               .arg(QString::fromStdString(keyName(p.pressed)))
                               .arg(p.times);
            }
        }
        // The miss rate is written as a percentage with one decimal (0.0456 gives 4.6); the mean
        // reaction is rounded to whole milliseconds and left empty when there is none.
        const auto mean = meanReactionMs(f);
        line({targetName(f.target), std::to_string(number(f.target)), std::to_string(f.shown),
              std::to_string(f.hits), std::to_string(f.misses),
              QString::number(missRate(f) * 100, 'f', 1).toStdString(),
              mean ? std::to_string(qRound(*mean)) : std::string(),
              instead.join(QLatin1Char(' ')).toStdString()});
    }
    return QByteArray::fromStdString(text);
}

} // namespace kelvane
