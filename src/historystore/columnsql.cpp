/*
 * Converts declared column values between the ColumnValue variant and Qt's two forms of it:
 * QVariant for SQL binds and reads, and QJsonValue for the pending file. The writing side turns an
 * empty variant into NULL. The reading side uses the column's kind to choose which variant member
 * to make.
 */
#include "historystore/columnsql.h"

namespace kelvane {

QVariant sqlOf(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return QVariant(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        // A double with no fraction, such as 50.0, binds as the integer 50. A value of 50.5
        // truncates to 50, compares unequal and stays a double.
        const auto whole = static_cast<long long>(*real);
        return static_cast<double>(whole) == *real ? QVariant(whole) : QVariant(*real);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return QString::fromStdString(*text);
    }
    // No member is held, so a null QVariant of type double goes in, which binds as NULL.
    return QVariant(QMetaType(QMetaType::Double));
}

ColumnValue valueOfSql(const QVariant& value, ColumnKind kind)
{
    if (value.isNull()) {
        return {};
    }
    switch (kind) {
    case ColumnKind::Text:
        return value.toString().toStdString();
    case ColumnKind::Number:
        return value.toDouble();
    default:
        // Every kind other than Text and Number reads back as a whole number.
        return value.toLongLong();
    }
}

QJsonValue jsonOf(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return QString::fromStdString(*text);
    }
    return QJsonValue(QJsonValue::Null);
}

ColumnValue valueOfJson(const QJsonValue& value, ColumnKind kind)
{
    if (value.isNull() || value.isUndefined()) {
        return {};
    }
    switch (kind) {
    case ColumnKind::Text:
        return value.toString().toStdString();
    case ColumnKind::Number:
        return value.toDouble();
    default:
        return static_cast<long long>(value.toInteger());
    }
}

} // namespace kelvane
