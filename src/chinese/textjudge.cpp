#include "chinese/textjudge.h"

#include "chinese/textlayout.h"

#include <algorithm>
#include <cstdio>

namespace kelvane {

TextJudge::TextJudge(std::u32string passage) : m_passage(std::move(passage)) {}

void TextJudge::push(Step step)
{
    if (step != Step::Match) {
        m_lastEdit = m_steps.size() + 1;
    }
    m_steps.push_back(step);
    if (step != Step::Extra) {
        m_typedCount.push_back(static_cast<std::uint32_t>(m_typedStates.size()));
    }
    switch (step) {
    case Step::Match:
        m_states.push_back(CharacterState::Right);
        m_typedStates.push_back(TypedState::Right);
        ++m_hits;
        break;
    case Step::Substitute:
        m_states.push_back(CharacterState::Wrong);
        m_typedStates.push_back(TypedState::Wrong);
        ++m_wrong;
        break;
    case Step::Skip:
        m_states.push_back(CharacterState::Skipped);
        ++m_skipped;
        break;
    case Step::Extra:
        m_typedStates.push_back(TypedState::Extra);
        ++m_extra;
        break;
    }
}

void TextJudge::pop()
{
    const Step step = m_steps.back();
    m_steps.pop_back();
    m_lastEdit = std::min(m_lastEdit, m_steps.size());
    if (step != Step::Extra) {
        m_typedCount.pop_back();
        m_states.pop_back();
    }
    if (step != Step::Skip) {
        m_typedStates.pop_back();
    }
    switch (step) {
    case Step::Match:
        --m_hits;
        break;
    case Step::Substitute:
        --m_wrong;
        break;
    case Step::Skip:
        --m_skipped;
        break;
    case Step::Extra:
        --m_extra;
        break;
    }
}

void TextJudge::align()
{
    // What Backspace took back goes first; then the last kWindow characters
    // aligned, and any passage characters passed over just before them, are
    // open to a better reading. What lies before is settled.
    while (m_typedStates.size() > m_typed.size()) {
        pop();
    }
    const std::size_t settled = m_typedStates.size() > kWindow ? m_typedStates.size() - kWindow : 0;
    while (m_typedStates.size() > settled) {
        pop();
    }
    while (!m_steps.empty() && m_steps.back() == Step::Skip) {
        pop();
    }
    const std::size_t from = m_states.size();
    const std::u32string_view typed = std::u32string_view(m_typed).substr(m_typedStates.size());
    const std::size_t reach = end() > from ? end() - from : 0;
    const std::u32string_view passage =
        std::u32string_view(m_passage).substr(from, std::min(reach, typed.size() + kWindow));

    // The edit distance of every prefix pair: cost(i, j) aligns the first i
    // committed characters with the first j of the passage.
    const std::size_t rows = typed.size() + 1;
    const std::size_t columns = passage.size() + 1;
    m_cost.resize(rows * columns);
    const auto cost = [&](std::size_t i, std::size_t j) -> int& { return m_cost[i * columns + j]; };
    for (std::size_t j = 0; j < columns; ++j) {
        cost(0, j) = static_cast<int>(j);
    }
    for (std::size_t i = 1; i < rows; ++i) {
        const int* above = &m_cost[(i - 1) * columns];
        int* row = &m_cost[i * columns];
        const char32_t character = typed[i - 1];
        row[0] = static_cast<int>(i);
        for (std::size_t j = 1; j < columns; ++j) {
            const int diagonal = above[j - 1] + (character == passage[j - 1] ? 0 : 1);
            row[j] = std::min(diagonal, std::min(row[j - 1], above[j]) + 1);
        }
    }
    // Where the learner has got to in the passage: the cheapest end, the
    // furthest of equals (a character typed that is the one after the next
    // reads as the next left out).
    std::size_t j = 0;
    for (std::size_t k = 1; k < columns; ++k) {
        if (cost(rows - 1, k) <= cost(rows - 1, j)) {
            j = k;
        }
    }
    // Back from there, a character for a character first, then one left out,
    // then one too many: a swap reads as two wrong characters.
    std::vector<Step> steps;
    std::size_t i = rows - 1;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0) {
            const bool same = typed[i - 1] == passage[j - 1];
            if (cost(i, j) == cost(i - 1, j - 1) + (same ? 0 : 1)) {
                steps.push_back(same ? Step::Match : Step::Substitute);
                --i;
                --j;
                continue;
            }
        }
        if (j > 0 && cost(i, j) == cost(i, j - 1) + 1) {
            steps.push_back(Step::Skip);
            --j;
        } else {
            steps.push_back(Step::Extra);
            --i;
        }
    }
    for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
        push(*step);
    }
}

void TextJudge::inputMethod(std::u32string_view commit, std::u32string_view preedit)
{
    m_preedit = preedit;
    while (!commit.empty()) {
        if (isFinished()) {
            m_dropped += static_cast<int>(commit.size());
            return;
        }
        // The next character typed right with nothing but right ones
        // within the window: aligning again would read it so too.
        if (m_typedStates.size() == m_typed.size() && m_steps.size() >= m_lastEdit + kWindow &&
            commit.front() == m_passage[position()]) {
            m_typed.push_back(commit.front());
            commit.remove_prefix(1);
            push(Step::Match);
            continue;
        }
        // One alignment reaches at most 2 kWindow characters beyond the
        // commit: near the end the characters go one by one, so the run
        // stops at the very character that reaches it.
        const bool nearEnd = position() + commit.size() + 2 * kWindow >= end();
        const std::size_t take = nearEnd ? 1 : std::min(commit.size(), kWindow);
        m_typed.append(commit.substr(0, take));
        commit.remove_prefix(take);
        align();
    }
}

bool TextJudge::backspace()
{
    if (m_typed.empty()) {
        return false;
    }
    m_typed.pop_back();
    ++m_corrections;
    align();
    return true;
}

std::size_t TextJudge::typedBefore(std::size_t position) const
{
    return position < m_typedCount.size() ? m_typedCount[position] : m_typed.size();
}

CharacterState TextJudge::state(std::size_t position) const
{
    return position < m_states.size() ? m_states[position] : CharacterState::Untyped;
}

TypedState TextJudge::typedState(std::size_t index) const
{
    return index < m_typedStates.size() ? m_typedStates[index] : TypedState::Extra;
}

std::vector<WrongCharacter> TextJudge::wrongCharacters() const
{
    std::vector<WrongCharacter> wrong;
    std::size_t typed = 0;
    std::size_t position = 0;
    for (const Step step : m_steps) {
        if (step == Step::Substitute) {
            wrong.push_back({position, m_passage[position], m_typed[typed]});
        }
        typed += step == Step::Skip ? 0 : 1;
        position += step == Step::Extra ? 0 : 1;
    }
    return wrong;
}

TextFigures TextJudge::figures(double elapsedSeconds) const
{
    TextFigures figures;
    figures.count = static_cast<int>(m_states.size());
    figures.hits = m_hits;
    figures.wrong = m_wrong;
    figures.skipped = m_skipped;
    figures.extra = m_extra;
    figures.corrections = m_corrections;
    // Every character left out, wrong or too many costs the same.
    if (const int judged = figures.count + m_extra; judged > 0) {
        figures.accuracyPercent = 100.0 * m_hits / judged;
    }
    const bool timed = elapsedSeconds > 0;
    if (timed) {
        figures.charactersPerMinute = m_hits * 60.0 / elapsedSeconds;
    }
    if (m_keysCountable && timed) {
        figures.keysPerSecond = static_cast<double>(m_keys) / elapsedSeconds;
    }
    if (m_keysCountable && !m_typed.empty()) {
        figures.keysPerCharacter =
            static_cast<double>(m_keys) / static_cast<double>(m_typed.size());
    }
    return figures;
}

std::string figureText(std::optional<double> value, int decimals)
{
    if (!value) {
        return "\u2014";
    }
    char text[400]; // room for any double
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    return text;
}

TypedText typedText(std::u32string_view text)
{
    TypedText typed;
    typed.characters.reserve(text.size());
    bool space = false;  // white space since the last character kept
    bool newLine = true; // a line break since then
    for (const char32_t c : text) {
        if (isLineBreak(c)) {
            space = true;
            newLine = true;
            continue;
        }
        if (isWhiteSpace(c)) {
            space = true;
            continue;
        }
        std::u32string& kept = typed.characters;
        if (space && !kept.empty() && !isWideCharacter(kept.back()) && !isWideCharacter(c)) {
            kept.push_back(U' '); // between Latin words: typed, at the end of its line
        }
        if (newLine) {
            typed.lineStarts.push_back(kept.size());
        }
        kept.push_back(c);
        space = false;
        newLine = false;
    }
    return typed;
}

std::u32string typedCharacters(std::u32string_view text)
{
    return typedText(text).characters;
}

} // namespace kelvane
