/*
 * Runs the key practice: it draws a target from the style's set, drops it down the practice area
 * tick by tick, and judges each press against it. next and adopt both call place, which picks a
 * column and a font and resets the fall to step -2. tick then moves the label down by the level's
 * speed until it passes kFallBottomLimit.
 */
#include "engine/keydrill.h"

#include "engine/judging.h"
#include "engine/stylesets.h"
#include "engine/targetdraw.h"

#include <cmath>

namespace kelvane {

bool KeyDrill::next(std::span<const double> weights)
{
    // A direct uniform choice from the style set: every member equally
    // likely, unless the weak-key practice weighs them.
    PracticeState& state = m_x.state;
    const std::vector<TargetCode> set = styleSet(m_x.choices.displayStyle());
    state.targetCode = set[pickIndex(set.size(), weights, m_x.random.next())];
    place();
    m_x.sounds.newTarget(state.targetCode);
    m_x.report.targetDrawn(state.targetCode);
    return true;
}

void KeyDrill::adopt()
{
    place();
    m_x.report.targetDrawn(m_x.state.targetCode);
}

void KeyDrill::place()
{
    PracticeState& state = m_x.state;
    Label* falling = m_x.controls.xialuozifu;
    QFont font = falling->font();
    // Long-name targets get a smaller font and a narrower span so the wider caption stays in the
    // area: a random value of 0.5 puts x at 200 + 2100 = 2300 twips, against 3400 for a short
    // name.
    if (isLongNameCode(state.targetCode)) {
        font.setPointSizeF(38);
        state.fallX = 200 + std::floor(m_x.random.next() * 4200);
    } else {
        font.setPointSizeF(48);
        state.fallX = 200 + std::floor(m_x.random.next() * 6400);
    }
    if (falling->font() != font) {
        falling->setFont(font);
    }
    // Starting at -2 keeps the first ticks above the area: at level 3, tick one gives a top of
    // -90, tick two gives 0, and tick three gives 90.
    state.fallStep = -2;
}

Verdict KeyDrill::key(KeyCode keyCode, int modifiers)
{
    const int style = m_x.choices.displayStyle();
    // Shift and Caps Lock in a Shift-judging style are neither reported nor counted.
    if (isIgnoredPress(style, keyCode)) {
        return Verdict::NotJudged;
    }
    const bool correct = isCorrectPress(style, m_x.state.targetCode, keyCode, modifiers);
    m_x.report.pressJudged(keyCode, correct);
    return correct ? Verdict::Hit : Verdict::Miss;
}

Verdict KeyDrill::tick()
{
    PracticeState& state = m_x.state;
    ++state.fallStep;
    Label* falling = m_x.controls.xialuozifu;
    // The top checked here is the one set on the previous tick. Once it reaches 5475 twips, the
    // caption is cleared and the label goes back to the top.
    if (falling->topTwips() >= kFallBottomLimit) {
        // Fallen out: a missed attempt, silently.
        m_x.report.fellOut();
        falling->setCaption(QString());
        falling->moveTwips(falling->leftTwips(), 0);
        return Verdict::FellOut;
    }
    falling->setCaption(QString::fromStdString(fallingCaption(state.targetCode)));
    // At level 5, step 10 puts the label's top at 1500 twips.
    const int top = static_cast<int>(state.fallStep * m_x.choices.level() * 30);
    falling->moveTwips(static_cast<int>(state.fallX), top);
    return Verdict::NotJudged;
}

void KeyDrill::clear()
{
    m_x.controls.xialuozifu->setCaption(QString());
}

} // namespace kelvane
