/*
 * Reads fortune-style poem files by stripping terminal escape sequences, splitting the text into
 * lines and grouping the lines between "%" separators into entries. Each entry is turned into a
 * Poem by readPoem, and entries that fail are only counted. A fault is reported when no entry
 * reads, or when more entries fail than read. Independently, choosePassage ranks passage lengths
 * and picks at random within the band that belongs to a level.
 */
#include "chinese/poems.h"

#include "chinese/textjudge.h"
#include "chinese/utf8.h"

#include <algorithm>
#include <numeric>

namespace kelvane {

namespace {

constexpr char kEscape = '\x1b';

std::string_view trim(std::string_view text)
{
    // ASCII white space and the ideographic space (U+3000, E3 80 80).
    for (;;) {
        const std::size_t before = text.size();
        while (!text.empty() &&
               (text.front() == ' ' || text.front() == '\t' || text.front() == '\r')) {
            text.remove_prefix(1);
        }
        while (!text.empty() &&
               (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
            text.remove_suffix(1);
        }
        if (text.starts_with("\u3000")) {
            // U+3000 takes three bytes in UTF-8, so three are dropped.
            text.remove_prefix(3);
        }
        if (text.ends_with("\u3000")) {
            text.remove_suffix(3);
        }
        if (text.size() == before) {
            return text;
        }
    }
}

// Splits on '\n' only; a '\r' stays on its line for trim. "a\n\nb" gives "a", "" and "b", and a
// final newline adds no empty line because the loop stops once the text is used up.
std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

std::string_view withoutPrefix(std::string_view line,
                               std::initializer_list<std::string_view> prefixes)
{
    // The first prefix that matches wins, and only its remainder is trimmed; a line with no
    // matching prefix comes back unchanged.
    for (const std::string_view prefix : prefixes) {
        if (line.starts_with(prefix)) {
            return trim(line.substr(prefix.size()));
        }
    }
    return line;
}

// One entry, already stripped of its colour codes; false when it is no poem.
bool readPoem(const std::vector<std::string_view>& entry, Poem& poem)
{
    std::vector<std::string_view> lines;
    for (const std::string_view line : entry) {
        lines.push_back(trim(line));
    }
    // Blank lines around the entry are dropped so that lines[0] is the title and lines[1] the
    // author.
    while (!lines.empty() && lines.front().empty()) {
        lines.erase(lines.begin());
    }
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    // Title, author and at least one line of text; the last kept line is never blank.
    if (lines.size() < 3) {
        return false;
    }
    constexpr std::string_view kAuthorColon = "作者：";
    constexpr std::string_view kAuthorAsciiColon = "作者:";
    // The author line must carry the prefix with a full-width or an ASCII colon, while the title
    // prefix is optional.
    if (!lines[1].starts_with(kAuthorColon) && !lines[1].starts_with(kAuthorAsciiColon)) {
        return false;
    }
    poem.title = withoutPrefix(lines[0], {"题目：", "题目:"});
    poem.author = withoutPrefix(lines[1], {kAuthorColon, kAuthorAsciiColon});
    std::size_t first = 2; // the text, from its first line that is not blank
    while (first < lines.size() && lines[first].empty()) {
        ++first;
    }
    std::string body;
    // Blank lines inside the poem are kept in lines; body joins every line with '\n' so it can be
    // checked and turned into the typed characters.
    for (std::size_t i = first; i < lines.size(); ++i) {
        poem.lines.emplace_back(lines[i]);
        body += lines[i];
        body += '\n';
    }
    const auto decoded = decodeUtf8(body);
    // An empty title, or a body, title or author that is not valid UTF-8, rejects the whole entry.
    if (poem.title.empty() || !decoded || !decodeUtf8(poem.title) || !decodeUtf8(poem.author)) {
        return false;
    }
    TypedText typed = typedText(*decoded);
    poem.typed = std::move(typed.characters);
    poem.lineStarts = std::move(typed.lineStarts);
    // An entry that leaves nothing to type does not count as a poem.
    return !poem.typed.empty();
}

} // namespace

std::string stripTerminalCodes(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != kEscape) {
            out += text[i];
            continue;
        }
        // For "\x1b[1;31m", the scan passes '1', ';', '3' and '1' and stops at 'm'; i lands on 'm'
        // and the loop's ++i steps past it. A sequence cut off at the end of the text ends the
        // loop.
        if (i + 1 < text.size() && text[i + 1] == '[') {
            // Parameters and intermediates (0x20..0x3F), then the final byte
            // (0x40..0x7E).
            std::size_t end = i + 2;
            while (end < text.size() && text[end] >= 0x20 && text[end] <= 0x3F) {
                ++end;
            }
            i = end < text.size() ? end : text.size() - 1;
        } else {
            // Together with the loop's ++i, this skips ESC and the byte after it; an ESC at the
            // very end is simply dropped.
            ++i; // ESC and the one byte after it
        }
    }
    return out;
}

PoemReading readFortunePoems(std::string_view bytes)
{
    PoemReading reading;
    const std::string text = stripTerminalCodes(bytes);
    std::vector<std::string_view> entry;
    const auto finish = [&] {
        const bool blank = std::all_of(entry.begin(), entry.end(),
                                       [](std::string_view line) { return trim(line).empty(); });
        // Blank entries, such as the one before the first "%" or after the last, count neither as
        // poems nor as skipped.
        if (!blank) {
            Poem poem;
            if (readPoem(entry, poem)) {
                reading.poems.push_back(std::move(poem));
            } else {
                ++reading.skippedEntries;
            }
        }
        entry.clear();
    };
    for (const std::string_view line : splitLines(text)) {
        // The separator is compared after trim, so "% " and "%\r" also split entries.
        if (trim(line) == "%") {
            finish();
        } else {
            entry.push_back(line);
        }
    }
    // The last entry has no "%" after it.
    finish();
    if (reading.poems.empty()) {
        reading.fault = PoemFault::NoPoems;
    } else if (reading.skippedEntries > static_cast<int>(reading.poems.size())) {
        reading.fault = PoemFault::MostEntriesDamaged;
    }
    return reading;
}

std::size_t choosePassage(const std::vector<std::size_t>& lengths, int level, int levelCount,
                          Random& random)
{
    // An empty list yields 0.
    if (lengths.empty()) {
        return 0;
    }
    // A levelCount below 1 is treated as 1, and level is clamped into 1..levelCount.
    levelCount = std::max(levelCount, 1);
    level = std::clamp(level, 1, levelCount);
    std::vector<std::size_t> ranked(lengths.size());
    std::iota(ranked.begin(), ranked.end(), std::size_t{0});
    // stable_sort keeps passages of equal length in their input order, so ties always rank the
    // same way.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](std::size_t a, std::size_t b) { return lengths[a] < lengths[b]; });
    const std::size_t n = ranked.size();
    const auto levels = static_cast<std::size_t>(levelCount);
    // Band of a level: with 10 passages and 4 levels, level 2 covers ranked[2] to ranked[4] (first
    // 1*10/4 = 2, end 2*10/4 = 5), and level 4 covers ranked[7] to ranked[9].
    std::size_t first = (static_cast<std::size_t>(level) - 1) * n / levels;
    std::size_t end = static_cast<std::size_t>(level) * n / levels;
    first = std::min(first, n - 1);
    // With 2 passages and 5 levels, level 1 gets first 0 and end 0, which is raised to 1; level 5
    // gets first 8/5 = 1 and end 2.
    end = std::max(end, first + 1); // fewer passages than levels: the nearest one
    const std::size_t band = end - first;
    const auto pick =
        std::min(static_cast<std::size_t>(random.next() * static_cast<double>(band)), band - 1);
    return ranked[first + pick];
}

} // namespace kelvane
