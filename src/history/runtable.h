#pragma once
// The runs as the 成绩记录 window's table and its CSV export show them,
// read and formatted through the declared columns (runcolumns.h): a column
// given a place in the table is shown, sorted and exported by its
// declaration alone. No Qt.

#include "history/runcolumns.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvane {

// A run as read back from the file: its id, the record its columns filled,
// and which columns of runs the file did not have (an older or foreign
// table), shown empty.
struct StoredRun {
    long long id = 0;
    RunRecord run;
    std::uint32_t missing = 0; // bit i: kRunColumns[i]

    bool isMissing(const RunColumn& column) const;
};
static_assert(kRunColumns.size() <= 32);

// A moment as the history writes it, ISO 8601 with its UTC offset
// ("2026-12-13T18:04:05+08:00", or "Z").
struct Moment {
    long long msSinceEpoch = 0;
    int offsetSeconds = 0;
    long long localDay = 0; // the Julian day of its date, where it was typed
};
std::optional<Moment> parseMoment(std::string_view iso);

// The way of ending as the window says it (到达总数, 停止, 退出, 关闭窗口,
// 打完全文); where it sorts, in that order.
std::string_view runEndWords(RunEnd how);
int runEndRank(RunEnd how);

// Whole numbers as they are, others with one decimal.
std::string numberText(double value);
// 2分00.0秒, 1小时05分13.0秒; without the tenths: 4分31秒, 1小时05分.
std::string durationText(long long ms, bool withTenths);

// How the table shows `column` of `run`; `localOffsetSeconds`: the UTC
// offset here, so that a run typed in another says its own.
std::string tableText(const RunColumn& column, const StoredRun& run, int localOffsetSeconds);
// Whether the table shows `run`'s start with its offset.
bool showsOffset(const StoredRun& run, int localOffsetSeconds);

// What orders a column: a number, else a text; none (a column the run has
// not) below every value.
struct SortKey {
    double number = 0;
    std::string text;
    auto operator<=>(const SortKey&) const = default;
};
SortKey sortKey(const RunColumn& column, const StoredRun& run);

// A value as the CSV writes it: numbers as the file holds them, a flag as
// 是, the way of ending in words, none as nothing.
std::string csvText(const RunColumn& column, const StoredRun& run);

} // namespace kelvane
