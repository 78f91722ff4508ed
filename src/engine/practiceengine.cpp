#include "engine/practiceengine.h"

#include "engine/judging.h"
#include "engine/numbers.h"
#include "engine/statistics.h"
#include "engine/stylesets.h"

#include <cmath>

namespace kelvane {
namespace {

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// The caption of a label as the run reads numbers from it.
double captionNumber(const QLabel* label)
{
    return label == nullptr ? 0 : leadingNumber(label->text().toStdString());
}

} // namespace

PracticeEngine::PracticeEngine(EngineContext context)
    : m_context(std::move(context)), m_c(m_context.controls),
      m_timer1(100, false, m_context.liveTimers, [this] { Timer1_Timer(); }),
      m_countdown(20, false, m_context.liveTimers, [this] { countdownTick(); })
{
}

void PracticeEngine::load()
{
    m_c.xialuozifu->move(m_c.xialuozifu->x(), 0);
    m_c.xialuozifu->setCaption(QString());
}

void PracticeEngine::jijiankaishi_Click()
{
    m_context.sounds.runStarting();
    jijiantingzhi_Click();
    // The falling label may have been stopped at the bottom, where the new
    // run's first tick would count a miss for a target nobody saw.
    m_c.xialuozifu->moveTwips(m_c.xialuozifu->leftTwips(), 0);
    m_state.count = 1;
    m_state.hits = 0;

    // The countdown keeps the window responsive: it is driven by its own
    // ticks. A Start during a countdown starts it again from five; a Stop
    // hides the labels but the run still begins when the five seconds end.
    m_countdownStart = m_context.clock.now();
    for (int i = 1; i <= 4; ++i) {
        m_c.daojishi[i]->show();
    }
    m_countingDown = true;
    m_countdown.setEnabled(true);
    countdownTick();
}

void PracticeEngine::countdownTick()
{
    if (!m_countingDown) {
        return;
    }
    const double elapsed = std::abs(m_context.clock.now() - m_countdownStart);
    const int shown = static_cast<int>(roundHalfEven(5 - elapsed));
    for (int i : {2, 4}) {
        m_c.daojishi[i]->setCaption(QString::number(shown));
    }
    if (elapsed <= 5) {
        return;
    }
    m_countingDown = false;
    m_countdown.setEnabled(false);
    for (int i = 1; i <= 4; ++i) {
        m_c.daojishi[i]->hide();
    }
    m_state.runStart = m_context.clock.now();
    zifu();
    m_timer1.setEnabled(true);
}

void PracticeEngine::jijiantingzhi_Click()
{
    m_c.xialuozifu->setCaption(QString());
    m_timer1.setEnabled(false);
    for (int i = 1; i <= 4; ++i) {
        m_c.daojishi[i]->hide();
    }
}

void PracticeEngine::endOfRunTest()
{
    if (m_state.count >= total() + 1) {
        jijiantingzhi_Click();
    }
}

void PracticeEngine::zifu()
{
    if (m_state.count >= total() + 1) {
        return; // the run has no further target
    }
    // A direct uniform choice from the style set: every member equally likely.
    const std::vector<TargetCode> set = styleSet(displayStyle());
    const auto pick = static_cast<std::size_t>(std::floor(m_context.random.next() * set.size()));
    m_state.targetCode = set[std::min(pick, set.size() - 1)];

    QFont font = m_c.xialuozifu->font();
    if (isLongNameCode(m_state.targetCode)) {
        font.setPointSizeF(38);
        m_state.fallX = 200 + std::floor(m_context.random.next() * 4200);
    } else {
        font.setPointSizeF(48);
        m_state.fallX = 200 + std::floor(m_context.random.next() * 6400);
    }
    if (m_c.xialuozifu->font() != font) {
        m_c.xialuozifu->setFont(font);
    }
    m_state.fallStep = -2;
    m_context.sounds.newTarget(m_state.targetCode);
}

void PracticeEngine::Form_KeyDown(KeyCode keyCode, int modifiers)
{
    if (isMenuShortcut(keyCode, modifiers)) {
        if (m_context.popupFileMenu) {
            m_context.popupFileMenu();
        }
        return;
    }
    if (!isRunning()) {
        return;
    }
    const int style = displayStyle();
    if (isIgnoredPress(style, keyCode)) {
        return;
    }
    ++m_state.count;
    if (isCorrectPress(style, m_state.targetCode, keyCode, modifiers)) {
        ++m_state.hits;
        zifu();
        m_context.sounds.hit();
    } else {
        m_context.sounds.miss();
    }
}

void PracticeEngine::Timer1_Timer()
{
    const PanelTime time = splitRunTime(m_context.clock.now() - m_state.runStart);
    m_c.Label3[kMinutesValue]->setCaption(fromStd(zeroPadded(time.minutes, 2)));
    m_c.Label3[kSecondsValue]->setCaption(fromStd(zeroPadded(time.seconds, 2)));
    m_c.tenths->setCaption(fromStd(zeroPadded(time.tenths, 1)));

    ++m_state.fallStep;
    Label* falling = m_c.xialuozifu;
    if (falling->topTwips() >= kBottomLimit) {
        // Fallen out: a missed attempt, silently.
        ++m_state.count;
        falling->setCaption(QString());
        falling->moveTwips(falling->leftTwips(), 0);
        zifu();
        return;
    }
    falling->setCaption(fromStd(fallingCaption(m_state.targetCode)));
    const int top = static_cast<int>(m_state.fallStep * level() * 30);
    falling->moveTwips(static_cast<int>(m_state.fallX), top);
}

void PracticeEngine::refreshStatistics()
{
    const double totalValue = total();
    const int count = m_state.count;
    const int hits = m_state.hits;
    if (count <= totalValue) {
        m_c.Label3[kCountValue]->setCaption(fromStd(withSignBlank(count)));
    } else {
        m_c.Label3[kCountValue]->setCaption(m_c.Label3[kTotalValue]->text());
    }
    m_c.Label3[kHitsValue]->setCaption(fromStd(withSignBlank(hits)));
    if (const auto accuracy = accuracyPercent(hits, count, totalValue)) {
        m_c.Label3[kAccuracyValue]->setCaption(fromStd(withSignBlank(*accuracy)));
    }
    const double minutes =
        shownMinutes(captionNumber(m_c.Label3[kMinutesValue]),
                     captionNumber(m_c.Label3[kSecondsValue]), captionNumber(m_c.tenths));
    if (const auto speed = charactersPerMinute(hits, minutes)) {
        m_c.Label3[kSpeedValue]->setCaption(fromStd(withSignBlank(*speed)));
    }
}

} // namespace kelvane
