/*
 * Judges one character's keys against its codes. CodeMatcher tracks the accepted prefix, whether
 * the code is finished and whether the character was missed; a wrong key sets the miss but leaves
 * the prefix unchanged. CharacterDraw picks indices into the set. next first serves a queued miss
 * whose countdown has run out, and otherwise makes a weighted or uniform draw that skips the
 * previous pick; missed adds to the queue that next drains.
 */
#include "chinese/codematcher.h"

#include <algorithm>

namespace kelvane {

CodeMatcher::CodeMatcher(std::vector<std::string> codes, Confirm confirm)
    : m_codes(std::move(codes)), m_confirm(confirm)
{
}

KeyVerdict CodeMatcher::press(char key)
{
    if (key >= 'A' && key <= 'Z') {
        // Folding to lower case lets every check below compare against 'a'..'z' only.
        key = static_cast<char>(key - 'A' + 'a');
    }
    const bool confirm = key == ' ';
    if (!confirm && (key < 'a' || key > 'z')) {
        return KeyVerdict::NotALetter;
    }
    // This comes after the letter check, so stray keys after a finished code stay unjudged.
    if (m_finished) {
        return KeyVerdict::Wrong; // nothing more belongs to a finished code
    }
    if (confirm) {
        if (m_typed.empty()) {
            return KeyVerdict::NotALetter; // nothing to confirm: not judged
        }
        if (std::find(m_codes.begin(), m_codes.end(), m_typed) != m_codes.end()) {
            m_finished = true;
            return KeyVerdict::Finished;
        }
        m_missed = true; // a code begun, not a code of the character
        return KeyVerdict::Wrong;
    }
    // With "je" typed and 'g' pressed, "jeg" is kept only if some code starts with it.
    const std::string typed = m_typed + key;
    const bool begins = std::any_of(m_codes.begin(), m_codes.end(), [&](const std::string& code) {
        return code.starts_with(typed);
    });
    if (!begins) {
        m_missed = true;
        return KeyVerdict::Wrong;
    }
    m_typed = typed;
    if (m_confirm == Confirm::BySpace) {
        return KeyVerdict::Right;
    }
    // Under WhereItEnds with codes "je" and "jeg", typing "je" is Right and waits for Space, while
    // "jeg" finishes at once.
    const bool goesOn = std::any_of(m_codes.begin(), m_codes.end(), [&](const std::string& code) {
        return code.size() > m_typed.size() && code.starts_with(m_typed);
    });
    if (!goesOn) {
        m_finished = true;
        return KeyVerdict::Finished;
    }
    return KeyVerdict::Right;
}

bool CodeMatcher::abandon()
{
    // A miss is recorded only if the code is unfinished and something was typed or missed;
    // untouched characters cost nothing.
    if (!m_finished && (!m_typed.empty() || m_missed)) {
        m_missed = true;
    }
    return m_missed && !m_finished;
}

std::size_t CharacterDraw::weightedDraw(std::span<const double> weights, double u) const
{
    // Each member by its weight's share, the last one drawn left out.
    double sum = 0;
    for (std::size_t i = 0; i < m_size; ++i) {
        // The previous pick weighs nothing, and negative weights count as zero.
        sum += i == m_last ? 0 : std::max(weights[i], 0.0);
    }
    const double point = u * sum;
    double reached = 0;
    // Fallback when no weight is positive. Trace with weights {1,2,3}, m_last 2 and u 0.5: sum 3,
    // point 1.5; i=0 reaches 1, i=1 reaches 3 > 1.5, so 1 is chosen.
    std::size_t chosen = m_last == 0 ? 1 : 0;
    for (std::size_t i = 0; i < m_size; ++i) {
        const double weight = i == m_last ? 0 : std::max(weights[i], 0.0);
        if (weight <= 0) {
            continue;
        }
        chosen = i;
        reached += weight;
        // If rounding leaves point equal to sum, the last positive index stays chosen.
        if (point < reached) {
            break;
        }
    }
    return chosen;
}

CharacterDraw::CharacterDraw(std::size_t setSize, Random& random)
    : m_size(setSize), m_random(random)
{
}

std::size_t CharacterDraw::next(std::span<const double> weights)
{
    // Every waiting return counts down on each call, including calls that hand one back.
    for (Return& waiting : m_returns) {
        --waiting.after;
    }
    // A return queued at 3 reaches 2, 1 and 0 over three calls and comes back on the fourth, after
    // three other characters.
    if (!m_returns.empty() && m_returns.front().after < 0) {
        m_last = m_returns.front().index;
        m_returns.pop_front();
        return m_last;
    }
    if (m_size == 0) {
        return 0;
    }
    std::size_t drawn = 0;
    if (m_size == 1) {
        drawn = 0;
    } else {
        // From the others: the last one is skipped over.
        const std::size_t choices = m_last < m_size ? m_size - 1 : m_size;
        const double u = m_random.next();
        if (weights.size() == m_size) {
            drawn = weightedDraw(weights, u);
        } else {
            drawn =
                std::min(static_cast<std::size_t>(u * static_cast<double>(choices)), choices - 1);
            if (m_last < m_size && drawn >= m_last) {
                ++drawn;
            }
        }
    }
    m_last = drawn;
    return drawn;
}

void CharacterDraw::missed(std::size_t index)
{
    if (index >= m_size) {
        return;
    }
    const bool waiting = std::any_of(m_returns.begin(), m_returns.end(),
                                     [&](const Return& entry) { return entry.index == index; });
    // A character already waiting is not queued twice.
    if (!waiting) {
        m_returns.push_back({index, kMissedComesBackAfter});
    }
}

} // namespace kelvane
