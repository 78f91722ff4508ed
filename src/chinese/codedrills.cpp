#include "chinese/codedrills.h"

#include "chinese/utf8.h"

#include <algorithm>
#include <unordered_map>

namespace kelvane {

namespace {

ShortCodeCharacter shortCodeCharacter(const WubiCharacter& character)
{
    return {.character = character.character,
            .shortCode = character.codes.front(),
            .codes = character.codes};
}

// A character's full codes: its longest, the heaviest first.
std::vector<std::string_view> fullCodesOf(const WubiCharacter& character)
{
    std::vector<std::string_view> full;
    const std::size_t longest = character.codes.back().size();
    for (const std::string& code : character.codes) {
        if (code.size() == longest) {
            full.emplace_back(code);
        }
    }
    return full;
}

// A phrase entry on its way to the drill: its place in the table and its
// weight order it.
struct Candidate {
    DrillPhrase phrase;
    double weight = 0;
    std::size_t line = 0;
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

    // Each phrase text once, with every code of it that follows the rule.
    std::array<std::vector<Candidate>, kPhraseGroups> groups;
    std::unordered_map<std::string_view, std::pair<std::size_t, std::size_t>> seen;
    for (std::size_t line = 0; line < phraseLines.size(); ++line) {
        const TableLine& entry = phraseLines[line];
        const auto decoded = decodeUtf8(entry.text);
        const auto rule = decoded ? phraseRule(decoded->size()) : std::nullopt;
        if (!rule) {
            continue;
        }
        std::vector<const WubiCharacter*> members;
        for (const char32_t c : *decoded) {
            const auto found = byCharacter.find(c);
            if (found == byCharacter.end() || found->second->codes.empty()) {
                break;
            }
            members.push_back(found->second);
        }
        if (members.size() != decoded->size()) {
            continue; // a character the drills do not show
        }
        // The full code of each character drawn on whose first letters the
        // code takes, the heaviest where several do.
        std::vector<std::string> fullCodes(members.size());
        std::size_t at = 0;
        bool follows = true;
        for (const PhrasePart& part : phraseParts(members.size())) {
            const std::string_view taken =
                entry.code.substr(std::min(at, entry.code.size()), part.letters);
            at += part.letters;
            std::string_view chosen;
            for (const std::string_view full : fullCodesOf(*members[part.character])) {
                if (full.size() >= part.letters && full.starts_with(taken)) {
                    chosen = full;
                    break;
                }
            }
            if (chosen.empty() || taken.size() != part.letters) {
                follows = false;
                break;
            }
            fullCodes[part.character] = std::string(chosen);
        }
        if (!follows || at != entry.code.size()) {
            continue; // a code of the table's own making, not the rule's
        }
        auto& group = groups[static_cast<std::size_t>(*rule)];
        const auto [where, added] =
            seen.try_emplace(entry.text, static_cast<std::size_t>(*rule), group.size());
        if (!added) {
            Candidate& known = group[where->second.second];
            auto& codes = known.phrase.codes;
            if (std::find(codes.begin(), codes.end(), entry.code) == codes.end()) {
                if (entry.weight > known.weight) {
                    // The heavier code first, its characters' codes shown.
                    codes.insert(codes.begin(), std::string(entry.code));
                    known.phrase.fullCodes = std::move(fullCodes);
                    known.weight = entry.weight;
                } else {
                    codes.emplace_back(entry.code);
                }
            }
            continue;
        }
        Candidate candidate;
        candidate.weight = entry.weight;
        candidate.line = line;
        candidate.phrase.text = std::string(entry.text);
        for (const char32_t c : *decoded) {
            candidate.phrase.characters.push_back(encodeUtf8(c));
        }
        candidate.phrase.codes.emplace_back(entry.code);
        candidate.phrase.fullCodes = std::move(fullCodes);
        if (rank) {
            candidate.rank = rank(entry.text);
        }
        group.push_back(std::move(candidate));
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
        // weight; ties in the table's order.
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
        const std::size_t kept = std::min(topReach, group.size());
        std::partial_sort(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(kept),
                          group.end(), before);
        drills.phrases[g].reserve(kept);
        for (std::size_t i = 0; i < kept; ++i) {
            drills.phrases[g].push_back(std::move(group[i].phrase));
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
