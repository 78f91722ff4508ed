#include "history/runcolumns.h"

#include <cmath>

namespace kelvane {
namespace columnvalue {

long long integer(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return *whole;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return std::llround(*real);
    }
    return std::atoll(std::get<std::string>(value).c_str());
}

double real(const ColumnValue& value)
{
    if (const auto* whole = std::get_if<long long>(&value)) {
        return static_cast<double>(*whole);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return *real;
    }
    return std::atof(std::get<std::string>(value).c_str());
}

std::string text(const ColumnValue& value)
{
    if (const auto* text = std::get_if<std::string>(&value)) {
        return *text;
    }
    if (const auto* whole = std::get_if<long long>(&value)) {
        return std::to_string(*whole);
    }
    return std::to_string(std::get<double>(value));
}

} // namespace columnvalue

std::vector<std::string> runsTableStep(int from)
{
    std::vector<std::string> statements;
    if (from == 0) {
        std::string create = "CREATE TABLE runs (";
        for (const RunColumn& column : kRunColumns) {
            if (column.since <= 1) {
                create += create.ends_with('(') ? "" : ", ";
                create += std::string(column.name) + ' ' + std::string(column.sqlType);
            }
        }
        statements.push_back(create + ')');
        return statements;
    }
    for (const RunColumn& column : kRunColumns) {
        if (column.since == from + 1) {
            statements.push_back("ALTER TABLE runs ADD COLUMN " + std::string(column.name) + ' ' +
                                 std::string(column.sqlType) + " DEFAULT " +
                                 std::string(column.laterDefault));
        }
    }
    return statements;
}

} // namespace kelvane
