#pragma once
// The kinds of practice a run can be, as the 成绩记录 window names them:
// one row a kind, in the order its 种类 list offers them. A new kind is its
// RunKind value (history/drillfigures.h, runKindOf) and a row here.

#include "history/drillfigures.h"

#include <array>
#include <string_view>

namespace kelvane {

struct RunKindRow {
    RunKind kind = RunKind::Keys;
    std::string_view name;      // in the 种类 list, the summary and the drills' lines
    std::string_view speedUnit; // after a speed: 个/分 (keys, codes), 字/分 (text)
    // Whether its runs keep their items (item_stats): then a line of their
    // answers under the summary, and its weakest items in a list of this
    // title beside the weakest keys.
    bool items = false;
    std::string_view weakestTitle{};
};

inline constexpr std::array kRunKinds{
    RunKindRow{.kind = RunKind::Keys, .name = "按键", .speedUnit = "个/分"},
    RunKindRow{.kind = RunKind::Radicals,
               .name = "字根",
               .speedUnit = "个/分",
               .items = true,
               .weakestTitle = "最需练习的字根"},
    RunKindRow{.kind = RunKind::Characters,
               .name = "单字",
               .speedUnit = "个/分",
               .items = true,
               .weakestTitle = "最需练习的单字"},
    RunKindRow{.kind = RunKind::Text, .name = "文章", .speedUnit = "字/分"},
    RunKindRow{.kind = RunKind::ShortCodes,
               .name = "简码",
               .speedUnit = "个/分",
               .items = true,
               .weakestTitle = "最需练习的简码字"},
    RunKindRow{.kind = RunKind::Phrases,
               .name = "词组",
               .speedUnit = "个/分",
               .items = true,
               .weakestTitle = "最需练习的词组"},
};

constexpr const RunKindRow& runKindRow(RunKind kind)
{
    for (const RunKindRow& row : kRunKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    return kRunKinds.front();
}

} // namespace kelvane
