#include "chinese/radicals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace kelvane {
namespace {

constexpr int kLevelsPerZone = 4;
constexpr int kTopLevel = 20;

// Where a key stands in kZoneKeys, -1 for no key of the drill.
int zoneKeyIndex(char key)
{
    const std::size_t at = kZoneKeys.find(key);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

} // namespace

std::vector<int> drilledRadicals(std::span<const Radical> table, int level)
{
    level = std::clamp(level, 1, kTopLevel);
    const int zone = (level - 1) / kLevelsPerZone;      // 0..4, the zone being learnt
    const int depth = (level - 1) % kLevelsPerZone + 1; // 1..4 levels into it
    std::vector<int> drilled;
    std::size_t first = 0; // the first record of the current key
    while (first < table.size()) {
        std::size_t end = first;
        while (end < table.size() && table[end].key == table[first].key) {
            ++end;
        }
        const int keyZone = zoneKeyIndex(table[first].key) / kKeysPerZone;
        const int count = static_cast<int>(end - first);
        int taken = 0;
        if (keyZone >= 0 && keyZone < zone) {
            taken = count;
        } else if (keyZone == zone) {
            // The key's radical, then a third, two thirds and all of them.
            taken = depth == 1 ? 1 : (count * (depth - 1) + 2) / 3;
        }
        for (int i = 0; i < taken; ++i) {
            drilled.push_back(static_cast<int>(first) + i);
        }
        first = end;
    }
    return drilled;
}

} // namespace kelvane
