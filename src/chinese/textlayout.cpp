#include "chinese/textlayout.h"

#include <algorithm>

namespace kelvane {

namespace {

bool inList(char32_t c, std::u32string_view list)
{
    return list.find(c) != std::u32string_view::npos;
}

// Inside a Latin word: neither wide nor white space.
bool isLatin(char32_t c)
{
    return !isWideCharacter(c) && !isWhiteSpace(c) && !isLineBreak(c);
}

// A row may begin at `i` (inside a line, i > 0).
bool canBreakBefore(std::u32string_view text, std::size_t i)
{
    const char32_t before = text[i - 1];
    const char32_t at = text[i];
    if (isWhiteSpace(at) || isClosingPunctuation(at) || isOpeningPunctuation(before)) {
        return false;
    }
    return !(isLatin(before) && isLatin(at));
}

} // namespace

bool isWideCharacter(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || // Hangul leading jamo
           (c >= 0x2E80 && c <= 0x303E) || // radicals, CJK symbols and punctuation
           (c >= 0x3041 && c <= 0x33FF) || // kana, bopomofo, compatibility
           (c >= 0x3400 && c <= 0x4DBF) || // extension A
           (c >= 0x4E00 && c <= 0x9FFF) || // unified ideographs
           (c >= 0xA960 && c <= 0xA97F) || // Hangul jamo extended
           (c >= 0xAC00 && c <= 0xD7A3) || // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || // compatibility ideographs
           (c >= 0xFE10 && c <= 0xFE19) || // vertical forms
           (c >= 0xFE30 && c <= 0xFE6F) || // compatibility and small forms
           (c >= 0xFF01 && c <= 0xFF60) || // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) || // full-width signs
           (c >= 0x2018 && c <= 0x201D) || // the quotes Chinese text uses
           c == 0x2026 || c == 0x2014 ||   // …… and ——
           (c >= 0x20000 && c <= 0x3FFFD); // the supplementary ideographs
}

bool isWhiteSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u3000' || c == U'\u00A0' || c == U'\uFEFF' ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F;
}

bool isLineBreak(char32_t c)
{
    return c == U'\n' || c == U'\r' || c == U'\f' || c == U'\v' || c == 0x0085 || c == 0x2028 ||
           c == 0x2029;
}

bool isClosingPunctuation(char32_t c)
{
    return inList(c, U"，。、；：？！）》」』】〉〕〗〙〛］｝”’…—％‰·・,.;:?!)]}%");
}

bool isOpeningPunctuation(char32_t c)
{
    return inList(c, U"（《「『【〈〔〖〘〚［｛“‘([{");
}

std::vector<std::size_t> layOutRows(std::u32string_view text,
                                    std::span<const std::size_t> lineStarts,
                                    const std::function<int(char32_t)>& width, int rowWidth)
{
    std::vector<std::size_t> rows;
    std::size_t nextLine = 0; // the next of lineStarts
    std::size_t start = 0;    // of the row being filled
    while (start < text.size()) {
        rows.push_back(start);
        while (nextLine < lineStarts.size() && lineStarts[nextLine] <= start) {
            ++nextLine;
        }
        const std::size_t lineEnd =
            nextLine < lineStarts.size() ? lineStarts[nextLine] : text.size();
        int used = 0;
        std::size_t lastBreak = start; // the last place in the row a new row may begin
        std::size_t next = lineEnd;
        for (std::size_t i = start; i < lineEnd; ++i) {
            if (i > start && canBreakBefore(text, i)) {
                lastBreak = i;
            }
            const int w = width(text[i]);
            if (i > start && used + w > rowWidth && !isWhiteSpace(text[i])) {
                // Full: back to the last place a row may begin, else (a word
                // or punctuation longer than a row) here.
                next = lastBreak > start ? lastBreak : i;
                break;
            }
            used += w;
        }
        start = next;
    }
    return rows;
}

} // namespace kelvane
