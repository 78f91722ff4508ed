#include "historystore/drillstore.h"

#include "historystore/columnsql.h"

#include <QJsonArray>
#include <QSqlQuery>

namespace kelvane {
namespace {

// Binds `runId` and the values `record` gives of each stored column, and
// runs the INSERT.
template <typename Record>
bool insertRow(QSqlQuery& query, const DeclaredTable<Record>& table, const QVariant& runId,
               const Record& record, QSqlError* error)
{
    for (const TableColumn<Record>& column : table.columns) {
        if (column.stored() && column.kind == ColumnKind::Key) {
            query.addBindValue(runId);
        } else if (column.stored() && column.get != nullptr) {
            query.addBindValue(sqlOf(column.get(record)));
        }
    }
    if (!query.exec()) {
        *error = query.lastError();
        return false;
    }
    return true;
}

// A record's stored values as a JSON array, in declared order (the key left
// out), and back; false when the array does not fit.
template <typename Record>
QJsonArray rowToJson(const DeclaredTable<Record>& table, const Record& record)
{
    QJsonArray row;
    for (const TableColumn<Record>& column : table.columns) {
        if (column.stored() && column.get != nullptr) {
            row.append(jsonOf(column.get(record)));
        }
    }
    return row;
}

template <typename Record>
bool rowFromJson(const DeclaredTable<Record>& table, const QJsonArray& row, Record* record)
{
    qsizetype at = 0;
    for (const TableColumn<Record>& column : table.columns) {
        if (column.stored() && column.set != nullptr) {
            if (at >= row.size() || (column.kind == ColumnKind::Text && !row.at(at).isString())) {
                return false;
            }
            column.set(*record, valueOfJson(row.at(at++), column.kind));
        }
    }
    return at == row.size();
}

} // namespace

bool insertDrillFigures(QSqlDatabase& db, const QVariant& runId, const RunRecord& run,
                        QSqlError* error)
{
    const DrillFigures& drill = run.drill;
    if (!drill.items.empty()) {
        QSqlQuery item(db);
        item.prepare(insertStatement(kItemStatsTable, true));
        for (const ItemFigures& f : drill.items) {
            if (!insertRow(item, kItemStatsTable, runId, f, error)) {
                return false;
            }
        }
    }
    if (!drill.text) {
        return true;
    }
    QSqlQuery text(db);
    text.prepare(insertStatement(kTextRunsTable, true));
    if (!insertRow(text, kTextRunsTable, runId, run, error)) {
        return false;
    }
    QSqlQuery wrong(db);
    wrong.prepare(insertStatement(kWrongCharactersTable, true));
    for (const WrongCharacterCount& w : drill.text->wrongCharacters) {
        if (!insertRow(wrong, kWrongCharactersTable, runId, w, error)) {
            return false;
        }
    }
    return true;
}

QJsonObject drillToJson(const RunRecord& run)
{
    const DrillFigures& drill = run.drill;
    QJsonObject object;
    QJsonArray items;
    for (const ItemFigures& f : drill.items) {
        items.append(rowToJson(kItemStatsTable, f));
    }
    object.insert(QStringLiteral("items"), items);
    if (drill.text) {
        QJsonObject text;
        for (const RunColumn& column : kTextRunColumns) {
            if (column.stored() && column.get != nullptr) {
                text.insert(nameOf(column.name), jsonOf(column.get(run)));
            }
        }
        QJsonArray wrong;
        for (const WrongCharacterCount& w : drill.text->wrongCharacters) {
            wrong.append(rowToJson(kWrongCharactersTable, w));
        }
        text.insert(QStringLiteral("wrong_characters"), wrong);
        object.insert(QStringLiteral("text"), text);
    }
    return object;
}

void drillFromJson(const QJsonValue& value, RunRecord* run)
{
    run->drill = {};
    const QJsonObject object = value.toObject();
    for (const QJsonValue& entry : object.value(QStringLiteral("items")).toArray()) {
        ItemFigures f;
        if (rowFromJson(kItemStatsTable, entry.toArray(), &f)) {
            run->drill.items.push_back(std::move(f));
        }
    }
    const QJsonValue textValue = object.value(QStringLiteral("text"));
    if (!textValue.isObject()) {
        return;
    }
    const QJsonObject t = textValue.toObject();
    run->drill.text.emplace();
    for (const RunColumn& column : kTextRunColumns) {
        if (column.stored() && column.set != nullptr) {
            column.set(*run, valueOfJson(t.value(nameOf(column.name)), column.kind));
        }
    }
    for (const QJsonValue& entry : t.value(QStringLiteral("wrong_characters")).toArray()) {
        WrongCharacterCount w;
        if (rowFromJson(kWrongCharactersTable, entry.toArray(), &w)) {
            run->drill.text->wrongCharacters.push_back(std::move(w));
        }
    }
}

} // namespace kelvane
