/*
 * Maps a draw u in [0, 1) to an index, weighting by cumulative non-negative weights when there is
 * exactly one weight per member.
 */
#include "engine/targetdraw.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

std::size_t pickIndex(std::size_t size, std::span<const double> weights, double u)
{
    if (size == 0) {
        return 0;
    }
    if (weights.size() != size) {
        const auto pick = static_cast<std::size_t>(std::floor(u * static_cast<double>(size)));
        return std::min(pick, size - 1);
    }
    double sum = 0;
    for (double weight : weights) {
        sum += std::max(weight, 0.0);
    }
    const double point = u * sum;
    double reached = 0;
    for (std::size_t i = 0; i < size; ++i) {
        reached += std::max(weights[i], 0.0);
        // Weights {1, 0, 3} and u 0.5: sum 4, point 2, reached 1, 1, 4, so index 2; a zero weight
        // can never be picked.
        if (point < reached) {
            return i;
        }
    }
    return size - 1;
}

} // namespace kelvane
