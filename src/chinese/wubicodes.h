#pragma once
// What a Wubi code is and how it is made, as a learner is taught it: the
// kinds of a character's codes (一级简码 … 全码), the rule a phrase's code
// follows, and the notes the code drills show after a miss.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A character's code by its length, as the table gives it.
enum class CodeKind {
    FirstLevelShort,  // 一级简码: one letter, the 25 most common characters
    SecondLevelShort, // 二级简码: two letters
    ThirdLevelShort,  // 三级简码: three letters, a full code of four going on
    Full,             // 全码: the character's longest code
};

std::string_view codeKindName(CodeKind kind);

struct MarkedCode {
    std::string code;
    CodeKind kind = CodeKind::Full;
};

// Every code of a character (`codes` as the table gives them, shortest
// first), each marked: the longest are its full codes, the shorter ones its
// short codes by their length.
std::vector<MarkedCode> markedCodes(std::span<const std::string> codes);

// A phrase's code by its number of characters.
enum class PhraseRule {
    TwoCharacters,   // the first two letters of each character's code
    ThreeCharacters, // the first letter of the first two, the first two of the last
    FourOrMore,      // the first letter of the first three and of the last
};

// Two, three, or four and more: nullopt for a single character.
std::optional<PhraseRule> phraseRule(std::size_t characters);
// The rule in the words a learner reads it in.
std::string_view phraseRuleText(PhraseRule rule);

// One character a phrase's code draws on, and how many letters of its code.
struct PhrasePart {
    std::size_t character = 0; // its place in the phrase, from 0
    std::size_t letters = 0;
};
// The characters a phrase of `characters` draws on, in order; empty for a
// single character.
std::vector<PhrasePart> phraseParts(std::size_t characters);

// The phrase's code by the rule, from the full code of each of its
// characters; nullopt where a code is too short for the letters taken (or
// the phrase has fewer than two characters).
std::optional<std::string> phraseCode(std::span<const std::string> fullCodes);

// The note after a miss in the character and short-code drills: every code,
// shortest first, with its kind, one a line; then each key of the full code
// once, as its capital, the radical it is named after (键名, the first of
// its 86 radicals) and the clause of its rhyme that names it:
//   h 一级简码
//   hhg 三级简码
//   hhgg 全码
//   H 目 目具上止卜虎皮
//   G 王 王旁青头兼五一
std::string codeNote(std::span<const std::string> codes);

// The note after a miss in the phrase drill: the code, its rule, then each
// character drawn on with its full code and the letters taken:
//   khlg
//   二字词：每字取前两码
//   中 khk → kh
//   国 lgyi → lg
// `characters` and `fullCodes` one per character of the phrase (UTF-8).
std::string phraseNote(std::string_view code, std::span<const std::string> characters,
                       std::span<const std::string> fullCodes);

} // namespace kelvane
