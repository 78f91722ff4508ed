#pragma once
// The data of the two code drills, taken from the Wubi table's own entries:
// 五笔简码练习 (the characters typed by a short code of one or two letters,
// then Space) and 五笔词组练习 (the table's phrases, whose codes follow the
// phrase rule), and which of them a level asks for.

#include "chinese/radicals.h"
#include "chinese/wubicodes.h"
#include "chinese/wubitable.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A character of the short-code drill.
struct ShortCodeCharacter {
    char32_t character = 0;
    std::string shortCode;          // its shortest code: one or two letters
    std::vector<std::string> codes; // every code of it, shortest first
};

// A phrase of the phrase drill.
struct DrillPhrase {
    std::string text;                    // UTF-8
    std::vector<std::string> characters; // its characters, each UTF-8
    // Its codes that follow the phrase rule, the heaviest first (most
    // phrases have one).
    std::vector<std::string> codes;
    // The full code of each character, the one its letters were taken from
    // in the first code; one per character, empty for a character the code
    // takes no letter of.
    std::vector<std::string> fullCodes;
};

// How common a phrase is in ordinary writing: its rank, 0 the most common;
// nullopt where unknown.
using PhraseRank = std::function<std::optional<std::size_t>(std::string_view phrase)>;

inline constexpr std::size_t kPhraseGroups = 3; // two, three, four or more characters

// 五笔简码练习's levels: 1 to 5 the 一级简码 of the first one to five zones
// (kZoneKeys, five keys a zone), then the 二级简码 by frequency,
// kSecondLevelStep more a level, the top level all of them.
inline constexpr std::size_t kFirstLevelShortLevels = 5;
inline constexpr std::size_t kSecondLevelStep = 40;

struct CodeDrills {
    // The 25 characters of one letter (一级简码), their keys in the zones'
    // order (kZoneKeys).
    std::vector<ShortCodeCharacter> firstLevel;
    // How many of them the first one, two … five zones hold.
    std::array<std::size_t, kFirstLevelShortLevels> firstLevelZoneEnds{};
    // The characters whose shortest code has two letters (二级简码), most
    // frequent first.
    std::vector<ShortCodeCharacter> secondLevel;
    // By PhraseRule, most frequent first, at most the top level's reach.
    std::array<std::vector<DrillPhrase>, kPhraseGroups> phrases;
};

// The drills' data from the table's characters (`characters`: every
// character the drills may show, most frequent first, as readWubiTable
// gives them) and its phrase entries (`phraseLines`). Phrases are kept
// whose every character is in `characters` and whose code follows the
// rule from the characters' full codes; they are ordered by `rank` where
// it knows them, the rest after them by the table's weight.
CodeDrills makeCodeDrills(const WubiTable& characters, std::span<const TableLine> phraseLines,
                          const PhraseRank& rank = {});

std::span<const ShortCodeCharacter> shortCodeLevel(const CodeDrills& drills, int level,
                                                   int levelCount);

// 五笔词组练习's levels: the phrase length, and how far down its frequency
// list the level reaches.
struct PhraseLevel {
    PhraseRule rule;
    std::size_t reach;
};
inline constexpr std::array kPhraseLevels{
    PhraseLevel{PhraseRule::TwoCharacters, 100},    PhraseLevel{PhraseRule::TwoCharacters, 200},
    PhraseLevel{PhraseRule::TwoCharacters, 400},    PhraseLevel{PhraseRule::TwoCharacters, 700},
    PhraseLevel{PhraseRule::TwoCharacters, 1000},   PhraseLevel{PhraseRule::TwoCharacters, 1500},
    PhraseLevel{PhraseRule::TwoCharacters, 2000},   PhraseLevel{PhraseRule::TwoCharacters, 3000},
    PhraseLevel{PhraseRule::ThreeCharacters, 100},  PhraseLevel{PhraseRule::ThreeCharacters, 200},
    PhraseLevel{PhraseRule::ThreeCharacters, 400},  PhraseLevel{PhraseRule::ThreeCharacters, 700},
    PhraseLevel{PhraseRule::ThreeCharacters, 1000}, PhraseLevel{PhraseRule::ThreeCharacters, 1500},
    PhraseLevel{PhraseRule::FourOrMore, 100},       PhraseLevel{PhraseRule::FourOrMore, 200},
    PhraseLevel{PhraseRule::FourOrMore, 400},       PhraseLevel{PhraseRule::FourOrMore, 700},
    PhraseLevel{PhraseRule::FourOrMore, 1000},      PhraseLevel{PhraseRule::FourOrMore, 1500},
};
// The phrases of a level (1 to kPhraseLevels.size(), clamped), fewer where
// the table holds fewer.
std::span<const DrillPhrase> phraseLevel(const CodeDrills& drills, int level);

} // namespace kelvane
