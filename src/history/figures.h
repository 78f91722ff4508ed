#pragma once
// Per-key figures summed over a range of recorded runs, and the rules read
// from them: miss rate, mean reaction time, how weak a key is, the weakest
// keys, and the weights the weak-key practice draws its targets with
// (engine/targetdraw.h draws with them).

#include "platform/codes.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace kelvane {

struct KeyFigures {
    TargetCode target{};
    long long shown = 0;
    long long hits = 0;
    long long misses = 0; // wrong keys and falls out while it was the target
    long long reactionMsSum = 0;
    long long reactionCount = 0;

    // Adds the counts of another row (of the same target, or of a target
    // typed on the same key); the target stays this row's.
    KeyFigures& operator+=(const KeyFigures& other)
    {
        shown += other.shown;
        hits += other.hits;
        misses += other.misses;
        reactionMsSum += other.reactionMsSum;
        reactionCount += other.reactionCount;
        return *this;
    }
};

// misses / (hits + misses); 0 when the key was never attempted.
double missRate(const KeyFigures& key);

// reactionMsSum / reactionCount; none when the key was never hit.
std::optional<double> meanReactionMs(const KeyFigures& key);

// The mean reaction time over every key of `figures` together (all their
// sums over all their counts); none when no key was hit.
std::optional<double> typicalReactionMs(std::span<const KeyFigures> figures);

// How weak a key is, from 0 (nothing against it) up to 1.5:
//   misses / (hits + misses + 2)          the miss rate, a few attempts
//                                         counting for less than many
// + 0.5 * min(1, max(0, mean / typical - 1))
//                                         slower than the typical key, up to
//                                         twice as slow
// `typicalMs` is the typical reaction time of the keys compared (none: the
// reaction part is left out).
double weakness(const KeyFigures& key, std::optional<double> typicalMs);

// The weight of a key in the weak-key draw: 1 + 4 * weakness, so from 1 to 7.
// A key missed half the time is drawn about three times as often as one
// never missed, and every key of the set keeps at least a seventh of the
// weakest key's chance.
inline constexpr double kWeaknessWeight = 4;
double drawWeight(double weakness);

// Weakness belongs to the key the learner presses, not to the letter's case:
// a capital letter counts with its small letter, whichever style drew it.
// The target that stands for a target's key: the small letter for a capital,
// the target itself otherwise.
TargetCode weakKeyTarget(TargetCode code);

// The figures summed per weakKeyTarget, in ascending code order.
std::vector<KeyFigures> byWeakKey(std::span<const KeyFigures> figures);

// The `count` weakest keys among those missed at least once, weakest first,
// each as its weakKeyTarget (a and A are one key); ties go to the higher miss
// rate, then to the lower code. The typical reaction time is taken over all of
// `figures`.
std::vector<TargetCode> weakestKeys(std::span<const KeyFigures> figures, std::size_t count);

// The weight of each member of `set` (same order): the weight of its key
// (a and A share one), the typical reaction time taken over the keys of the
// set. Empty when no key of the set has been attempted or hit: the draw is
// then the plain uniform one.
std::vector<double> drawWeights(std::span<const TargetCode> set,
                                std::span<const KeyFigures> figures);

} // namespace kelvane
