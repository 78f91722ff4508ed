/*
 * Parses a ranking text into character ranks, a rank-ordered character list and word ranks stored
 * as hashes. Ranks come from the order of accepted lines, not from their counts; characters and
 * words are counted separately, each from 1. Words are kept only as 64-bit hashes, sorted so that
 * phraseRank can binary-search them. The sort runs at the end of read.
 */
#include "chinese/frequency.h"

#include "chinese/utf8.h"

#include <algorithm>
#include <charconv>

namespace kelvane {
namespace {

// FNV-1a: over a quarter of a million words, 64 bits make a clash unlikely.
std::uint64_t hashOf(std::string_view text)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    return hash;
}

} // namespace

TextFrequency TextFrequency::read(std::string_view text)
{
    TextFrequency frequency;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a newline the rest is taken, so a last line with no line break is still read.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Accepts CRLF line ends.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // The file is in rank order: the count is checked, not used.
        const std::size_t tab = line.find('\t');
        const std::string_view entry = line.substr(0, tab);
        const std::string_view count =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        long long value = 0;
        const auto [at, error] = std::from_chars(count.data(), count.data() + count.size(), value);
        char32_t first = 0;
        const auto length = utf8Length(entry, &first);
        // Skips a line with no tab, a count with trailing text such as "12x", a negative count,
        // bad UTF-8 or an empty entry.
        if (count.empty() || error != std::errc{} || at != count.data() + count.size() ||
            value < 0 || !length || *length == 0) {
            ++frequency.m_skippedLines;
            continue;
        }
        if (*length == 1) {
            // A repeated character keeps its first rank and takes no rank itself: the lines 的, 了,
            // 的, 是 rank 1, 2, then 3 for 是.
            const int rank = static_cast<int>(frequency.m_byRank.size()) + 1;
            if (frequency.m_characters.try_emplace(first, rank).second) {
                frequency.m_byRank.push_back(first);
            }
        } else {
            // Every accepted word line takes a rank, repeats included.
            const int rank = static_cast<int>(frequency.m_phrases.size()) + 1;
            frequency.m_phrases.emplace_back(hashOf(entry), rank);
        }
    }
    // The first (best) rank of a hash first, so a lookup finds it.
    std::stable_sort(frequency.m_phrases.begin(), frequency.m_phrases.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    frequency.m_phrases.shrink_to_fit();
    return frequency;
}

int TextFrequency::characterRank(char32_t character) const
{
    const auto found = m_characters.find(character);
    return found == m_characters.end() ? kUnranked : found->second;
}

int TextFrequency::phraseRank(std::string_view phrase) const
{
    const std::uint64_t hash = hashOf(phrase);
    const auto found =
        std::lower_bound(m_phrases.begin(), m_phrases.end(), hash,
                         [](const auto& entry, std::uint64_t h) { return entry.first < h; });
    // A different word with the same hash reports that word's rank.
    return found == m_phrases.end() || found->first != hash ? kUnranked : found->second;
}

} // namespace kelvane
