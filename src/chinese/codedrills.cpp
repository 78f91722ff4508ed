#include "chinese/codedrills.h"

#include "chinese/utf8.h"

#include <algorithm>
#include <unordered_map>

namespace kelvane {

namespace {

// `text` decoded into `into`, reusing its room; false where it is not UTF-8.
bool decodeInto(std::string_view text, std::u32string& into)
{
    into.clear();
    const auto decoded = decodeUtf8(text);
    if (!decoded) {
        return false;
    }
    into = *decoded;
    return true;
}

ShortCodeCharacter shortCodeCharacter(const WubiCharacter& character)
{
    return {.character = character.character,
            .shortCode = character.codes.front(),
            .codes = character.codes};
}

// The full code of `character` whose first letters are `taken`, the
// heaviest where several are; empty where none is.
std::string_view fullCodeTaking(const WubiCharacter& character, std::string_view taken)
{
    const std::size_t longest = character.codes.back().size();
    for (const std::string& code : character.codes) {
        if (code.size() == longest && code.starts_with(taken)) {
            return code;
        }
    }
    return {};
}

// A phrase entry that follows the rule, on its way to the drill: only what
// orders it, the phrase itself made for those kept.
struct Candidate {
    std::size_t line = 0;
    double weight = 0;
    std::optional<std::size_t> rank;
};

} // namespace

CodeDrills makeCodeDrills(const WubiTable& characters, std::span<const TableLine> phraseLines,
                          const PhraseRank& rank)
{
    CodeDrills drills;
    std::unordered_map<char32_t, const WubiCharacter*> byCharacter;
    for (const WubiCharacter& character : characters.byFrequency) {
        byCharacter.emplace(character.character, &character);
        if (character.codes.empty()) {
            continue;
        }
        const std::size_t shortest = character.codes.front().size();
        if (shortest == 1) {
            drills.firstLevel.push_back(shortCodeCharacter(character));
        } else if (shortest == 2) {
            drills.secondLevel.push_back(shortCodeCharacter(character));
        }
    }
    const auto zoneOrder = [&](const ShortCodeCharacter& character) {
        const char capital = static_cast<char>(character.shortCode[0] - 'a' + 'A');
        return kZoneKeys.find(capital);
    };
    std::stable_sort(drills.firstLevel.begin(), drills.firstLevel.end(),
                     [&](const auto& a, const auto& b) { return zoneOrder(a) < zoneOrder(b); });
    for (std::size_t zone = 0; zone < drills.firstLevelZoneEnds.size(); ++zone) {
        const std::size_t keysBefore = (zone + 1) * static_cast<std::size_t>(kKeysPerZone);
        drills.firstLevelZoneEnds[zone] = static_cast<std::size_t>(
            std::count_if(drills.firstLevel.begin(), drills.firstLevel.end(),
                          [&](const auto& c) { return zoneOrder(c) < keysBefore; }));
    }

    // The entries whose code follows the rule, by length.
    std::array<std::vector<Candidate>, kPhraseGroups> groups;
    std::vector<const WubiCharacter*> members;
    std::u32string decoded;
    for (std::size_t line = 0; line < phraseLines.size(); ++line) {
        const TableLine& entry = phraseLines[line];
        if (!decodeInto(entry.text, decoded)) {
            continue;
        }
        const auto rule = phraseRule(decoded.size());
        if (!rule) {
            continue;
        }
        members.clear();
        for (const char32_t c : decoded) {
            const auto found = byCharacter.find(c);
            if (found == byCharacter.end() || found->second->codes.empty()) {
                break;
            }
            members.push_back(found->second);
        }
        if (members.size() != decoded.size()) {
            continue; // a character the drills do not show
        }
        std::size_t at = 0;
        bool follows = true;
        for (const PhrasePart& part : phraseParts(members.size())) {
            const std::string_view taken =
                entry.code.substr(std::min(at, entry.code.size()), part.letters);
            at += part.letters;
            if (taken.size() != part.letters ||
                fullCodeTaking(*members[part.character], taken).empty()) {
                follows = false;
                break;
            }
        }
        if (!follows || at != entry.code.size()) {
            continue; // a code of the table's own making, not the rule's
        }
        Candidate candidate;
        candidate.line = line;
        candidate.weight = entry.weight;
        if (rank) {
            candidate.rank = rank(entry.text);
        }
        groups[static_cast<std::size_t>(*rule)].push_back(candidate);
    }

    for (std::size_t g = 0; g < kPhraseGroups; ++g) {
        auto& group = groups[g];
        std::size_t topReach = 0;
        for (const PhraseLevel& level : kPhraseLevels) {
            if (static_cast<std::size_t>(level.rule) == g) {
                topReach = std::max(topReach, level.reach);
            }
        }
        // Known to ordinary writing first, by its rank; then by the table's
        // weight; ties in the table's order. Only the best are put in order:
        // a few more than the reach, for the texts listed twice.
        const auto before = [](const Candidate& a, const Candidate& b) {
            if (a.rank.has_value() != b.rank.has_value()) {
                return a.rank.has_value();
            }
            if (a.rank && *a.rank != *b.rank) {
                return *a.rank < *b.rank;
            }
            if (a.weight != b.weight) {
                return a.weight > b.weight;
            }
            return a.line < b.line;
        };
        const std::size_t ordered = std::min(group.size(), topReach + topReach / 8);
        std::partial_sort(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(ordered),
                          group.end(), before);
        // Each phrase once, at its best place, with the codes of it that
        // follow the rule, the best first (a second code further down than
        // the reach is left out).
        std::unordered_map<std::string_view, std::size_t> placed; // the texts kept
        placed.reserve(topReach);
        std::vector<DrillPhrase>& kept = drills.phrases[g];
        kept.reserve(std::min(topReach, group.size()));
        for (std::size_t i = 0; i < group.size() && kept.size() < topReach; ++i) {
            if (i == ordered) {
                // More texts listed twice than room was left for: the rest
                // in order too.
                std::sort(group.begin() + static_cast<std::ptrdiff_t>(i), group.end(), before);
            }
            const TableLine& entry = phraseLines[group[i].line];
            const auto known = placed.find(entry.text);
            if (known != placed.end()) {
                kept[known->second].codes.emplace_back(entry.code);
                continue;
            }
            placed.emplace(entry.text, kept.size());
            DrillPhrase phrase;
            phrase.text = std::string(entry.text);
            phrase.codes.emplace_back(entry.code);
            decodeInto(entry.text, decoded);
            phrase.fullCodes.resize(decoded.size());
            for (const char32_t c : decoded) {
                phrase.characters.push_back(encodeUtf8(c));
            }
            std::size_t at = 0;
            for (const PhrasePart& part : phraseParts(decoded.size())) {
                const std::string_view taken = entry.code.substr(at, part.letters);
                at += part.letters;
                phrase.fullCodes[part.character] =
                    std::string(fullCodeTaking(*byCharacter.at(decoded[part.character]), taken));
            }
            kept.push_back(std::move(phrase));
        }
    }
    return drills;
}

std::span<const ShortCodeCharacter> shortCodeLevel(const CodeDrills& drills, int level,
                                                   int levelCount)
{
    level = std::clamp(level, 1, std::max(levelCount, 1));
    if (static_cast<std::size_t>(level) <= kFirstLevelShortLevels) {
        return std::span<const ShortCodeCharacter>(drills.firstLevel)
            .first(drills.firstLevelZoneEnds[static_cast<std::size_t>(level - 1)]);
    }
    const std::span<const ShortCodeCharacter> all(drills.secondLevel);
    if (level >= levelCount) {
        return all;
    }
    const std::size_t wanted =
        (static_cast<std::size_t>(level) - kFirstLevelShortLevels) * kSecondLevelStep;
    return all.first(std::min(wanted, all.size()));
}

std::span<const DrillPhrase> phraseLevel(const CodeDrills& drills, int level)
{
    const auto index =
        static_cast<std::size_t>(std::clamp(level, 1, static_cast<int>(kPhraseLevels.size())) - 1);
    const PhraseLevel& chosen = kPhraseLevels[index];
    const std::span<const DrillPhrase> all(drills.phrases[static_cast<std::size_t>(chosen.rule)]);
    return all.first(std::min(chosen.reach, all.size()));
}

} // namespace kelvane
