/*
 * Turns the codes a Wubi table gives into what a learner is shown. It marks each of a character's
 * codes by its length relative to the longest one, and derives a phrase's code from its
 * characters' full codes. It also builds the multi-line notes shown after a miss. `phraseRule`
 * feeds `phraseParts`, which both `phraseCode` and `phraseNote` follow, so the letters a note
 * shows match the code the rule makes. `codeNote` names each key by the first matching record of
 * the 86 radicals.
 */
#include "chinese/wubicodes.h"

#include "chinese/editions.h"
#include "chinese/radicals.h"

#include <algorithm>

namespace kelvane {

std::string_view codeKindName(CodeKind kind)
{
    switch (kind) {
    case CodeKind::FirstLevelShort:
        return "一级简码";
    case CodeKind::SecondLevelShort:
        return "二级简码";
    case CodeKind::ThirdLevelShort:
        return "三级简码";
    case CodeKind::Full:
        return "全码";
    }
    return {};
}

std::vector<MarkedCode> markedCodes(std::span<const std::string> codes)
{
    // The kind is judged against the character's own longest code, not against four letters. For
    // {h, hhg, hhgg}: h is 一级, hhg 三级 and hhgg 全码. Every code of the longest length is marked 全码.
    std::size_t longest = 0;
    for (const std::string& code : codes) {
        longest = std::max(longest, code.size());
    }
    std::vector<MarkedCode> marked;
    marked.reserve(codes.size());
    for (const std::string& code : codes) {
        CodeKind kind = CodeKind::Full;
        if (code.size() < longest) {
            kind = code.size() == 1   ? CodeKind::FirstLevelShort
                   : code.size() == 2 ? CodeKind::SecondLevelShort
                                      : CodeKind::ThirdLevelShort;
        }
        marked.push_back({code, kind});
    }
    return marked;
}

std::optional<PhraseRule> phraseRule(std::size_t characters)
{
    if (characters < 2) {
        return std::nullopt;
    }
    // Any count of four or more shares one rule; 0 and 1 were refused above.
    return characters == 2   ? PhraseRule::TwoCharacters
           : characters == 3 ? PhraseRule::ThreeCharacters
                             : PhraseRule::FourOrMore;
}

std::string_view phraseRuleText(PhraseRule rule)
{
    switch (rule) {
    case PhraseRule::TwoCharacters:
        return "二字词：每字取前两码";
    case PhraseRule::ThreeCharacters:
        return "三字词：前两字各取第一码，末字取前两码";
    case PhraseRule::FourOrMore:
        return "多字词：第一、二、三字和末字各取第一码";
    }
    return {};
}

std::vector<PhrasePart> phraseParts(std::size_t characters)
{
    const auto rule = phraseRule(characters);
    if (!rule) {
        return {};
    }
    switch (*rule) {
    case PhraseRule::TwoCharacters:
        return {{0, 2}, {1, 2}};
    case PhraseRule::ThreeCharacters:
        return {{0, 1}, {1, 1}, {2, 2}};
    case PhraseRule::FourOrMore:
        // The last character's index depends on the length: four characters draw on 0, 1, 2, 3,
        // while five draw on 0, 1, 2, 4.
        return {{0, 1}, {1, 1}, {2, 1}, {characters - 1, 1}};
    }
    return {};
}

std::optional<std::string> phraseCode(std::span<const std::string> fullCodes)
{
    const std::vector<PhrasePart> parts = phraseParts(fullCodes.size());
    if (parts.empty()) {
        return std::nullopt;
    }
    std::string code;
    for (const PhrasePart& part : parts) {
        // `phraseParts` was given `fullCodes.size()`, so every `part.character` indexes inside the
        // span.
        const std::string& full = fullCodes[part.character];
        // A code shorter than the letters taken gives nullopt instead of a shorter phrase code.
        // For example, 中 khk and 国 lgyi give kh + lg = khlg.
        if (full.size() < part.letters) {
            return std::nullopt;
        }
        code += full.substr(0, part.letters);
    }
    return code;
}

std::string codeNote(std::span<const std::string> codes)
{
    std::string note;
    const std::vector<MarkedCode> marked = markedCodes(codes);
    std::string full;
    for (const MarkedCode& code : marked) {
        if (!note.empty()) {
            note += '\n';
        }
        note += code.code + ' ' + std::string(codeKindName(code.kind));
        if (code.kind == CodeKind::Full && full.empty()) {
            full = code.code; // the heaviest of the longest: the one taught
        }
    }
    // Each key once: a letter that comes back is the same key and rhyme.
    std::string seen;
    for (const char letter : full) {
        // Only lowercase letters are named, and each only once: hhgg yields H then G.
        if (letter < 'a' || letter > 'z' || seen.find(letter) != std::string::npos) {
            continue;
        }
        seen += letter;
        const char capital = static_cast<char>(letter - 'a' + 'A');
        note += '\n';
        note += capital;
        // A key's own radical is the first of its records.
        const auto radicals86 = radicals(Edition::E86);
        const auto named =
            std::find_if(radicals86.begin(), radicals86.end(),
                         [&](const Radical& radical) { return radical.key == capital; });
        if (named != radicals86.end()) {
            note += ' ' + std::string(named->glyph) + ' ' + std::string(named->rhyme);
        }
    }
    return note;
}

std::string phraseNote(std::string_view code, std::span<const std::string> characters,
                       std::span<const std::string> fullCodes)
{
    std::string note(code);
    const auto rule = phraseRule(characters.size());
    if (!rule) {
        return note;
    }
    note += '\n' + std::string(phraseRuleText(*rule));
    std::size_t at = 0;
    for (const PhrasePart& part : phraseParts(characters.size())) {
        // Letters are taken from `code` in part order; the min and `substr` give an empty slice
        // where `code` is shorter than the rule expects.
        const std::string taken(code.substr(std::min(at, code.size()), part.letters));
        at += part.letters;
        note += '\n' + characters[part.character] + ' ';
        // `fullCodes` may be shorter than `characters` or hold empty strings; then only the
        // letters taken are shown.
        const bool known = part.character < fullCodes.size() && !fullCodes[part.character].empty();
        if (known) {
            note += fullCodes[part.character] + " → ";
        }
        note += taken;
    }
    return note;
}

} // namespace kelvane
