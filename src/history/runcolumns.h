#pragma once
// The columns of the history's tables, each declared here and nowhere else:
// its name and SQL type in the file, the schema version that added it, its
// header in the CSV export, its place, header and way of showing in the
// window's table, and how a record gives and takes its value. The
// statements that make and fill the tables, the pending file, the window's
// reads, its table and the CSV all follow these lists; rows are read by the
// columns' names. runs and text_runs (a run's, one row each) are read on a
// RunRecord; item_stats and wrong_characters (many rows a run) on their
// own records.

#include "history/runrecord.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kelvane {

// A value as the file holds it; none is NULL.
using ColumnValue = std::variant<std::monostate, long long, double, std::string>;

enum class ColumnKind {
    Key,     // the run's id, given by SQLite
    Integer, // a whole number
    Number,  // a number that may have a fraction
    Text,
    Flag, // 0 or 1; the CSV says 是 or nothing
};

// How the window's table shows a value (history/historytable.h, tableText).
enum class ColumnShow {
    Plain,      // as it is
    Caption,    // a menu caption, without its access key
    Number,     // whole numbers as they are, others with one decimal
    Hundredths, // two decimals
    Percent,    // as Number, then %
    Speed,      // as Number, then the run kind's unit (个/分, 字/分)
    Duration,   // milliseconds: 1小时05分13.0秒
    Moment,     // ISO 8601: 2026-12-13 18:04, its offset said where it is not the local one
    RunEnd,     // the way of ending in words
    Mark,       // a flag: the column's `mark` when set
};

template <typename Record> struct TableColumn {
    std::string_view name{};
    ColumnKind kind = ColumnKind::Integer;
    // As CREATE TABLE spells it after the name, constraints included; empty
    // for a column worked out from others, never in the file.
    std::string_view sqlType{};
    // The schema version that added it; a later one is added by ALTER TABLE
    // with `laterDefault` as its DEFAULT for the rows before it.
    int since = 1;
    std::string_view laterDefault{};
    // Its header in the CSV export, or empty when the export leaves it out.
    std::string_view csvHeader{};
    // Its place in the window's table, or -1 when the table leaves it out;
    // the header there, how a value shows, what a set flag says, and the
    // column whose value orders it (empty: its own).
    int tableAt = -1;
    std::string_view tableHeader{};
    ColumnShow show = ColumnShow::Plain;
    std::string_view mark{};
    std::string_view sortBy{};
    ColumnValue (*get)(const Record&) = nullptr;
    void (*set)(Record&, const ColumnValue&) = nullptr;

    bool stored() const { return !sqlType.empty(); }
};

using RunColumn = TableColumn<RunRecord>;

namespace columnvalue {
long long integer(const ColumnValue& value);
double real(const ColumnValue& value);
std::string text(const ColumnValue& value);
inline bool isNone(const ColumnValue& value)
{
    return std::holds_alternative<std::monostate>(value);
}
// A number the file may hold: none stays none.
inline ColumnValue optionalNumber(const std::optional<double>& value)
{
    return value ? ColumnValue(*value) : ColumnValue();
}
inline std::optional<double> optionalReal(const ColumnValue& value)
{
    return isNone(value) ? std::nullopt : std::optional<double>(real(value));
}
} // namespace columnvalue

// A value of a text run's own figures; none for another run.
template <typename Get> ColumnValue ofTextRun(const RunRecord& run, Get get)
{
    return run.drill.text ? get(*run.drill.text) : ColumnValue();
}
// Sets a text run's figure, making the run a text run; none leaves it be.
template <typename Set> void toTextRun(RunRecord& run, const ColumnValue& value, Set set)
{
    if (!columnvalue::isNone(value)) {
        set(run.drill.text ? *run.drill.text : run.drill.text.emplace(), value);
    }
}

// runs: one row a run, in the order of the table in the file and of the CSV.
inline constexpr std::array<RunColumn, 14> kRunColumns{{
    {.name = "id", .kind = ColumnKind::Key, .sqlType = "INTEGER PRIMARY KEY", .csvHeader = "编号"},
    {.name = "started_at",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT NOT NULL",
     .csvHeader = "开始时间",
     .tableAt = 0,
     .tableHeader = "日期和时间",
     .show = ColumnShow::Moment,
     .sortBy = "id", // in the order recorded: a clock set back does not reorder
     .get = [](const RunRecord& r) { return ColumnValue(r.startedAt); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.startedAt = columnvalue::text(v); }},
    {.name = "ended_at",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT NOT NULL",
     .csvHeader = "结束时间",
     .get = [](const RunRecord& r) { return ColumnValue(r.endedAt); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.endedAt = columnvalue::text(v); }},
    {.name = "ended_by",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT NOT NULL CHECK (ended_by IN ('total', 'stop', 'exit', 'close', 'passage'))",
     .csvHeader = "结束方式",
     .tableAt = 9,
     .tableHeader = "结束方式",
     .show = ColumnShow::RunEnd,
     .get = [](const RunRecord& r) { return ColumnValue(std::string(runEndName(r.endedBy))); },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             r.endedBy = runEndFromName(columnvalue::text(v)).value_or(RunEnd::Stop);
         }},
    {.name = "style",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .csvHeader = "风格序号",
     .get = [](const RunRecord& r) { return ColumnValue(static_cast<long long>(r.panel.style)); },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             r.panel.style = static_cast<int>(columnvalue::integer(v));
         }},
    {.name = "style_caption",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT NOT NULL",
     .csvHeader = "风格",
     .tableAt = 1,
     .tableHeader = "风格",
     .show = ColumnShow::Caption,
     .sortBy = "style", // in the menu's order
     .get = [](const RunRecord& r) { return ColumnValue(r.panel.styleCaption); },
     .set = [](RunRecord& r,
               const ColumnValue& v) { r.panel.styleCaption = columnvalue::text(v); }},
    {.name = "level",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC NOT NULL",
     .csvHeader = "级别",
     .tableAt = 2,
     .tableHeader = "级别",
     .show = ColumnShow::Number,
     .get = [](const RunRecord& r) { return ColumnValue(r.panel.level); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.panel.level = columnvalue::real(v); }},
    {.name = "total",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC NOT NULL",
     .csvHeader = "总数",
     .tableAt = 3,
     .tableHeader = "总数",
     .show = ColumnShow::Number, // a custom total with its fraction, as the panel shows it
     .get = [](const RunRecord& r) { return ColumnValue(r.panel.total); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.panel.total = columnvalue::real(v); }},
    {.name = "count",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC NOT NULL",
     .csvHeader = "已打",
     .tableAt = 4,
     .tableHeader = "已打",
     .show = ColumnShow::Number, // short of the total when the run was stopped
     .get = [](const RunRecord& r) { return ColumnValue(r.panel.count); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.panel.count = columnvalue::real(v); }},
    {.name = "hits",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .csvHeader = "击中",
     .tableAt = 5,
     .tableHeader = "击中",
     .show = ColumnShow::Number,
     .get = [](const RunRecord& r) { return ColumnValue(static_cast<long long>(r.panel.hits)); },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             r.panel.hits = static_cast<double>(columnvalue::integer(v));
         }},
    {.name = "accuracy",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC NOT NULL",
     .csvHeader = "正确率",
     .tableAt = 6,
     .tableHeader = "正确率",
     .show = ColumnShow::Percent,
     .get = [](const RunRecord& r) { return ColumnValue(r.panel.accuracy); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.panel.accuracy = columnvalue::real(v); }},
    {.name = "speed",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC NOT NULL",
     .csvHeader = "速度（个/分，文章为字/分）",
     .tableAt = 8,
     .tableHeader = "速度",
     .show = ColumnShow::Speed,
     .get = [](const RunRecord& r) { return ColumnValue(r.panel.speed); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.panel.speed = columnvalue::real(v); }},
    {.name = "run_ms",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .csvHeader = "用时（毫秒）",
     .tableAt = 7,
     .tableHeader = "用时",
     .show = ColumnShow::Duration,
     .get = [](const RunRecord& r) { return ColumnValue(r.runMs); },
     .set = [](RunRecord& r, const ColumnValue& v) { r.runMs = columnvalue::integer(v); }},
    {.name = "weak_keys",
     .kind = ColumnKind::Flag,
     .sqlType = "INTEGER NOT NULL",
     .since = 2,
     .laterDefault = "0",
     .csvHeader = "按薄弱键出题",
     .tableAt = 10,
     .tableHeader = "出题",
     .show = ColumnShow::Mark,
     .mark = "薄弱键",
     .get = [](const RunRecord& r) { return ColumnValue(r.panel.weakKeys ? 1LL : 0LL); },
     .set = [](RunRecord& r,
               const ColumnValue& v) { r.panel.weakKeys = columnvalue::integer(v) != 0; }},
}};

// A column's SQL type before a later version changed it: the type the
// steps up to `since` - 1 make. The file keeps its old type until the step
// to `since` builds the table anew.
struct ColumnTypeChange {
    std::string_view table;
    std::string_view column;
    int since;
    std::string_view before;
};
inline constexpr std::array<ColumnTypeChange, 1> kColumnTypeChanges{{
    // A text typed to its end ("passage").
    {.table = "runs",
     .column = "ended_by",
     .since = 4,
     .before = "TEXT NOT NULL CHECK (ended_by IN ('total', 'stop', 'exit', 'close'))"},
}};

// text_runs: the text drill's own figures, one row a text run (version 3).
inline constexpr std::array<RunColumn, 10> kTextRunColumns{{
    {.name = "run_id",
     .kind = ColumnKind::Key,
     .sqlType = "INTEGER PRIMARY KEY REFERENCES runs (id) ON DELETE CASCADE",
     .since = 3},
    {.name = "speed",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC",
     .since = 3,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(
                 r, [](const TextRunFigures& t) { return columnvalue::optionalNumber(t.speed); });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.speed = columnvalue::real(w);
             });
         }},
    {.name = "accuracy",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC",
     .since = 3,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(r, [](const TextRunFigures& t) {
                 return columnvalue::optionalNumber(t.accuracy);
             });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.accuracy = columnvalue::real(w);
             });
         }},
    {.name = "keys_per_second",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC",
     .since = 3,
     .csvHeader = "击键（键/秒）",
     .tableAt = 11,
     .tableHeader = "击键",
     .show = ColumnShow::Hundredths,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(r, [](const TextRunFigures& t) {
                 return columnvalue::optionalNumber(t.keysPerSecond);
             });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.keysPerSecond = columnvalue::real(w);
             });
         }},
    {.name = "keys_per_character",
     .kind = ColumnKind::Number,
     .sqlType = "NUMERIC",
     .since = 3,
     .csvHeader = "码长",
     .tableAt = 12,
     .tableHeader = "码长",
     .show = ColumnShow::Hundredths,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(r, [](const TextRunFigures& t) {
                 return columnvalue::optionalNumber(t.keysPerCharacter);
             });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.keysPerCharacter = columnvalue::real(w);
             });
         }},
    {.name = "corrections",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .csvHeader = "回改",
     .tableAt = 13,
     .tableHeader = "回改",
     .show = ColumnShow::Number,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(r,
                              [](const TextRunFigures& t) { return ColumnValue(t.corrections); });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.corrections = columnvalue::integer(w);
             });
         }},
    {.name = "typed",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(r, [](const TextRunFigures& t) { return ColumnValue(t.typed); });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.typed = columnvalue::integer(w);
             });
         }},
    {.name = "right",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(r, [](const TextRunFigures& t) { return ColumnValue(t.right); });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.right = columnvalue::integer(w);
             });
         }},
    // Worked out: the characters standing wrong.
    {.name = "wrong",
     .kind = ColumnKind::Integer,
     .csvHeader = "错字",
     .tableAt = 14,
     .tableHeader = "错字",
     .show = ColumnShow::Number,
     .get =
         [](const RunRecord& r) {
             return ofTextRun(
                 r, [](const TextRunFigures& t) { return ColumnValue(t.typed - t.right); });
         }},
    {.name = "title",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT",
     .since = 4,
     .laterDefault = "NULL",
     .csvHeader = "文章标题",
     .tableAt = 15,
     .tableHeader = "标题",
     .get =
         [](const RunRecord& r) {
             return ofTextRun(r, [](const TextRunFigures& t) {
                 return t.title.empty() ? ColumnValue() : ColumnValue(t.title);
             });
         },
     .set =
         [](RunRecord& r, const ColumnValue& v) {
             toTextRun(r, v, [](TextRunFigures& t, const ColumnValue& w) {
                 t.title = columnvalue::text(w);
             });
         }},
}};

using ItemColumn = TableColumn<ItemFigures>;
// item_stats: a radical or character of a run (version 3).
inline constexpr std::array<ItemColumn, 7> kItemColumns{{
    {.name = "run_id",
     .kind = ColumnKind::Key,
     .sqlType = "INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE",
     .since = 3},
    {.name = "item",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT NOT NULL",
     .since = 3,
     .get = [](const ItemFigures& f) { return ColumnValue(f.item); },
     .set = [](ItemFigures& f, const ColumnValue& v) { f.item = columnvalue::text(v); }},
    {.name = "shown",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get = [](const ItemFigures& f) { return ColumnValue(f.shown); },
     .set = [](ItemFigures& f, const ColumnValue& v) { f.shown = columnvalue::integer(v); }},
    {.name = "right",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get = [](const ItemFigures& f) { return ColumnValue(f.right); },
     .set = [](ItemFigures& f, const ColumnValue& v) { f.right = columnvalue::integer(v); }},
    {.name = "wrong",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get = [](const ItemFigures& f) { return ColumnValue(f.wrong); },
     .set = [](ItemFigures& f, const ColumnValue& v) { f.wrong = columnvalue::integer(v); }},
    {.name = "answer_ms_sum",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get = [](const ItemFigures& f) { return ColumnValue(f.answerMsSum); },
     .set = [](ItemFigures& f, const ColumnValue& v) { f.answerMsSum = columnvalue::integer(v); }},
    {.name = "answer_count",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get = [](const ItemFigures& f) { return ColumnValue(f.answerCount); },
     .set = [](ItemFigures& f, const ColumnValue& v) { f.answerCount = columnvalue::integer(v); }},
}};

using WrongCharacterColumn = TableColumn<WrongCharacterCount>;
// wrong_characters: a character typed in place of another in a text run
// (version 3).
inline constexpr std::array<WrongCharacterColumn, 4> kWrongCharacterColumns{{
    {.name = "run_id",
     .kind = ColumnKind::Key,
     .sqlType = "INTEGER NOT NULL REFERENCES runs (id) ON DELETE CASCADE",
     .since = 3},
    {.name = "expected",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT NOT NULL",
     .since = 3,
     .get = [](const WrongCharacterCount& w) { return ColumnValue(w.expected); },
     .set = [](WrongCharacterCount& w,
               const ColumnValue& v) { w.expected = columnvalue::text(v); }},
    {.name = "typed",
     .kind = ColumnKind::Text,
     .sqlType = "TEXT NOT NULL",
     .since = 3,
     .get = [](const WrongCharacterCount& w) { return ColumnValue(w.typed); },
     .set = [](WrongCharacterCount& w, const ColumnValue& v) { w.typed = columnvalue::text(v); }},
    {.name = "times",
     .kind = ColumnKind::Integer,
     .sqlType = "INTEGER NOT NULL",
     .since = 3,
     .get = [](const WrongCharacterCount& w) { return ColumnValue(w.times); },
     .set = [](WrongCharacterCount& w,
               const ColumnValue& v) { w.times = columnvalue::integer(v); }},
}};

// One table of the file as declared: its name, its columns and what its
// CREATE TABLE adds after them (a primary key over several columns).
template <typename Record> struct DeclaredTable {
    std::string_view name;
    std::span<const TableColumn<Record>> columns;
    std::string_view constraints;
};
inline constexpr DeclaredTable<RunRecord> kRunsTable{"runs", kRunColumns, {}};
inline constexpr DeclaredTable<RunRecord> kTextRunsTable{"text_runs", kTextRunColumns, {}};
inline constexpr DeclaredTable<ItemFigures> kItemStatsTable{"item_stats", kItemColumns,
                                                            "PRIMARY KEY (run_id, item)"};
inline constexpr DeclaredTable<WrongCharacterCount> kWrongCharactersTable{
    "wrong_characters", kWrongCharacterColumns, "PRIMARY KEY (run_id, expected, typed)"};

// The declared column of `columns` named `name`; a name not declared does
// not compile where this is evaluated at compile time.
template <typename Record>
constexpr const TableColumn<Record>& declaredColumn(std::span<const TableColumn<Record>> columns,
                                                    std::string_view name)
{
    for (const TableColumn<Record>& column : columns) {
        if (column.name == name) {
            return column;
        }
    }
    throw "no such column";
}
constexpr const RunColumn& runColumn(std::string_view name)
{
    return declaredColumn<RunRecord>(kRunColumns, name);
}

// The name of a declared column of runs, checked while compiling.
consteval std::string_view runColumnName(std::string_view name)
{
    return runColumn(name).name;
}

// The window's table: runs' columns and text_runs' by their places.
struct RunTableColumn {
    const RunColumn* column = nullptr;
    bool ofTextRuns = false;
};
inline constexpr int kRunTableColumns = [] {
    int count = 0;
    for (const RunColumn& column : kRunColumns) {
        count += column.tableAt >= 0 ? 1 : 0;
    }
    for (const RunColumn& column : kTextRunColumns) {
        count += column.tableAt >= 0 ? 1 : 0;
    }
    return count;
}();
// The column at `place` in the window's table, if any.
constexpr RunTableColumn runTableColumn(int place)
{
    for (const RunColumn& column : kRunColumns) {
        if (column.tableAt == place && place >= 0) {
            return {&column, false};
        }
    }
    for (const RunColumn& column : kTextRunColumns) {
        if (column.tableAt == place && place >= 0) {
            return {&column, true};
        }
    }
    return {};
}

// The statements that bring the declared tables from schema version `from`
// to `from + 1`: a table's CREATE TABLE in the step to its first version, an
// ALTER TABLE per column added later, and a table built anew where a
// column's type changed (kColumnTypeChanges).
std::vector<std::string> declaredTablesStep(int from);

// The indexes of runs, made with it and again whenever it is built anew.
inline constexpr std::array<std::string_view, 1> kRunsIndexes{
    "CREATE INDEX runs_by_start ON runs (started_at)"};

} // namespace kelvane
