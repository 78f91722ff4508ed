/*
 * Cuts a practice text into parts of `total` characters and tracks which part a run types,
 * together with a shuffled copy of that part. `passage`, `passageLineStarts` and `partCount` all
 * use the same cut: part `m_part` covers `[m_part*total, m_part*total+total)`, clamped to the
 * text, and a `total` of 0 means the whole text. A shuffle is kept until `nextPart` clears it. The
 * file also holds helpers for the common-character bands and for filtering poems.
 */
#include "chinese/texts.h"

#include <algorithm>

namespace kelvane {

std::size_t TextChoice::partCount(std::size_t total) const
{
    if (total == 0 || m_text.typed.empty()) {
        return m_text.typed.empty() ? 0 : 1;
    }
    // Rounds up so the shorter last part still counts; for example, 23 characters with a total of
    // 10 give (23+9)/10 = 3 parts.
    return (m_text.typed.size() + total - 1) / total;
}

std::u32string TextChoice::passage(std::size_t total) const
{
    // The drawn order takes precedence, so 重打 after 乱序 retypes the same order instead of the text
    // as written.
    if (!m_shuffled.empty()) {
        return m_shuffled;
    }
    if (total == 0) {
        return m_text.typed;
    }
    // The min keeps the start at or below the size, so `substr` returns empty instead of throwing
    // past the end.
    const std::size_t begin = std::min(m_part * total, m_text.typed.size());
    return m_text.typed.substr(begin, total);
}

std::vector<std::size_t> TextChoice::passageLineStarts(std::size_t total) const
{
    std::vector<std::size_t> starts;
    if (!m_shuffled.empty()) {
        return starts;
    }
    const std::size_t begin = total == 0 ? 0 : std::min(m_part * total, m_text.typed.size());
    const std::size_t end =
        total == 0 ? m_text.typed.size() : std::min(begin + total, m_text.typed.size());
    if (begin < end) {
        starts.push_back(0); // a part begins a row, where it begins
    }
    // Offsets are made relative to the part's start; a line start equal to `begin` is already
    // covered by the 0, hence `>`. For example, begin 10, end 20 and line starts {5, 12, 25} give
    // {0, 2}.
    for (const std::size_t start : m_text.lineStarts) {
        if (start > begin && start < end) {
            starts.push_back(start - begin);
        }
    }
    return starts;
}

bool TextChoice::nextPart(std::size_t total)
{
    if (!hasNextPart(total)) {
        return false;
    }
    ++m_part;
    m_shuffled.clear();
    return true;
}

void TextChoice::shuffle(std::size_t total, Random& random)
{
    // `passage` returns `m_shuffled` while it is set, so clearing it first makes a new shuffle
    // draw from the part as written.
    m_shuffled.clear();
    m_shuffled = shuffledCharacters(passage(total), random);
}

std::u32string shuffledCharacters(std::u32string_view text, Random& random)
{
    std::u32string drawn(text);
    // Fisher-Yates runs from the back: position i-1 swaps with some j in [0, i-1]; the min keeps j
    // below i even if the product reaches i.
    for (std::size_t i = drawn.size(); i > 1; --i) {
        const auto j =
            std::min(i - 1, static_cast<std::size_t>(random.next() * static_cast<double>(i)));
        std::swap(drawn[i - 1], drawn[j]);
    }
    return drawn;
}

std::u32string commonBand(std::u32string_view ranking, CommonBand band)
{
    // Bands are 500 apart: Middle covers indices 500 to 999, and a ranking of 700 characters gives
    // it only 200.
    const std::size_t begin = static_cast<std::size_t>(band) * kCommonBandSize;
    if (begin >= ranking.size()) {
        return {};
    }
    return std::u32string(ranking.substr(begin, kCommonBandSize));
}

std::string_view commonBandTitle(CommonBand band)
{
    switch (band) {
    case CommonBand::First:
        return "前500";
    case CommonBand::Middle:
        return "中500";
    case CommonBand::Last:
        return "后500";
    }
    return {};
}

bool poemMatches(std::string_view title, std::string_view author, std::string_view query)
{
    // This is a plain byte search on UTF-8, so a query matches any run of whole characters in
    // either field.
    return query.empty() || title.find(query) != std::string_view::npos ||
           author.find(query) != std::string_view::npos;
}

} // namespace kelvane
