#pragma once
// The rules read from the Chinese drills' figures (engine/drillfigures.h)
// follow the keys' (history/figures.h): an item is as weak as a key with the
// same counts would be.

#include "engine/drillfigures.h"
#include "window/displaystyles.h"

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvane {

// What a run practised: the drill its display style's row names.
using RunKind = DrillKind;
RunKind runKindOf(int style);

// How weak an item is, as weakness() of a key with its counts (rights as
// hits, wrongs as misses, answer times as reaction times).
double itemWeakness(const ItemFigures& item, std::optional<double> typicalMs);
std::optional<double> typicalAnswerMs(std::span<const ItemFigures> items);

// The `count` weakest items among those answered wrong at least once,
// weakest first, ranked as weakestKeys ranks keys; ties go to the higher
// miss rate, then to the item's text.
std::vector<ItemFigures> weakestItems(std::span<const ItemFigures> items, std::size_t count);

// The draw weight of each member of `set` (same order), as drawWeights gives
// them for keys, the typical answer time over the set's items. Empty when no
// item of the set has been answered: the draw is then the plain one.
std::vector<double> itemDrawWeights(std::span<const std::string> set,
                                    std::span<const ItemFigures> items);

} // namespace kelvane
