#pragma once
// The texts of 中文文章练习 besides a poem drawn by the level, and which
// part of one a run types: a text longer than 字符总数 is typed a part at a
// time (下一段), a part again (重打), its characters in a new order (乱序);
// the common characters in three bands of 500 (前500, 中500, 后500).

#include "platform/random.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

// A text chosen for practice: a poem picked from the list, a paste, an
// imported file, a band of common characters.
struct PracticeText {
    std::string title;    // UTF-8; shown above the passage, never typed
    std::string author;   // may be empty
    std::u32string typed; // what is typed, in order
    // Where the text's own lines (a poem's verse lines) begin in `typed`.
    std::vector<std::size_t> lineStarts;
};

// Which part of a text the next run types.
class TextChoice {
public:
    TextChoice() = default;
    explicit TextChoice(PracticeText text) : m_text(std::move(text)) {}

    const PracticeText& text() const { return m_text; }
    bool isEmpty() const { return m_text.typed.empty(); }

    // The part a run of `total` characters types: the text cut into parts
    // of `total` characters, the last one shorter; in the drawn order once
    // shuffled.
    std::u32string passage(std::size_t total) const;
    // Where the text's own lines begin in that part; none once shuffled.
    std::vector<std::size_t> passageLineStarts(std::size_t total) const;
    // Counted from 1, of `partCount`.
    std::size_t partNumber() const { return m_part + 1; }
    std::size_t partCount(std::size_t total) const;
    bool hasNextPart(std::size_t total) const { return m_part + 1 < partCount(total); }

    // 下一段: the next part, in the text's own order; false at the last.
    bool nextPart(std::size_t total);
    // 乱序: the part's characters drawn into a new order, kept for 重打.
    void shuffle(std::size_t total, Random& random);
    bool isShuffled() const { return !m_shuffled.empty(); }

private:
    PracticeText m_text;
    std::size_t m_part = 0;
    std::u32string m_shuffled; // the part in its drawn order; empty: as written
};

// Every character of `text` once, in an order drawn with `random`
// (Fisher-Yates: every order equally likely).
std::u32string shuffledCharacters(std::u32string_view text, Random& random);

// 前500, 中500 and 后500: the 1,500 most common characters in three bands.
enum class CommonBand { First, Middle, Last };
inline constexpr std::size_t kCommonBandSize = 500;
// The band's characters from `ranking` (most frequent first); fewer, or
// none, where it holds fewer.
std::u32string commonBand(std::u32string_view ranking, CommonBand band);
// "前500" …
std::string_view commonBandTitle(CommonBand band);

// Whether a poem's title or author holds `query` (UTF-8; an empty query
// holds every one): the list of poems filtered as one types.
bool poemMatches(std::string_view title, std::string_view author, std::string_view query);

} // namespace kelvane
