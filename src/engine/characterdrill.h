#pragma once
// 五笔单字练习: a character of the level drawn from the Wubi table, typed by
// any of its codes; a miss shows every code with its keys' rhymes beside it
// and brings the character back soon (docs/chinese-practice.md). It runs as
// the other code drills do (engine/codedrill.h).

#include "engine/codedrill.h"

namespace kelvane {

class CharacterDrill final : public CodeDrill {
public:
    static constexpr DrillKind kKind = DrillKind::Characters;
    explicit CharacterDrill(const DrillContext& context);
};

} // namespace kelvane
