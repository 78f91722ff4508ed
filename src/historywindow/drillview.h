#pragma once
// What the 成绩记录 window says of the Chinese drills: each drill kind's
// figures under the summary, and the weakest radicals and characters
// beside the weakest keys.

#include "historywindow/historyreader.h"

#include <QString>
#include <optional>
#include <vector>

namespace kelvane {

// A line a drill kind with runs in the filter (only the chosen kind's, when
// one is chosen; nothing for the keys): for the radicals and characters
// their answers, for the text 速度, 正确率, 击键, 码长, 回改 and the
// characters most often typed wrong.
QString drillFiguresText(const DrillSummary& drill, std::optional<RunKind> kind);

// The weakest items, a line each: the item, its miss rate and its mean
// answer time; empty when none is weak.
QString weakestItemsText(const std::vector<ItemFigures>& weakest);

} // namespace kelvane
