#pragma once
// The columns of the runs table, each declared here and nowhere else: its
// name and SQL type in the file, the schema version that added it, its
// header in the CSV export and its place and header in the window's table,
// and how a run record gives and takes its value. The statements that make
// and fill the table, the pending file, the window's reads, its table and
// the CSV all follow this list; the rows are read by the columns' names.

#include "history/runrecord.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvane {

// A value as the file holds it.
using ColumnValue = std::variant<long long, double, std::string>;

enum class ColumnKind {
    Key,     // the run's id, given by SQLite
    Integer, // a whole number
    Number,  // a number that may have a fraction
    Text,
    Flag, // 0 or 1; the CSV says 是 or nothing
};

struct RunColumn {
    std::string_view name;
    ColumnKind kind;
    // As CREATE TABLE spells it after the name, constraints included.
    std::string_view sqlType;
    // The schema version that added it; a later one is added by ALTER
    // TABLE with `laterDefault` as its DEFAULT for the runs before it.
    int since;
    std::string_view laterDefault;
    std::string_view csvHeader;
    // Its place in the window's table, or -1 when the table leaves it out,
    // and the header there.
    int tableAt;
    std::string_view tableHeader;
    ColumnValue (*get)(const RunRecord&);
    void (*set)(RunRecord&, const ColumnValue&);
};

namespace columnvalue {
long long integer(const ColumnValue& value);
double real(const ColumnValue& value);
std::string text(const ColumnValue& value);
} // namespace columnvalue

// In the order of the table in the file and of the CSV export.
inline constexpr std::array<RunColumn, 14> kRunColumns{{
    {"id", ColumnKind::Key, "INTEGER PRIMARY KEY", 1, {}, "编号", -1, {}, nullptr, nullptr},
    {"started_at",
     ColumnKind::Text,
     "TEXT NOT NULL",
     1,
     {},
     "开始时间",
     0,
     "日期和时间",
     [](const RunRecord& r) { return ColumnValue(r.startedAt); },
     [](RunRecord& r, const ColumnValue& v) { r.startedAt = columnvalue::text(v); }},
    {"ended_at",
     ColumnKind::Text,
     "TEXT NOT NULL",
     1,
     {},
     "结束时间",
     -1,
     {},
     [](const RunRecord& r) { return ColumnValue(r.endedAt); },
     [](RunRecord& r, const ColumnValue& v) { r.endedAt = columnvalue::text(v); }},
    {"ended_by",
     ColumnKind::Text,
     "TEXT NOT NULL CHECK (ended_by IN ('total', 'stop', 'exit', 'close'))",
     1,
     {},
     "结束方式",
     9,
     "结束方式",
     [](const RunRecord& r) { return ColumnValue(std::string(runEndName(r.endedBy))); },
     [](RunRecord& r, const ColumnValue& v) {
         r.endedBy = runEndFromName(columnvalue::text(v)).value_or(RunEnd::Stop);
     }},
    {"style",
     ColumnKind::Integer,
     "INTEGER NOT NULL",
     1,
     {},
     "风格序号",
     -1,
     {},
     [](const RunRecord& r) { return ColumnValue(static_cast<long long>(r.panel.style)); },
     [](RunRecord& r, const ColumnValue& v) {
         r.panel.style = static_cast<int>(columnvalue::integer(v));
     }},
    {"style_caption",
     ColumnKind::Text,
     "TEXT NOT NULL",
     1,
     {},
     "风格",
     1,
     "风格",
     [](const RunRecord& r) { return ColumnValue(r.panel.styleCaption); },
     [](RunRecord& r, const ColumnValue& v) { r.panel.styleCaption = columnvalue::text(v); }},
    {"level",
     ColumnKind::Number,
     "NUMERIC NOT NULL",
     1,
     {},
     "级别",
     2,
     "级别",
     [](const RunRecord& r) { return ColumnValue(r.panel.level); },
     [](RunRecord& r, const ColumnValue& v) { r.panel.level = columnvalue::real(v); }},
    {"total",
     ColumnKind::Number,
     "NUMERIC NOT NULL",
     1,
     {},
     "总数",
     3,
     "总数",
     [](const RunRecord& r) { return ColumnValue(r.panel.total); },
     [](RunRecord& r, const ColumnValue& v) { r.panel.total = columnvalue::real(v); }},
    {"count",
     ColumnKind::Number,
     "NUMERIC NOT NULL",
     1,
     {},
     "已打",
     4,
     "已打",
     [](const RunRecord& r) { return ColumnValue(r.panel.count); },
     [](RunRecord& r, const ColumnValue& v) { r.panel.count = columnvalue::real(v); }},
    {"hits",
     ColumnKind::Integer,
     "INTEGER NOT NULL",
     1,
     {},
     "击中",
     5,
     "击中",
     [](const RunRecord& r) { return ColumnValue(static_cast<long long>(r.panel.hits)); },
     [](RunRecord& r, const ColumnValue& v) {
         r.panel.hits = static_cast<double>(columnvalue::integer(v));
     }},
    {"accuracy",
     ColumnKind::Number,
     "NUMERIC NOT NULL",
     1,
     {},
     "正确率",
     6,
     "正确率",
     [](const RunRecord& r) { return ColumnValue(r.panel.accuracy); },
     [](RunRecord& r, const ColumnValue& v) { r.panel.accuracy = columnvalue::real(v); }},
    {"speed",
     ColumnKind::Number,
     "NUMERIC NOT NULL",
     1,
     {},
     "速度",
     8,
     "速度（个/分）",
     [](const RunRecord& r) { return ColumnValue(r.panel.speed); },
     [](RunRecord& r, const ColumnValue& v) { r.panel.speed = columnvalue::real(v); }},
    {"run_ms",
     ColumnKind::Integer,
     "INTEGER NOT NULL",
     1,
     {},
     "用时（毫秒）",
     7,
     "用时",
     [](const RunRecord& r) { return ColumnValue(r.runMs); },
     [](RunRecord& r, const ColumnValue& v) { r.runMs = columnvalue::integer(v); }},
    {"weak_keys", ColumnKind::Flag, "INTEGER NOT NULL", 2, "0", "按薄弱键出题", 10, "出题",
     [](const RunRecord& r) { return ColumnValue(r.panel.weakKeys ? 1LL : 0LL); },
     [](RunRecord& r, const ColumnValue& v) { r.panel.weakKeys = columnvalue::integer(v) != 0; }},
}};

// How many columns the window's table has.
inline constexpr int kRunTableColumns = [] {
    int count = 0;
    for (const RunColumn& column : kRunColumns) {
        count += column.tableAt >= 0 ? 1 : 0;
    }
    return count;
}();

// The declared column named `name`; a name not declared does not compile
// where this is evaluated at compile time.
constexpr const RunColumn& runColumn(std::string_view name)
{
    for (const RunColumn& column : kRunColumns) {
        if (column.name == name) {
            return column;
        }
    }
    throw "no such column of runs";
}

// The name of a declared column, checked while compiling.
consteval std::string_view runColumnName(std::string_view name)
{
    return runColumn(name).name;
}

// The column at `place` in the window's table, if any.
constexpr const RunColumn* runTableColumn(int place)
{
    for (const RunColumn& column : kRunColumns) {
        if (column.tableAt == place && place >= 0) {
            return &column;
        }
    }
    return nullptr;
}

// The statements that bring the runs table from schema version `from` to
// `from + 1`: CREATE TABLE at 0 -> 1, an ALTER TABLE per column added later.
std::vector<std::string> runsTableStep(int from);

} // namespace kelvane
