/*
 * Applies the keys' weakness rules to drill items by turning each ItemFigures into KeyFigures. The
 * typical answer time is worked out over a group of items, and each item's weakness is measured
 * against it. weakestItems ranks the items answered wrong at least once, and itemDrawWeights gives
 * one draw weight per set member so that weak members come up more often.
 */
#include "history/drillfigures.h"

#include "engine/stylesets.h"
#include "history/figures.h"

#include <algorithm>

namespace kelvane {
namespace {

// The item as a key's figures, for the keys' rules.
KeyFigures asKey(const ItemFigures& item)
{
    // Right and wrong map to hits and misses, and the answer time sums map to reaction figures;
    // the item name is not carried over.
    KeyFigures key;
    key.shown = item.shown;
    key.hits = item.right;
    key.misses = item.wrong;
    key.reactionMsSum = item.answerMsSum;
    key.reactionCount = item.answerCount;
    return key;
}

} // namespace

RunKind runKindOf(int style)
{
    return practiceStyle(style).drill;
}

double itemWeakness(const ItemFigures& item, std::optional<double> typicalMs)
{
    return weakness(asKey(item), typicalMs);
}

std::optional<double> typicalAnswerMs(std::span<const ItemFigures> items)
{
    std::vector<KeyFigures> keys;
    keys.reserve(items.size());
    for (const ItemFigures& item : items) {
        keys.push_back(asKey(item));
    }
    return typicalReactionMs(keys);
}

std::vector<ItemFigures> weakestItems(std::span<const ItemFigures> items, std::size_t count)
{
    // The typical time covers all items passed in, including those never answered wrong.
    const std::optional<double> typical = typicalAnswerMs(items);
    struct Ranked {
        const ItemFigures* item;
        double weakness;
        double missRate;
    };
    std::vector<Ranked> ranked;
    for (const ItemFigures& item : items) {
        if (item.wrong > 0) { // never answered wrong: not weak, however slow
            ranked.push_back({&item, itemWeakness(item, typical), missRate(asKey(item))});
        }
    }
    // Ties on weakness go to the higher miss rate and then to the item string, so equal items
    // always come out in the same order.
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.weakness != b.weakness) {
            return a.weakness > b.weakness;
        }
        if (a.missRate != b.missRate) {
            return a.missRate > b.missRate;
        }
        return a.item->item < b.item->item;
    });
    std::vector<ItemFigures> weakest;
    // At most `count` copies are returned, and fewer when fewer items have any wrong answer.
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) {
        weakest.push_back(*ranked[i].item);
    }
    return weakest;
}

std::vector<double> itemDrawWeights(std::span<const std::string> set,
                                    std::span<const ItemFigures> items)
{
    // If an item appears twice, the later record wins.
    std::map<std::string_view, const ItemFigures*> byItem;
    for (const ItemFigures& item : items) {
        byItem[item.item] = &item;
    }
    std::vector<ItemFigures> members;
    bool attempted = false;
    for (const std::string& member : set) {
        const auto found = byItem.find(member);
        if (found != byItem.end()) {
            members.push_back(*found->second);
            attempted = attempted || found->second->right + found->second->wrong > 0;
        }
    }
    // If no set member was ever answered, no weights are returned, rather than one flat weight per
    // member.
    if (!attempted) {
        return {};
    }
    // The typical time is taken over the set's own members only, so items outside the set don't
    // move it.
    const std::optional<double> typical = typicalAnswerMs(members);
    std::vector<double> weights;
    weights.reserve(set.size());
    for (const std::string& member : set) {
        const auto found = byItem.find(member);
        // One weight per set member, in set order; a member with no record is weighted as weakness
        // 0.
        weights.push_back(
            drawWeight(found == byItem.end() ? 0 : itemWeakness(*found->second, typical)));
    }
    return weights;
}

} // namespace kelvane
