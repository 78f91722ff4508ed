/*
 * Reads a Wubi code table: a header ending at "...", which may list the column order, then
 * tab-separated lines of text, code and weight. `readWubiTable` parses each body line, counts and
 * records damaged lines, and reports the first fault it meets (no header end, unknown columns, cut
 * file, no characters, mostly damaged, keys missing). If there is none, it groups single-character
 * lines by character and orders them by an outside rank, then by weight. It keeps up to `keepMost`
 * characters that `keep` accepts, and gathers each kept character's distinct codes, shortest and
 * heaviest first. Multi-character lines go to `phrases` when one is given. `charactersAtLevel` and
 * `levelCharacters` give each level a prefix of that order.
 */
#include "chinese/wubitable.h"

#include "chinese/utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <unordered_map>

namespace kelvane {

namespace {

std::string_view trimEnd(std::string_view line)
{
    // Stripping '\r' lets CRLF files match "..." and parse their last field the same as LF files.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    return line;
}

// Checked before `from_chars`, which would also take a sign or an exponent. Only digits with at
// most one dot and digits after it pass: "12" and "0.5" do, while ".5", "5.", "-1", "1e3" and
// "1.2.3" do not.
bool isPlainDecimal(std::string_view text)
{
    const std::size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction =
        dot == std::string_view::npos ? std::string_view("0") : text.substr(dot + 1);
    const auto digits = [](std::string_view part) {
        return !part.empty() &&
               std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(whole) && digits(fraction);
}

// Splits `text` at every '\n'; calls `each(line, number)` with the line
// number counted from 1. Stops early when `each` returns false.
template <typename Each> void forEachLine(std::string_view text, Each each)
{
    int number = 0;
    while (!text.empty()) {
        // A last line without '\n' is still delivered, and a final '\n' adds no empty line because
        // the loop stops once nothing is left.
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!each(line, ++number)) {
            return;
        }
    }
}

struct Header {
    bool ended = false;
    std::size_t bodyOffset = 0; // where the first body line starts
    int bodyFirstLine = 0;      // its line number
    std::optional<TableColumns> columns;
};

// Reads the header up to its "..." line, with the columns it names.
Header readHeader(std::string_view text)
{
    Header header;
    std::vector<std::string> names;
    bool inColumns = false;
    bool listed = false;
    std::size_t offset = 0;
    forEachLine(text, [&](std::string_view raw, int number) {
        // The +1 counts the '\n'; on a last line that has none it overshoots by one, which the min
        // below absorbs.
        offset += raw.size() + 1;
        const std::string_view line = trimEnd(raw);
        if (line == "...") {
            header.ended = true;
            header.bodyOffset = std::min(offset, text.size());
            header.bodyFirstLine = number + 1;
            return false;
        }
        if (line.starts_with("columns:")) {
            inColumns = true;
            listed = true;
            return true;
        }
        if (inColumns) {
            // A column item is an indented line whose first non-space character is '-'; the first
            // line of any other form ends the list.
            const std::size_t dash = line.find_first_not_of(' ');
            if (dash != std::string_view::npos && dash > 0 && line[dash] == '-') {
                std::string_view name = line.substr(dash + 1);
                // The min handles a name of only spaces, where `find_first_not_of` gives npos.
                name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
                names.emplace_back(name);
                return true;
            }
            inColumns = false;
        }
        return true;
    });
    if (!listed) {
        header.columns = TableColumns{}; // the format's own order
        return header;
    }
    const auto where = [&](std::string_view name) {
        const auto found = std::find(names.begin(), names.end(), name);
        return found == names.end() ? -1 : static_cast<int>(found - names.begin());
    };
    const TableColumns columns{
        .text = where("text"), .code = where("code"), .weight = where("weight")};
    // All three names must be listed, in any order and alongside others; otherwise the columns
    // stay unset and the table reports UnknownColumns.
    if (columns.text >= 0 && columns.code >= 0 && columns.weight >= 0) {
        header.columns = columns;
    }
    return header;
}

// A code of up to four letters in one word, for sorting and grouping.
std::uint32_t packCode(std::string_view code)
{
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // The first letter goes in the top byte and missing letters are zero, so codes of equal
        // length compare as their letters do: "ab" packs as 0x61620000.
        packed = (packed << 8) | (i < code.size() ? static_cast<unsigned char>(code[i]) : 0);
    }
    return packed;
}

std::string unpackCode(std::uint32_t packed)
{
    std::string code;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto letter = static_cast<char>((packed >> shift) & 0xFF);
        // Zero bytes are padding from short codes and are dropped.
        if (letter != 0) {
            code += letter;
        }
    }
    return code;
}

// One line of a single character, as read.
struct Entry {
    char32_t character;
    std::uint32_t code;
    double weight;
};

} // namespace

std::optional<TableLine> parseTableLine(std::string_view line, TableColumns columns)
{
    line = trimEnd(line);
    std::array<std::string_view, 8> fields{};
    std::size_t count = 0;
    // At most eight fields are split; anything after an eighth tab is dropped, and a column index
    // of 8 or more finds no field.
    while (count < fields.size()) {
        const std::size_t tab = line.find('\t');
        fields[count++] = line.substr(0, tab);
        if (tab == std::string_view::npos) {
            break;
        }
        line.remove_prefix(tab + 1);
    }
    const auto field = [&](int index) -> std::optional<std::string_view> {
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            return std::nullopt;
        }
        return fields[static_cast<std::size_t>(index)];
    };
    const auto text = field(columns.text);
    const auto code = field(columns.code);
    const auto weight = field(columns.weight);
    // A code must be one to four letters so it fits the four bytes `packCode` uses.
    if (!text || !code || !weight || text->empty() || code->empty() || code->size() > 4) {
        return std::nullopt;
    }
    if (!std::all_of(code->begin(), code->end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
        return std::nullopt;
    }
    if (!isPlainDecimal(*weight)) {
        return std::nullopt;
    }
    TableLine parsed{.text = *text, .code = *code};
    const auto [end, error] =
        std::from_chars(weight->data(), weight->data() + weight->size(), parsed.weight);
    // The whole weight field must be consumed by the conversion.
    if (error != std::errc{} || end != weight->data() + weight->size()) {
        return std::nullopt;
    }
    return parsed;
}

const std::string& WubiCharacter::fullCode() const
{
    // A static empty string keeps the returned reference valid when there are no codes.
    static const std::string none;
    if (codes.empty()) {
        return none;
    }
    // Shortest first, heaviest first within a length: the first of the
    // longest length.
    const std::size_t longest = codes.back().size();
    return *std::find_if(codes.begin(), codes.end(),
                         [&](const std::string& code) { return code.size() == longest; });
}

WubiTable readWubiTable(std::string_view text, const KeepCharacter& keep, std::size_t keepMost,
                        const CharacterRank& rank, std::vector<TableLine>* phrases)
{
    WubiTable table;
    const Header header = readHeader(text);
    if (!header.ended) {
        table.fault = TableFault::NoHeaderEnd;
        return table;
    }
    if (!header.columns) {
        table.fault = TableFault::UnknownColumns;
        return table;
    }

    std::vector<Entry> entries;
    // The packaged table is in order of code length, then code: whether the
    // body keeps it, its last code and the last letter a code starts with.
    bool inOrder = true;
    std::uint64_t lastCode = 0;
    char lastLetter = 'a';
    int number = header.bodyFirstLine;
    forEachLine(text.substr(header.bodyOffset), [&](std::string_view line, int index) {
        // `index` counts from 1 within the body, so this gives the line's number in the whole
        // file.
        const int lineNumber = number + index - 1;
        const std::string_view trimmed = trimEnd(line);
        // Blank and '#' lines count neither as entries nor as skipped.
        if (trimmed.empty() || trimmed.front() == '#') {
            return true;
        }
        const auto parsed = parseTableLine(trimmed, *header.columns);
        char32_t first = 0;
        // The text must also be well-formed UTF-8; its first character is kept for
        // single-character lines.
        const auto characters = parsed ? utf8Length(parsed->text, &first) : std::nullopt;
        if (!characters) {
            ++table.skippedLines;
            if (table.skippedLineNumbers.size() < kNotedSkippedLines) {
                table.skippedLineNumbers.push_back(lineNumber);
            }
            return true;
        }
        ++table.entries;
        // The length sits above the letters, so order is by length, then letters: "a" comes before
        // "aa", even though "aa" packs higher than "b".
        const std::uint64_t code =
            (static_cast<std::uint64_t>(parsed->code.size()) << 32) | packCode(parsed->code);
        inOrder = inOrder && code >= lastCode;
        lastCode = code;
        lastLetter = std::max(lastLetter, parsed->code.front());
        // Codes with 'z' still count as entries and in the order check, but are neither characters
        // nor phrases.
        if (parsed->code.find('z') != std::string_view::npos) {
            return true;
        }
        if (*characters == 1) {
            entries.push_back(
                {.character = first, .code = packCode(parsed->code), .weight = parsed->weight});
        } else if (phrases != nullptr) {
            phrases->push_back(*parsed);
        }
        return true;
    });

    // A cut mid-line leaves a last line without its end; one between lines,
    // a body that stops before the full codes of its last letter.
    const bool endsWithLastFullCode =
        (lastCode >> 32) == 4 && static_cast<char>((lastCode >> 24) & 0xFF) == lastLetter;
    // With no entries, the table falls through to NoCharacters instead. An unordered body is
    // judged only by its final '\n'.
    if (table.entries > 0 && (!text.ends_with('\n') || (inOrder && !endsWithLastFullCode))) {
        table.fault = TableFault::Cut;
        return table;
    }

    // Group by character, in the table's order of first appearance: the
    // stable sort below keeps it for ties in weight.
    struct Grouped {
        char32_t character;
        double weight;
    };
    std::unordered_map<char32_t, std::size_t> index;
    std::vector<Grouped> characters;
    std::array<bool, 26> startsCode{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        // The top byte is the code's first letter; with 'z' codes dropped, this indexes 0 to 24.
        startsCode[((entry.code >> 24) & 0xFF) - 'a'] = true;
        // A repeated character keeps its first position and the highest weight among its lines.
        const auto [where, added] = index.try_emplace(entry.character, characters.size());
        if (added) {
            characters.push_back({entry.character, entry.weight});
        } else {
            Grouped& grouped = characters[where->second];
            grouped.weight = std::max(grouped.weight, entry.weight);
        }
    }
    table.tableCharacters = characters.size();
    if (characters.empty()) {
        table.fault = TableFault::NoCharacters;
        return table;
    }
    // The table is refused when more lines are damaged than read.
    if (table.skippedLines > table.entries) {
        table.fault = TableFault::MostLinesDamaged;
        return table;
    }
    // Every key a to y must start some single-character code; 'z' is left out because its lines
    // were dropped.
    if (!std::all_of(startsCode.begin(), startsCode.begin() + ('y' - 'a' + 1),
                     [](bool starts) { return starts; })) {
        table.fault = TableFault::MissingKeys;
        return table;
    }
    // Ranked characters first, in their order; then the others by weight.
    std::vector<int> ranks(characters.size(), 0);
    if (rank) {
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // A rank of 0 or less counts as unranked; one ranked character is enough to mark the
            // table as ordered by text frequency.
            ranks[i] = rank(characters[i].character);
            table.byTextFrequency = table.byTextFrequency || ranks[i] > 0;
        }
    }
    std::vector<std::size_t> order(characters.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // Ranked characters come first by ascending rank, then the others by descending weight;
    // stability keeps first appearance for ties.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const bool rankedA = ranks[a] > 0;
        const bool rankedB = ranks[b] > 0;
        if (rankedA != rankedB) {
            return rankedA;
        }
        if (rankedA) {
            return ranks[a] < ranks[b];
        }
        return characters[a].weight > characters[b].weight;
    });
    {
        std::vector<Grouped> sorted;
        sorted.reserve(characters.size());
        for (const std::size_t i : order) {
            sorted.push_back(characters[i]);
        }
        characters = std::move(sorted);
    }
    std::unordered_map<char32_t, std::size_t> kept;
    for (const Grouped& grouped : characters) {
        // Only characters that `keep` accepts count toward `keepMost`.
        if (table.byFrequency.size() >= keepMost) {
            break;
        }
        if (keep && !keep(grouped.character)) {
            continue;
        }
        kept.emplace(grouped.character, table.byFrequency.size());
        table.byFrequency.push_back(
            {.character = grouped.character, .codes = {}, .weight = grouped.weight});
    }

    // The codes of the characters kept, each once, shortest and heaviest
    // first.
    std::vector<std::vector<std::pair<std::uint32_t, double>>> codes(table.byFrequency.size());
    // A second pass over all entries in table order merges duplicate codes under the highest
    // weight.
    for (const Entry& entry : entries) {
        const auto found = kept.find(entry.character);
        if (found == kept.end()) {
            continue;
        }
        auto& list = codes[found->second];
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const auto& code) { return code.first == entry.code; });
        if (same == list.end()) {
            list.emplace_back(entry.code, entry.weight);
        } else {
            same->second = std::max(same->second, entry.weight);
        }
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        auto& list = codes[i];
        std::vector<std::string>& target = table.byFrequency[i].codes;
        for (const auto& [code, weight] : list) {
            target.push_back(unpackCode(code));
        }
        std::vector<std::size_t> order(list.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            order[k] = k;
        }
        // Codes are ordered by length, then by weight, heaviest first, with table order kept on
        // ties. For example, {hhgg 2, h 1, hhg 3} becomes h, hhg, hhgg.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if (target[a].size() != target[b].size()) {
                return target[a].size() < target[b].size();
            }
            return list[a].second > list[b].second;
        });
        std::vector<std::string> sorted;
        sorted.reserve(order.size());
        for (const std::size_t k : order) {
            sorted.push_back(std::move(target[k]));
        }
        target = std::move(sorted);
    }
    return table;
}

int charactersAtLevel(int level, int levelCount)
{
    // With a single level, or none, that level gets the top count.
    if (levelCount <= 1) {
        return kTopLevelCharacters;
    }
    level = std::clamp(level, 1, levelCount);
    const int span = kTopLevelCharacters - kFirstLevelCharacters;
    // Rounded to the nearest whole character.
    return kFirstLevelCharacters +
           ((level - 1) * span * 2 + (levelCount - 1)) / (2 * (levelCount - 1));
}

std::span<const WubiCharacter> levelCharacters(const WubiTable& table, int level, int levelCount)
{
    const auto wanted = static_cast<std::size_t>(charactersAtLevel(level, levelCount));
    // The result is a prefix of the frequency order, so each level holds every character of the
    // levels below it; a shorter table gives all it has.
    return std::span<const WubiCharacter>(table.byFrequency)
        .first(std::min(wanted, table.byFrequency.size()));
}

} // namespace kelvane
