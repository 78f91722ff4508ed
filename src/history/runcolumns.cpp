/*
 * Converts stored values between whole numbers, reals and text, and builds the SQL that takes the
 * declared tables from one schema version to the next. declaredTablesStep runs addStep over runs,
 * item_stats, text_runs and wrong_characters in that order. addStep uses firstVersion to choose
 * among creating a table (the step to its first version), nothing (steps before it), or ALTER
 * TABLE plus a rebuild. columnsAt and typeAt give the column list and types as they stood at that
 * version, so an early step writes the types the file had then.
 */
#include "history/runcolumns.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace kelvane {
namespace columnvalue {

// A real is rounded to nearest (2.5 gives 3). Text is read by atoll, so text with no leading
// digits gives 0. None gives 0.
long long integer(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return *whole;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return std::llround(*real);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return std::atoll(text->c_str());
    }
    return 0;
}

// Text is read by atof, so text that is not a number gives 0.0. None gives 0.
double real(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return std::atof(text->c_str());
    }
    return 0;
}

// None gives an empty string.
std::string text(const ColumnValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* whole = std::get_if<long long>(&value)) {
        return std::to_string(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // The shortest form that reads back as the same number: 76.5, 0.1.
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, *real).ptr;
        return std::string(buffer, end);
    }
    return {};
}

} // namespace columnvalue

namespace {

// The column's SQL type as the steps up to `version` make it.
std::string_view typeAt(std::string_view table, std::string_view column, std::string_view now,
                        int version)
{
    // Of the changes to this column made after `version`, the earliest holds the type in force at
    // `version`. For ended_by at version 3, the change since 4 applies and its `before` (without
    // 'passage') is returned. At version 4, no change applies and `now` is kept.
    const ColumnTypeChange* first = nullptr;
    for (const ColumnTypeChange& change : kColumnTypeChanges) {
        if (change.table == table && change.column == column && change.since > version &&
            (first == nullptr || change.since < first->since)) {
            first = &change;
        }
    }
    return first != nullptr ? first->before : now;
}

template <typename Record> int firstVersion(const DeclaredTable<Record>& table);

// The columns of `table` as version `version` has them, for CREATE TABLE: a
// column added after the table with the DEFAULT its ALTER TABLE gave it.
template <typename Record> std::string columnsAt(const DeclaredTable<Record>& table, int version)
{
    std::string columns;
    for (const TableColumn<Record>& column : table.columns) {
        // Worked-out columns (empty sqlType, such as wrong) are never written, nor are columns
        // added after `version`.
        if (column.stored() && column.since <= version) {
            columns += columns.empty() ? "" : ", ";
            columns += std::string(column.name) + ' ' +
                       std::string(typeAt(table.name, column.name, column.sqlType, version));
            // Only a column added after the table was made carries its DEFAULT, matching its ALTER
            // TABLE. When runs is rebuilt at version 4, weak_keys (since 2) keeps DEFAULT 0, while
            // started_at (since 1) gets none.
            if (column.since > firstVersion(table)) {
                columns += " DEFAULT " + std::string(column.laterDefault);
            }
        }
    }
    if (!table.constraints.empty()) {
        columns += ", " + std::string(table.constraints);
    }
    return columns;
}

template <typename Record> int firstVersion(const DeclaredTable<Record>& table)
{
    // 0 means no stored column has been seen yet. The result is the smallest `since` among stored
    // columns: 1 for runs, 3 for text_runs, and 0 for a table with no stored column.
    int first = 0;
    for (const TableColumn<Record>& column : table.columns) {
        if (column.stored()) {
            first = first == 0 ? column.since : std::min(first, column.since);
        }
    }
    return first;
}

template <typename Record>
void addStep(const DeclaredTable<Record>& table, int from, std::vector<std::string>* statements)
{
    const std::string name(table.name);
    const int to = from + 1;
    if (firstVersion(table) == to) {
        statements->push_back("CREATE TABLE " + name + " (" + columnsAt(table, to) + ')');
        if (table.name == kRunsTable.name) {
            statements->insert(statements->end(), kRunsIndexes.begin(), kRunsIndexes.end());
        }
        return;
    }
    // Before its first version the table does not exist yet, so this step adds nothing for it.
    if (firstVersion(table) > to) {
        return;
    }
    for (const TableColumn<Record>& column : table.columns) {
        if (column.stored() && column.since == to) {
            statements->push_back("ALTER TABLE " + name + " ADD COLUMN " +
                                  std::string(column.name) + ' ' + std::string(column.sqlType) +
                                  " DEFAULT " + std::string(column.laterDefault));
        }
    }
    const bool changed = std::any_of(kColumnTypeChanges.begin(), kColumnTypeChanges.end(),
                                     [&](const ColumnTypeChange& change) {
                                         return change.table == table.name && change.since == to;
                                     });
    if (!changed) {
        return;
    }
    // SQLite changes no column's type in place: the table is built anew and
    // its rows copied (with the foreign keys off, as the store migrates).
    std::string names;
    // Columns with since == to were added by the ALTER TABLE statements just above, so the old
    // table already has them to copy.
    for (const TableColumn<Record>& column : table.columns) {
        if (column.stored() && column.since <= to) {
            names += names.empty() ? "" : ", ";
            names += std::string(column.name);
        }
    }
    const std::string rebuilt = name + "_rebuilt";
    statements->push_back("CREATE TABLE " + rebuilt + " (" + columnsAt(table, to) + ')');
    statements->push_back("INSERT INTO " + rebuilt + " (" + names + ") SELECT " + names + " FROM " +
                          name);
    statements->push_back("DROP TABLE " + name);
    statements->push_back("ALTER TABLE " + rebuilt + " RENAME TO " + name);
    // Dropping runs drops its indexes too, so they are made again after the rename.
    if (table.name == kRunsTable.name) {
        statements->insert(statements->end(), kRunsIndexes.begin(), kRunsIndexes.end());
    }
}

} // namespace

std::vector<std::string> declaredTablesStep(int from)
{
    std::vector<std::string> statements;
    // runs comes first, so in the step that makes it, its rows' table exists before the tables
    // whose run_id refers to it.
    addStep(kRunsTable, from, &statements);
    addStep(kItemStatsTable, from, &statements);
    addStep(kTextRunsTable, from, &statements);
    addStep(kWrongCharactersTable, from, &statements);
    return statements;
}

} // namespace kelvane
