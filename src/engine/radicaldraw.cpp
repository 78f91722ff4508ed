#include "engine/radicaldraw.h"

#include "chinese/editions.h"
#include "engine/targetdraw.h"

#include <algorithm>

namespace kelvane {

void RadicalDraw::reset()
{
    m_comingBack.clear();
}

int RadicalDraw::next(Edition edition, int level, double u, std::span<const double> weights)
{
    // Those of the other edition were missed before the edition changed.
    std::erase_if(m_comingBack, [edition](const ComingBack& c) { return c.edition != edition; });
    const auto due = std::find_if(m_comingBack.begin(), m_comingBack.end(),
                                  [](const ComingBack& c) { return c.drawsLeft <= 0; });
    if (due != m_comingBack.end()) {
        const int index = due->index;
        m_comingBack.erase(due);
        return index;
    }
    // Only new radicals count down the missed ones: a learner who misses
    // every radical still meets new ones between those coming back.
    for (ComingBack& c : m_comingBack) {
        --c.drawsLeft;
    }
    const std::vector<int> drilled = drilledRadicals(edition, level);
    const std::size_t at = pickIndex(drilled.size(), weights, std::clamp(u, 0.0, 1.0));
    return drilled[std::min(at, drilled.size() - 1)];
}

void RadicalDraw::missed(Edition edition, int index)
{
    for (ComingBack& c : m_comingBack) {
        if (c.edition == edition && c.index == index) {
            c.drawsLeft = kComeBackAfter;
            return;
        }
    }
    m_comingBack.push_back({edition, index, kComeBackAfter});
}

} // namespace kelvane
