#pragma once
// How often the characters and words of ordinary Chinese text occur: the
// ranking the build makes from rime-essay's word counts folded to simplified
// forms (scripts/make-frequency), in the program folder's 词频/字词频. One
// "text<TAB>count" a line, most frequent first; '#' starts a comment. A
// single character's count is its count in text, a longer entry's the
// word's own.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kelvane {

class TextFrequency {
public:
    // A rank counted from 1 (the most frequent); 0 for none.
    static constexpr int kUnranked = 0;

    // Reads the ranking's text; lines that do not parse are passed by and
    // counted.
    static TextFrequency read(std::string_view text);

    bool isEmpty() const { return m_characters.empty(); }
    // The rank of `character` among the characters, of `phrase` (two
    // characters or more, UTF-8) among the words; kUnranked when the text
    // never has it.
    int characterRank(char32_t character) const;
    int phraseRank(std::string_view phrase) const;
    // The characters, most frequent first.
    const std::vector<char32_t>& charactersByRank() const { return m_byRank; }
    int skippedLines() const { return m_skippedLines; }

private:
    std::unordered_map<char32_t, int> m_characters;
    // A word's hash and its rank, sorted by hash: a quarter of the memory
    // the words themselves would take.
    std::vector<std::pair<std::uint64_t, int>> m_phrases;
    std::vector<char32_t> m_byRank;
    int m_skippedLines = 0;
};

} // namespace kelvane
