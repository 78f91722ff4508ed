/*
 * Makes the drill class that matches a display style's drill kind, handing it the shared context.
 */
#include "engine/characterdrill.h"
#include "engine/codedrill.h"
#include "engine/keydrill.h"
#include "engine/radicaldrill.h"
#include "engine/textdrill.h"

namespace kelvane {

std::unique_ptr<Drill> makeDrill(DrillKind kind, const DrillContext& context)
{
    switch (kind) {
    case DrillKind::Keys:
        return std::make_unique<KeyDrill>(context);
    case DrillKind::Radicals:
        return std::make_unique<RadicalDrill>(context);
    case DrillKind::Characters:
        return std::make_unique<CharacterDrill>(context);
    case DrillKind::Text:
        return std::make_unique<TextDrill>(context);
    case DrillKind::ShortCodes:
        return std::make_unique<ShortCodeDrill>(context);
    case DrillKind::Phrases:
        return std::make_unique<PhraseDrill>(context);
    }
    // Reached only by a kind value outside the listed cases; it falls back to the key drill, so
    // the result is never null.
    return std::make_unique<KeyDrill>(context);
}

} // namespace kelvane
