#pragma once
// The Wubi 86 code table the distribution installs (rime-data-wubi,
// wubi86.dict.yaml): a YAML header up to a line "...", then one entry a
// line, "text<TAB>code<TAB>weight", in the columns the header names. The
// character drill keeps the single characters and every code each has (full
// and short), most common first: by their rank in ordinary text where a
// ranking is given (chinese/frequency), else by the weight column (a
// character's highest weight over its lines).

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// Where the columns are, counted from 0; the table's own order by default.
struct TableColumns {
    int text = 0;
    int code = 1;
    int weight = 2;
};

// One entry of the table's body.
struct TableLine {
    std::string_view text;
    std::string_view code; // 1 to 4 lowercase letters
    double weight = 0;     // not negative
};

// One line of the body; nullopt when it does not parse: a column missing,
// an empty text, a code that is not 1 to 4 letters a-z, a weight that is
// not a plain decimal number. Blank lines and comments ('#' first) are not
// entries: the caller passes them by.
std::optional<TableLine> parseTableLine(std::string_view line, TableColumns columns = {});

struct WubiCharacter {
    char32_t character = 0;
    // Every code the table gives it, shortest first; of one length, the
    // heaviest first.
    std::vector<std::string> codes;
    double weight = 0; // the highest over its lines

    // The longest code, the heaviest of that length: the one shown after a
    // miss.
    const std::string& fullCode() const;
};

// Why the table cannot serve the drill.
enum class TableFault {
    None,
    NoHeaderEnd,      // no line "..." ends the header: not a table, or cut in the header
    UnknownColumns,   // the header's columns name no text, code or weight
    NoCharacters,     // not one single character with a code
    MostLinesDamaged, // more lines fail to parse than parse
    MissingKeys,      // a key a..y starts no character's code: cut short
    // Cut short: the last line has no line end, or, in a body in the
    // packaged table's order (by code length, then code), the last entry is
    // not a full code of the last letter any code starts with.
    Cut,
};

struct WubiTable {
    TableFault fault = TableFault::None;
    // The characters kept, most frequent first (at most the number asked).
    std::vector<WubiCharacter> byFrequency;
    int entries = 0;                     // entry lines that parsed (characters and phrases)
    int skippedLines = 0;                // lines that did not parse
    std::vector<int> skippedLineNumbers; // the first kNotedSkippedLines, counted from 1
    std::size_t tableCharacters = 0;     // distinct single characters in the table
    // Ordered by the ranking of ordinary text (else by the table's weights).
    bool byTextFrequency = false;
};

inline constexpr std::size_t kNotedSkippedLines = 20;

// Which characters the drill may ask for; every one when empty.
using KeepCharacter = std::function<bool(char32_t)>;
// A character's rank in ordinary text, counted from 1; 0 for none.
using CharacterRank = std::function<int(char32_t)>;

// Reads the whole table. `keepMost` bounds what is kept: the drill's top
// level needs no more. `keep` is asked in frequency order only until that
// many are kept. Codes with a 'z' (the table's key for looking up symbols,
// never a character's code) and entries of more than one character are
// passed by, not counted as damaged; with `phrases` the entries of more
// than one character (without a 'z') are added to it, in the table's order,
// their texts and codes pointing into `text`. With `rank`, the characters it
// ranks come first in its order, then the others by weight.
WubiTable readWubiTable(std::string_view text, const KeepCharacter& keep = {},
                        std::size_t keepMost = static_cast<std::size_t>(-1),
                        const CharacterRank& rank = {}, std::vector<TableLine>* phrases = nullptr);

// How many of the most frequent characters a level asks for: 100 at level
// 1, growing evenly to kTopLevelCharacters at the top level (`levelCount`).
inline constexpr int kFirstLevelCharacters = 100;
inline constexpr int kTopLevelCharacters = 3500;
int charactersAtLevel(int level, int levelCount);

// The characters of a level, fewer where the table holds fewer.
std::span<const WubiCharacter> levelCharacters(const WubiTable& table, int level, int levelCount);

} // namespace kelvane
