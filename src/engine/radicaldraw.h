#pragma once
// The radical drill's draw over the radicals a level asks for (chinese/radicals).

#include "chinese/radicals.h"

#include <span>
#include <vector>

namespace kelvane {

// The radical drill's choice of the next radical: drawn uniformly from the
// level's radicals, except that a missed radical comes back once two new
// radicals have been drawn after it: the third after it, unless others
// missed before it come back first.
class RadicalDraw {
public:
    static constexpr int kComeBackAfter = 2; // new radicals drawn in between

    // Forgets the missed radicals: a new run.
    void reset();
    // The index of the next radical for `edition` at `level`, `u` a draw in
    // [0, 1).
    // With `weights` (one a drilled radical, in drilledRadicals' order), a
    // new radical is drawn by them instead (the weak-key practice).
    int next(Edition edition, int level, double u, std::span<const double> weights = {});
    // The radical `index` of `edition` was missed.
    void missed(Edition edition, int index);

private:
    struct ComingBack {
        Edition edition;
        int index;
        int drawsLeft;
    };
    std::vector<ComingBack> m_comingBack;
};

} // namespace kelvane
