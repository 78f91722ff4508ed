/*
 * Drives the radical drill: next draws a radical index from m_draw for the chosen edition and
 * level, makes that radical's key the run's target code, captions the zigen control with its glyph
 * and reports it, and key judges presses against that target. A hit sets m_shown to -1, so nothing
 * stands until next draws again. A miss tells m_draw, keeps the radical and shows the rhyme tip
 * for its key until hideRhyme takes it down. abandon and clear also drop m_shown and the tip.
 */
#include "engine/radicaldrill.h"

#include "chinese/editions.h"
#include "engine/judging.h"
#include "engine/targets.h"
#include "platform/keys.h"

namespace kelvane {

bool RadicalDrill::prepare()
{
    m_draw.reset();
    return true;
}

const Radical& RadicalDrill::radical() const
{
    // Uses the edition saved at the draw, not the current choice, so the index matches the list it
    // came from; only valid while m_shown is 0 or more.
    return radicals(m_edition)[static_cast<std::size_t>(m_shown)];
}

bool RadicalDrill::next(std::span<const double> weights)
{
    const Edition edition = m_x.choices.edition();
    m_shown =
        m_draw.next(edition, static_cast<int>(m_x.choices.level()), m_x.random.next(), weights);
    m_edition = edition;
    const Radical& shown = radical();
    // The key character becomes the target, so isCorrectPress judges this drill as it judges the
    // key practice.
    m_x.state.targetCode = TargetCode{shown.key};
    hideRhyme();
    if (m_x.controls.zigen != nullptr) {
        m_x.controls.zigen->setCaption(
            QString::fromUtf8(shown.glyph.data(), static_cast<qsizetype>(shown.glyph.size())));
    }
    // Not announced: the spoken name of its key would be the answer.
    m_x.report.itemShown(shown.glyph);
    return true;
}

Verdict RadicalDrill::key(KeyCode keyCode, int modifiers)
{
    const int style = m_x.choices.displayStyle();
    // When nothing stands (after a hit, abandon or clear) there is no verdict and nothing is
    // reported.
    if (m_shown < 0 || isIgnoredPress(style, keyCode)) {
        return Verdict::NotJudged;
    }
    const bool correct = isCorrectPress(style, m_x.state.targetCode, keyCode, modifiers);
    const Radical& shown = radical();
    const char expected[] = {shown.key, '\0'};
    const std::string typed = keyName(keyCode);
    m_x.report.answerJudged(
        {.item = shown.glyph, .expected = expected, .typed = typed, .right = correct});
    if (correct) {
        hideRhyme();
        m_shown = -1; // answered: the next is drawn
        return Verdict::Hit;
    }
    // The same radical stays until hit, and comes back soon after.
    m_draw.missed(m_edition, m_shown);
    m_missed = true;
    const Target* target = findTarget(m_x.state.targetCode);
    if (m_x.data.rhymeTip && target != nullptr) {
        // The tip is given the number of the key cap to light; hideRhyme later sends -1 to take it
        // down.
        m_x.data.rhymeTip(number(target->lights));
    }
    return Verdict::Miss;
}

void RadicalDrill::hideRhyme()
{
    if (m_missed && m_x.data.rhymeTip) {
        m_x.data.rhymeTip(-1);
    }
    m_missed = false;
}

Drill::Abandoned RadicalDrill::abandon()
{
    // Its wrong keys were attempts each, counted as they came; the next
    // press on it was never made.
    const Abandoned abandoned = m_shown >= 0 ? Abandoned::Unanswered : Abandoned::Pending;
    m_shown = -1;
    hideRhyme();
    return abandoned;
}

void RadicalDrill::clear()
{
    m_shown = -1;
    hideRhyme();
    if (m_x.controls.zigen != nullptr) {
        m_x.controls.zigen->setCaption(QString());
    }
}

std::vector<std::string> RadicalDrill::items() const
{
    std::vector<std::string> items;
    const Edition edition = m_x.choices.edition();
    const std::span<const Radical> all = radicals(edition);
    for (const int index : drilledRadicals(edition, static_cast<int>(m_x.choices.level()))) {
        items.emplace_back(all[static_cast<std::size_t>(index)].glyph);
    }
    return items;
}

} // namespace kelvane
