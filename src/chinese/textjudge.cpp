#include "chinese/textjudge.h"

#include <cstdio>

namespace kelvane {

TextJudge::TextJudge(std::u32string passage) : m_passage(std::move(passage)) {}

void TextJudge::inputMethod(std::u32string_view commit, std::u32string_view preedit)
{
    m_preedit = preedit;
    for (const char32_t typed : commit) {
        if (isFinished()) {
            ++m_dropped;
            continue;
        }
        if (typed == m_passage[m_typed.size()]) {
            ++m_hits;
        }
        m_typed.push_back(typed);
    }
}

bool TextJudge::backspace()
{
    if (m_typed.empty()) {
        return false;
    }
    if (m_typed.back() == m_passage[m_typed.size() - 1]) {
        --m_hits;
    }
    m_typed.pop_back();
    ++m_corrections;
    return true;
}

CharacterState TextJudge::state(std::size_t position) const
{
    if (position >= m_typed.size()) {
        return CharacterState::Untyped;
    }
    return m_typed[position] == m_passage[position] ? CharacterState::Right : CharacterState::Wrong;
}

std::vector<WrongCharacter> TextJudge::wrongCharacters() const
{
    std::vector<WrongCharacter> wrong;
    for (std::size_t i = 0; i < m_typed.size(); ++i) {
        if (m_typed[i] != m_passage[i]) {
            wrong.push_back({i, m_passage[i], m_typed[i]});
        }
    }
    return wrong;
}

TextFigures TextJudge::figures(double elapsedSeconds) const
{
    TextFigures figures;
    figures.count = static_cast<int>(m_typed.size());
    figures.hits = m_hits;
    figures.corrections = m_corrections;
    if (figures.count > 0) {
        figures.accuracyPercent = 100.0 * m_hits / figures.count;
    }
    const bool timed = elapsedSeconds > 0;
    if (timed) {
        figures.charactersPerMinute = m_hits * 60.0 / elapsedSeconds;
    }
    if (m_keysCountable && timed) {
        figures.keysPerSecond = static_cast<double>(m_keys) / elapsedSeconds;
    }
    if (m_keysCountable && figures.count > 0) {
        figures.keysPerCharacter = static_cast<double>(m_keys) / figures.count;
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

std::u32string typedCharacters(std::u32string_view text)
{
    std::u32string typed;
    typed.reserve(text.size());
    for (const char32_t c : text) {
        const bool space = c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == U'\f' ||
                           c == U'\v' || c == U'\u3000' || c == U'\u00A0' || c == U'\uFEFF';
        if (!space) {
            typed.push_back(c);
        }
    }
    return typed;
}

} // namespace kelvane
