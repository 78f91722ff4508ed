/*
 * Sums a run's figures for each item shown and answered, and turns a text judge's figures into the
 * history's text-run figures. ItemAccumulator keeps its figures in a map keyed by the item's text,
 * so take hands them back in ascending item order. itemShown has to come before answered: an
 * answer with no current item is dropped. take also empties the accumulator through begin.
 */
#include "engine/drillfigures.h"

#include "chinese/utf8.h"

#include <algorithm>

namespace kelvane {

void ItemAccumulator::begin()
{
    m_items.clear();
    m_current.reset();
}

void ItemAccumulator::itemShown(std::string_view item, double now)
{
    m_current = std::string(item);
    m_shownAt = now;
    // operator[] makes the figures on an item's first showing; later showings of the same item add
    // to that entry.
    ItemFigures& figures = m_items[*m_current];
    figures.item = *m_current;
    ++figures.shown;
}

void ItemAccumulator::answered(bool right, double now)
{
    if (!m_current) {
        return; // no item stands: an answer of a passage
    }
    ItemFigures& figures = m_items[*m_current];
    // A wrong answer leaves the item current, so each further miss and the final right answer
    // still count against it.
    if (!right) {
        ++figures.wrong;
        return;
    }
    ++figures.right;
    // Rounded to whole milliseconds: shown at 10.0 s and answered at 10.2346 s gives 234.6 + 0.5,
    // which is 235. A span that comes out negative counts as 0.
    figures.answerMsSum += std::max(0LL, static_cast<long long>((now - m_shownAt) * 1000 + 0.5));
    ++figures.answerCount;
    m_current.reset(); // answered: the next item is drawn
}

std::vector<ItemFigures> ItemAccumulator::take()
{
    std::vector<ItemFigures> items;
    items.reserve(m_items.size());
    for (auto& [item, figures] : m_items) {
        items.push_back(std::move(figures));
    }
    begin();
    return items;
}

std::vector<WrongCharacterCount> countWrongCharacters(std::span<const WrongCharacter> wrong)
{
    // Keyed by the pair, so repeated (expected, typed) pairs fold into one count, and the list
    // comes out sorted by expected, then typed.
    std::map<std::pair<std::string, std::string>, long long> counts;
    for (const WrongCharacter& character : wrong) {
        ++counts[{encodeUtf8(character.expected), encodeUtf8(character.typed)}];
    }
    std::vector<WrongCharacterCount> list;
    for (const auto& [pair, times] : counts) {
        list.push_back({pair.first, pair.second, times});
    }
    return list;
}

TextRunFigures textRunFigures(const TextJudge& judge, double elapsedSeconds, std::string title)
{
    const TextFigures figures = judge.figures(elapsedSeconds);
    return {.speed = figures.charactersPerMinute,
            .accuracy = figures.accuracyPercent,
            .keysPerSecond = figures.keysPerSecond,
            .keysPerCharacter = figures.keysPerCharacter,
            .corrections = figures.corrections,
            .typed = figures.count,
            .right = figures.hits,
            .wrongCharacters = countWrongCharacters(judge.wrongCharacters()),
            .title = std::move(title)};
}

} // namespace kelvane
