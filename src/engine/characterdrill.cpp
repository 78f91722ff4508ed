#include "engine/characterdrill.h"

#include "chinese/messages.h"
#include "chinese/utf8.h"
#include "chinese/wubicodes.h"
#include "window/windowdescription.h"

namespace kelvane {
namespace {

std::span<const WubiCharacter> levelOf(const WubiSource& wubi, int level)
{
    if (!wubi.table) {
        return {};
    }
    return levelCharacters(*wubi.table, level, kLevelItems);
}

// Typed by any of its codes; recorded, and taught, by its full code.
const CodeDrillRow kCharacters{
    .kind = DrillKind::Characters,
    .name = kCharacterDrill,
    .count = [](const WubiSource& wubi, int level) { return levelOf(wubi, level).size(); },
    .item =
        [](const WubiSource& wubi, int level, std::size_t index) {
            const WubiCharacter& character = levelOf(wubi, level)[index];
            return CodeItem{.text = encodeUtf8(character.character),
                            .codes = character.codes,
                            .expected = character.fullCode()};
        },
    // Every code, shortest first, marked; each key of the full code with its
    // name and the clause that names it.
    .missNote = [](const WubiSource& wubi, int level,
                   std::size_t index) { return codeNote(levelOf(wubi, level)[index].codes); },
};

} // namespace

CharacterDrill::CharacterDrill(const DrillContext& context) : CodeDrill(context, kCharacters) {}

} // namespace kelvane
