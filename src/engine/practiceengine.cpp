/*
 * Runs a practice session around whichever drill the display style names. Start stops any run, has
 * the drill prepare, and drives a 20 ms countdown. When five seconds have passed, that countdown
 * stamps the run start, enables the 100 ms run clock and asks the drill for its first target. Key
 * presses and clock ticks go to the current drill; the Verdict it returns is applied to the shared
 * PracticeState through apply, which also plays sounds and draws the next target. The enabled run
 * clock is what marks a run as counting. Stopping gathers the drill's figures, clears every drill
 * and tells the optional observer.
 */
#include "engine/practiceengine.h"

#include "engine/judging.h"
#include "engine/keydrill.h"
#include "engine/numbers.h"
#include "engine/statistics.h"
#include "engine/stylesets.h"
#include "engine/unavailabledrill.h"
#include "window/windowdescription.h"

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
    // A missing label reads as 0; otherwise the leading decimal of the caption is taken, so " 12"
    // gives 12.
    return label == nullptr ? 0 : leadingNumber(label->text().toStdString());
}

} // namespace

// m_c refers into m_context, so m_context must be built first. Both tickers start disabled.
PracticeEngine::PracticeEngine(EngineContext context)
    : m_context(std::move(context)), m_c(m_context.controls),
      m_timer1(100, false, m_context.liveTimers, [this] { Timer1_Timer(); }),
      m_countdown(20, false, m_context.liveTimers, [this] { countdownTick(); })
{
    // The key drill is made at once so m_current is never null, even before any style is shown.
    m_current = &drillOf(DrillKind::Keys);
}

PracticeEngine::~PracticeEngine() = default;

Drill& PracticeEngine::drillOf(DrillKind kind)
{
    // operator[] adds an empty entry on first request. Both branches below leave it non-null,
    // since a kind that makeDrill cannot make becomes an UnavailableDrill.
    std::unique_ptr<Drill>& drill = m_drills[kind];
    if (!drill) {
        // One shared empty data block serves every drill context built here.
        static const DrillData kNoData;
        const DrillContext context{.controls = m_c,
                                   .choices = m_context.choices,
                                   .random = m_context.random,
                                   .sounds = m_context.sounds,
                                   .state = m_state,
                                   .report = *this,
                                   .data = kNoData,
                                   .wubi = m_wubi};
        if (kind == DrillKind::Keys) {
            drill = std::make_unique<KeyDrill>(context);
        } else {
            if (m_context.makeDrill) {
                drill = m_context.makeDrill(kind, context);
            }
            if (!drill) {
                drill = std::make_unique<UnavailableDrill>(kind, context);
            }
        }
    }
    return *drill;
}

Drill& PracticeEngine::drillOfStyle(int style)
{
    return drillOf(practiceStyle(style).drill);
}

void PracticeEngine::load()
{
    m_c.xialuozifu->move(m_c.xialuozifu->x(), 0);
    m_c.xialuozifu->setCaption(QString());
}

void PracticeEngine::jijiankaishi_Click()
{
    // The drill is chosen from the display style as it stands when Start is pressed.
    m_current = &drillOfStyle(displayStyle());
    m_context.sounds.runStarting();
    // Any counting run is ended first, so its figures reach the observer before the counts below
    // are reset.
    jijiantingzhi_Click();
    if (!m_current->prepare()) {
        return; // it said why
    }
    if (m_current->counts()) {
        // A drill that counts for itself starts from nothing typed: the last
        // run's accuracy and speed would stand over the new one.
        for (const int value : {kCountValue, kHitsValue, kAccuracyValue, kSpeedValue}) {
            m_c.Label3[value]->setCaption(fromStd(withSignBlank(0)));
        }
        m_shownAccuracy.reset();
        m_shownSpeed.reset();
    }
    // The falling label may have been stopped at the bottom, where the new
    // run's first tick would count a miss for a target nobody saw.
    m_c.xialuozifu->moveTwips(m_c.xialuozifu->leftTwips(), 0);
    // count is the number of the attempt in progress, so a fresh run starts at 1 with no hits.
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
    // This first tick shows "5" at once instead of waiting 20 ms.
    countdownTick();
}

void PracticeEngine::countdownTick()
{
    if (!m_countingDown) {
        return;
    }
    // The absolute difference is used, so a clock reading earlier than the start still counts as
    // time passed.
    const double elapsed = std::abs(m_context.clock.now() - m_countdownStart);
    // Labels 2 and 4 carry the figure. With 0.2 s elapsed, 4.8 shows 5; at 2.5 s, 2.5 rounds to
    // even and shows 2; just past 5 s, -0.01 shows 0.
    const int shown = static_cast<int>(roundHalfEven(5 - elapsed));
    for (int i : {2, 4}) {
        m_c.daojishi[i]->setCaption(QString::number(shown));
    }
    // The run begins only on the first tick after five seconds have passed.
    if (elapsed <= 5) {
        return;
    }
    m_countingDown = false;
    m_countdown.setEnabled(false);
    for (int i = 1; i <= 4; ++i) {
        m_c.daojishi[i]->hide();
    }
    m_state.runStart = m_context.clock.now();
    m_items.begin();
    m_leftFigures = {};
    if (m_context.observer != nullptr) {
        m_context.observer->runBegan(m_state.runStart);
    }
    // The run clock is enabled before begin and zifu, because isRunning reads it; a stopRun from
    // zifu then sees a counting run and reports it.
    m_timer1.setEnabled(true);
    m_current->begin();
    zifu();
}

void PracticeEngine::jijiantingzhi_Click()
{
    stopRun(RunEnd::Stop);
}

void PracticeEngine::endRun(RunEnd how)
{
    stopRun(how);
}

void PracticeEngine::stopRun(RunEnd how)
{
    // This is read before the run clock is disabled below, which would make it false.
    const bool wasRunning = isRunning();
    std::optional<DrillFigures> figures;
    if (wasRunning) {
        // The item left standing: a miss where it was begun and missed, no
        // attempt where it was never tried.
        if (m_current->abandon() == Drill::Abandoned::Unanswered && m_state.count <= total()) {
            m_state.count = std::max(0, m_state.count - 1);
        }
        const double elapsed = m_context.clock.now() - m_state.runStart;
        m_current->showFigures(elapsed); // the run's last word
        figures = m_current->figures(elapsed);
        // A drill with no text of its own ends with the text kept from a drill left earlier in the
        // run by styleShown.
        if (!figures->text) {
            figures->text = std::move(m_leftFigures.text);
        }
        figures->items = m_items.take();
    }
    m_timer1.setEnabled(false);
    m_c.xialuozifu->setCaption(QString());
    // Every drill made so far is cleared, not only the current one.
    for (const auto& [kind, drill] : m_drills) {
        drill->clear();
    }
    for (int i = 1; i <= 4; ++i) {
        m_c.daojishi[i]->hide();
    }
    // The observer is told only for a run that was counting. statisticsFigures reads the current
    // drill and the panel captions as they stand after the clearing.
    if (figures && m_context.observer != nullptr) {
        m_context.observer->runEnded(how, m_context.clock.now(), statisticsFigures(), *figures);
    }
}

void PracticeEngine::endOfRunTest()
{
    if (!isRunning()) {
        return;
    }
    if (const std::optional<RunEnd> how = m_current->runEnd(m_state, total())) {
        stopRun(*how);
    }
}

void PracticeEngine::setDrawWeights(int style, std::vector<double> weights)
{
    m_drawWeightsStyle = style;
    m_drawWeights = std::move(weights);
}

std::span<const double> PracticeEngine::drawWeightsOf(int style) const
{
    // Weights set for another style give an empty span, so this style draws every member alike.
    return style == m_drawWeightsStyle ? std::span<const double>(m_drawWeights)
                                       : std::span<const double>();
}

std::vector<std::string> PracticeEngine::drilledItems() const
{
    // find is used instead of drillOf so that nothing is created here. A style whose drill has not
    // been made yet gives no items.
    const auto found = m_drills.find(practiceStyle(displayStyle()).drill);
    return found == m_drills.end() ? std::vector<std::string>() : found->second->items();
}

void PracticeEngine::zifu()
{
    // With total 20, count reaches 21 after the twentieth attempt and nothing more is drawn.
    if (m_state.count >= total() + 1) {
        return; // the run has no further target
    }
    if (!m_current->next(drawWeightsOf(displayStyle()))) {
        stopRun(RunEnd::Stop); // nothing to draw: the drill says why
    }
}

bool PracticeEngine::isTargetKeyShown() const
{
    return m_current->isTargetKeyShown();
}

DrillLabels PracticeEngine::labelsOf(int style)
{
    return drillOfStyle(style).labels();
}

void PracticeEngine::drillChoicesChanged()
{
    // When the drill refuses, the countdown is cancelled as well: stopRun alone leaves
    // m_countingDown set, and the run would still begin when the five seconds end.
    if (m_current->choicesChanged(isRunning() || m_countingDown)) {
        m_countingDown = false;
        m_countdown.setEnabled(false);
        stopRun(RunEnd::Stop);
    }
}

void PracticeEngine::setWubiTable(const WubiTableResult& result)
{
    m_wubi.table = result.table;
    m_wubi.codeDrills = result.codeDrills;
    // The message is kept only when no table came with it.
    m_wubi.message = result.table ? QString() : result.message;
    m_current->dataArrived();
}

void PracticeEngine::styleShown(int style)
{
    Drill& next = drillOfStyle(style);
    Drill& left = *m_current;
    // Several styles can name the same drill kind; then the drill is only shown again.
    if (&next == &left) {
        next.shown(true);
        return;
    }
    left.shown(false);
    next.shown(true);
    if (!isRunning()) {
        left.clear();
        m_current = &next;
        return;
    }
    // A run goes on under the new style's drill: the item left is given up,
    // what the drill left ends with is kept for the run's end.
    Drill::Handover handover = next.takeOver();
    // When the drill left has no key target, there is nothing to keep, so a new target is drawn
    // instead.
    if (handover == Drill::Handover::KeepTarget && !left.hasKeyTarget()) {
        handover = Drill::Handover::DrawNext; // nothing to keep
    }
    // Stop runs while m_current is still the drill left, so that drill's figures end the run; the
    // switch comes after.
    if (handover == Drill::Handover::Stop) {
        jijiantingzhi_Click();
        m_current = &next;
        return;
    }
    // If the drill left counted 7 attempts with 5 hits, the new drill starts at attempt 8 with 5
    // hits. abandon is called only when the drill left keeps no counts.
    if (const std::optional<Drill::Counts> counts = left.counts()) {
        // The next attempt follows those the left drill counted.
        m_state.count = counts->count + 1;
        m_state.hits = counts->hits;
    } else if (left.abandon() == Drill::Abandoned::Missed && m_state.count <= total()) {
        ++m_state.count; // the miss was an attempt: the next item is the next one
    }
    // The drill left is measured at the moment of the switch. Its text waits in m_leftFigures
    // until stopRun.
    DrillFigures figures = left.figures(m_context.clock.now() - m_state.runStart);
    if (figures.text) {
        m_leftFigures.text = std::move(figures.text);
    }
    left.clear();
    m_current = &next;
    // prepare runs after the switch, so a refusal stops the run under the new drill.
    if (!next.prepare()) {
        jijiantingzhi_Click(); // it said why
        return;
    }
    next.begin();
    if (handover == Drill::Handover::KeepTarget) {
        next.adopt();
    } else {
        zifu();
    }
}

// Only Miss, Hit, DoneAfterMiss and FellOut count an attempt. KeyRight and KeyWrong only sound.
// Miss keeps the target, while the other three draw the next one; only Hit adds a hit, and FellOut
// plays no sound.
void PracticeEngine::apply(Verdict verdict)
{
    switch (verdict) {
    case Verdict::NotJudged:
        return;
    case Verdict::KeyRight:
        m_context.sounds.hit();
        return;
    case Verdict::KeyWrong:
        m_context.sounds.miss();
        return;
    case Verdict::Miss:
        ++m_state.count;
        m_context.sounds.miss();
        return;
    case Verdict::Hit:
    case Verdict::DoneAfterMiss:
        ++m_state.count;
        if (verdict == Verdict::Hit) {
            ++m_state.hits;
        }
        zifu();
        m_context.sounds.hit();
        return;
    case Verdict::FellOut:
        ++m_state.count;
        zifu();
        return;
    }
}

void PracticeEngine::Form_KeyDown(KeyCode keyCode, int modifiers)
{
    // The menu shortcut is honoured whether or not a run is counting.
    if (isMenuShortcut(keyCode, modifiers)) {
        if (m_context.popupFileMenu) {
            m_context.popupFileMenu();
        }
        return;
    }
    if (!isRunning()) {
        return;
    }
    apply(m_current->key(keyCode, modifiers));
}

void PracticeEngine::Timer1_Timer()
{
    const PanelTime time = splitRunTime(m_context.clock.now() - m_state.runStart);
    // These captions are read back by panelFigures for the speed, so speed follows the time shown
    // on the panel rather than the clock itself.
    m_c.Label3[kMinutesValue]->setCaption(fromStd(zeroPadded(time.minutes, 2)));
    m_c.Label3[kSecondsValue]->setCaption(fromStd(zeroPadded(time.seconds, 2)));
    m_c.tenths->setCaption(fromStd(zeroPadded(time.tenths, 1)));
    if (isRunning()) {
        apply(m_current->tick());
    }
}

void PracticeEngine::textInput(const QString& commit, const QString& preedit)
{
    if (isRunning()) {
        m_current->commit(commit, preedit);
    }
}

void PracticeEngine::textBackspace()
{
    if (isRunning()) {
        m_current->backspace();
    }
}

void PracticeEngine::targetDrawn(TargetCode targetCode)
{
    if (m_context.observer != nullptr) {
        m_context.observer->targetDrawn(targetCode, m_context.clock.now());
    }
}

void PracticeEngine::pressJudged(KeyCode keyCode, bool correct)
{
    if (m_context.observer != nullptr) {
        m_context.observer->pressJudged(keyCode, correct, m_context.clock.now());
    }
}

void PracticeEngine::fellOut()
{
    if (m_context.observer != nullptr) {
        m_context.observer->fellOut(m_context.clock.now());
    }
}

void PracticeEngine::itemShown(std::string_view item)
{
    // One timestamp serves both the item accumulator and the observer, so their records agree.
    const double now = m_context.clock.now();
    m_items.itemShown(item, now);
    if (m_context.observer != nullptr) {
        m_context.observer->itemShown(item, now);
    }
}

void PracticeEngine::answerJudged(const Answer& answer)
{
    const double now = m_context.clock.now();
    m_items.answered(answer.right, now);
    if (m_context.observer != nullptr) {
        m_context.observer->answerJudged(answer, now);
    }
}

namespace {

// The panel's figures before they are written: accuracy and speed are
// none while there is nothing to show yet.
struct PanelFigures {
    double count = 0;
    // Set when the attempts exceed the total; the count caption then copies the total's caption.
    bool countPastTotal = false;
    int hits = 0;
    std::optional<double> accuracy;
    std::optional<double> speed;
};

// The count is capped at the total. With extra presses, accuracy is taken over count plus extra;
// otherwise it is taken over count, with the total as accuracyPercent's third argument. Speed is
// hits over the minutes read back from the clock captions.
PanelFigures panelFigures(double totalValue, Drill::Counts counts, const EngineControls& c)
{
    PanelFigures figures;
    // For example, count 51 with total 50 sets the flag, and the count becomes 50.
    figures.countPastTotal = counts.count > totalValue;
    figures.count = figures.countPastTotal ? totalValue : counts.count;
    figures.hits = counts.hits;
    figures.accuracy = counts.extra > 0 ? accuracyPercent(counts.hits, counts.count + counts.extra,
                                                          counts.count + counts.extra)
                                        : accuracyPercent(counts.hits, counts.count, totalValue);
    const double minutes =
        shownMinutes(captionNumber(c.Label3[kMinutesValue]), captionNumber(c.Label3[kSecondsValue]),
                     captionNumber(c.tenths));
    figures.speed = charactersPerMinute(counts.hits, minutes);
    return figures;
}

} // namespace

StatisticsCaptions PracticeEngine::statisticsCaptions() const
{
    const PanelFigures figures = panelFigures(
        total(), m_current->counts().value_or(Drill::Counts{m_state.count, m_state.hits}), m_c);
    StatisticsCaptions captions;
    if (!figures.countPastTotal) {
        captions.count = fromStd(withSignBlank(figures.count));
    } else {
        captions.count = m_c.Label3[kTotalValue]->text();
    }
    captions.hits = fromStd(withSignBlank(figures.hits));
    if (figures.accuracy) {
        captions.accuracy = fromStd(withSignBlank(*figures.accuracy));
    }
    if (figures.speed) {
        captions.speed = fromStd(withSignBlank(*figures.speed));
    }
    return captions;
}

RunFigures PracticeEngine::statisticsFigures() const
{
    const PanelFigures figures = panelFigures(
        total(), m_current->counts().value_or(Drill::Counts{m_state.count, m_state.hits}), m_c);
    RunFigures run;
    run.count = figures.count;
    run.hits = figures.hits;
    // Kept as last shown, or as the panel was laid out before any refresh.
    run.accuracy = figures.accuracy.value_or(
        m_shownAccuracy.value_or(captionNumber(m_c.Label3[kAccuracyValue])));
    run.speed =
        figures.speed.value_or(m_shownSpeed.value_or(captionNumber(m_c.Label3[kSpeedValue])));
    return run;
}

void PracticeEngine::refreshStatistics()
{
    // A counting drill shows its own figures first, before the shared captions are worked out.
    if (isRunning()) {
        m_current->showFigures(m_context.clock.now() - m_state.runStart);
    }
    const StatisticsCaptions captions = statisticsCaptions();
    const RunFigures figures = statisticsFigures();
    m_c.Label3[kCountValue]->setCaption(captions.count);
    m_c.Label3[kHitsValue]->setCaption(captions.hits);
    if (captions.accuracy) {
        m_c.Label3[kAccuracyValue]->setCaption(*captions.accuracy);
        // What was written is remembered so that statisticsFigures can report it while later
        // refreshes have nothing new.
        m_shownAccuracy = figures.accuracy;
    }
    if (captions.speed) {
        m_c.Label3[kSpeedValue]->setCaption(*captions.speed);
        m_shownSpeed = figures.speed;
    }
}

} // namespace kelvane
