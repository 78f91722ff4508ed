#pragma once
// Declared columns' values (history/runcolumns.h) as Qt SQL binds and reads
// them and as the pending file's JSON holds them, and the INSERT of a
// declared table.

#include "history/runcolumns.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvane {

// Whole numbers as integers, so the sqlite3 shell shows 50, not 50.0; none
// as NULL.
QVariant sqlOf(const ColumnValue& value);
ColumnValue valueOfSql(const QVariant& value, ColumnKind kind);
QJsonValue jsonOf(const ColumnValue& value);
ColumnValue valueOfJson(const QJsonValue& value, ColumnKind kind);

inline QString nameOf(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// "INSERT INTO table (run_id, ...) VALUES (?, ...)" over the stored columns
// a record gives, in declared order, and the key where `withKey` (the
// run's, in a table of the drills; SQLite gives runs its own).
template <typename Record> QString insertStatement(const DeclaredTable<Record>& table, bool withKey)
{
    QStringList names;
    QStringList marks;
    for (const TableColumn<Record>& column : table.columns) {
        if (column.stored() &&
            ((withKey && column.kind == ColumnKind::Key) || column.get != nullptr)) {
            names << nameOf(column.name);
            marks << QStringLiteral("?");
        }
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(nameOf(table.name), names.join(QStringLiteral(", ")),
             marks.join(QStringLiteral(", ")));
}

} // namespace kelvane
