/*
 * Computes the per-key rules declared in figures.h from summed KeyFigures rows: miss rate, mean
 * and typical reaction time, a weakness score, and from these the ranked weakest keys and the draw
 * weights. Both weakestKeys and drawWeights first fold the rows through byWeakKey, so a capital
 * and its small letter count as one key. They then score each folded row against a typical
 * reaction time taken over the rows being compared.
 */
#include "history/figures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kelvane {

double missRate(const KeyFigures& key)
{
    // Only hits and misses count as attempts; shown is not used, so a target shown but never
    // answered has a miss rate of 0.
    const long long attempts = key.hits + key.misses;
    return attempts <= 0 ? 0 : static_cast<double>(key.misses) / static_cast<double>(attempts);
}

std::optional<double> meanReactionMs(const KeyFigures& key)
{
    if (key.reactionCount <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(key.reactionMsSum) / static_cast<double>(key.reactionCount);
}

std::optional<double> typicalReactionMs(std::span<const KeyFigures> figures)
{
    long long sum = 0;
    long long count = 0;
    for (const KeyFigures& key : figures) {
        if (key.reactionCount > 0) {
            sum += key.reactionMsSum;
            count += key.reactionCount;
        }
    }
    if (count <= 0) {
        return std::nullopt;
    }
    return static_cast<double>(sum) / static_cast<double>(count);
}

double weakness(const KeyFigures& key, std::optional<double> typicalMs)
{
    double result = 0;
    const long long attempts = key.hits + key.misses;
    if (attempts > 0 && key.misses > 0) {
        // The 2 added to the attempts damps small samples: 1 miss in 1 attempt scores 1/3, while
        // 10 misses in 20 score 10/22, about 0.45.
        result += static_cast<double>(key.misses) / static_cast<double>(attempts + 2);
    }
    const std::optional<double> mean = meanReactionMs(key);
    if (mean && typicalMs && *typicalMs > 0) {
        // Example: a mean of 450 ms against a typical 300 ms adds 0.5 * 0.5 = 0.25. A key at or
        // below the typical time adds nothing, and one twice as slow or slower adds the full 0.5.
        result += 0.5 * std::clamp(*mean / *typicalMs - 1, 0.0, 1.0);
    }
    return result;
}

double drawWeight(double weakness)
{
    return 1 + kWeaknessWeight * weakness;
}

TargetCode weakKeyTarget(TargetCode code)
{
    const int n = number(code);
    // Only the ASCII capitals A to Z are mapped, by adding the fixed offset between the two cases;
    // every other code stands for itself.
    return n >= 'A' && n <= 'Z' ? TargetCode{n + ('a' - 'A')} : code;
}

std::vector<KeyFigures> byWeakKey(std::span<const KeyFigures> figures)
{
    std::map<TargetCode, KeyFigures> sums;
    for (const KeyFigures& key : figures) {
        const TargetCode unit = weakKeyTarget(key.target);
        // operator[] default-constructs the row the first time a key is met, so its target is set
        // here; += then leaves it unchanged.
        KeyFigures& sum = sums[unit];
        sum.target = unit;
        sum += key;
    }
    std::vector<KeyFigures> merged;
    merged.reserve(sums.size());
    // std::map iterates in ascending key order, which gives the ascending code order byWeakKey
    // promises.
    for (const auto& [unit, sum] : sums) {
        merged.push_back(sum);
    }
    return merged;
}

std::vector<TargetCode> weakestKeys(std::span<const KeyFigures> figures, std::size_t count)
{
    // The typical time is summed over the unfolded rows, which gives the same totals as the folded
    // ones.
    const std::optional<double> typical = typicalReactionMs(figures);
    struct Ranked {
        TargetCode target;
        double weakness;
        double missRate;
    };
    std::vector<Ranked> ranked;
    for (const KeyFigures& key : byWeakKey(figures)) {
        if (key.misses > 0) { // a key never missed is not weak, however slow
            ranked.push_back({key.target, weakness(key, typical), missRate(key)});
        }
    }
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.weakness != b.weakness) {
            return a.weakness > b.weakness;
        }
        if (a.missRate != b.missRate) {
            return a.missRate > b.missRate;
        }
        return a.target < b.target;
    });
    std::vector<TargetCode> codes;
    for (std::size_t i = 0; i < ranked.size() && i < count; ++i) {
        codes.push_back(ranked[i].target);
    }
    return codes;
}

std::vector<double> drawWeights(std::span<const TargetCode> set,
                                std::span<const KeyFigures> figures)
{
    // The set's keys: a key is in it when one of its targets is.
    std::map<TargetCode, KeyFigures> byTarget;
    for (const KeyFigures& key : byWeakKey(figures)) {
        // Both sides are compared after folding, so a set holding only A still takes in the
        // figures of a.
        const bool inSet = std::any_of(set.begin(), set.end(), [&](TargetCode member) {
            return weakKeyTarget(member) == key.target;
        });
        if (inSet) {
            byTarget[key.target] = key;
        }
    }
    std::vector<KeyFigures> members;
    bool attempted = false;
    for (const auto& [target, key] : byTarget) {
        members.push_back(key);
        attempted = attempted || key.hits + key.misses > 0;
    }
    if (!attempted) {
        return {};
    }
    // The typical time is taken over the set's keys only, so a key's slowness is judged against
    // the keys it is drawn with.
    const std::optional<double> typical = typicalReactionMs(members);
    std::vector<double> weights;
    weights.reserve(set.size());
    for (const TargetCode code : set) {
        const auto found = byTarget.find(weakKeyTarget(code));
        // A member with no figures gets weight 1, the same as a key never missed and never slow.
        weights.push_back(
            drawWeight(found == byTarget.end() ? 0 : weakness(found->second, typical)));
    }
    return weights;
}

} // namespace kelvane
