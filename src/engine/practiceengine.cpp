#include "engine/practiceengine.h"

#include "chinese/messages.h"
#include "chinese/utf8.h"
#include "engine/judging.h"
#include "engine/numbers.h"
#include "engine/statistics.h"
#include "engine/stylesets.h"
#include "engine/targetdraw.h"
#include "engine/targets.h"
#include "window/windowdescription.h"

#include <algorithm>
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
      m_countdown(20, false, m_context.liveTimers, [this] { countdownTick(); }),
      m_text(m_c.wenzhang, m_context.poems, m_context.random, m_context.keyPresses)
{
}

void PracticeEngine::load()
{
    m_c.xialuozifu->move(m_c.xialuozifu->x(), 0);
    m_c.xialuozifu->setCaption(QString());
}

void PracticeEngine::jijiankaishi_Click()
{
    if (isCharacterStyle(displayStyle())) {
        const QString refusal = characterDrillRefusal();
        if (!refusal.isEmpty()) {
            jijiantingzhi_Click();
            showNote(refusal);
            return; // the drill does not start
        }
    }
    m_context.sounds.runStarting();
    jijiantingzhi_Click();
    // The text drill starts only with a passage to type; else it says in
    // one line why.
    if (isTextStyle(displayStyle()) &&
        !m_text.prepare(static_cast<int>(level()), kLevelItems,
                        static_cast<std::size_t>(std::max(0.0, total())))) {
        return;
    }
    if (isTextStyle(displayStyle())) {
        // Nothing typed shows no accuracy or speed: the last run's would
        // stand over the new passage.
        for (const int value : {kCountValue, kHitsValue, kAccuracyValue, kSpeedValue}) {
            m_c.Label3[value]->setCaption(fromStd(withSignBlank(0)));
        }
        m_shownAccuracy.reset();
        m_shownSpeed.reset();
    }
    // The falling label may have been stopped at the bottom, where the new
    // run's first tick would count a miss for a target nobody saw.
    m_c.xialuozifu->moveTwips(m_c.xialuozifu->leftTwips(), 0);
    m_state.count = 1;
    m_state.hits = 0;
    m_radicalDraw.reset();
    m_characterDraw.reset();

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
    if (m_context.observer != nullptr) {
        m_context.observer->runBegan(m_state.runStart);
    }
    zifu();
    m_timer1.setEnabled(true);
}

void PracticeEngine::jijiantingzhi_Click()
{
    stopRun(RunEnd::Stop);
}

void PracticeEngine::stopRun(RunEnd how)
{
    const bool wasRunning = isRunning();
    m_c.xialuozifu->setCaption(QString());
    if (m_c.zigen != nullptr) {
        m_c.zigen->setCaption(QString());
    }
    hideRadicalRhyme();
    m_state.radical = -1;
    m_state.character = -1;
    m_codeMatcher.reset();
    if (m_c.bianma != nullptr) {
        m_c.bianma->setCaption(QString());
    }
    // A missed code's note goes; why the drill cannot start stays.
    showNote(isCharacterStyle(displayStyle()) ? characterDrillRefusal() : QString());
    if (wasRunning && m_text.judge() != nullptr) {
        m_text.showFigures(m_context.clock.now() - m_state.runStart); // the run's last word
    }
    m_text.end();
    m_timer1.setEnabled(false);
    for (int i = 1; i <= 4; ++i) {
        m_c.daojishi[i]->hide();
    }
    if (wasRunning && m_context.observer != nullptr) {
        m_context.observer->runEnded(how, m_context.clock.now(), statisticsFigures());
    }
}

void PracticeEngine::endOfRunTest()
{
    if (isTextStyle(displayStyle())) {
        // The passage typed to its end, or as many characters as the total.
        const TextJudge* judge = m_text.judge();
        if (isRunning() && judge != nullptr &&
            (judge->isFinished() || static_cast<double>(judge->position()) >= total())) {
            stopRun(judge->position() >= judge->passage().size() ? RunEnd::PassageEnd
                                                                 : RunEnd::Total);
        }
        return;
    }
    if (m_state.count >= total() + 1) {
        stopRun(RunEnd::Total);
    }
}

void PracticeEngine::setDrawWeights(int style, std::vector<double> weights)
{
    m_drawWeightsStyle = style;
    m_drawWeights = std::move(weights);
}

std::span<const double> PracticeEngine::drawWeightsOf(int style) const
{
    return style == m_drawWeightsStyle ? std::span<const double>(m_drawWeights)
                                       : std::span<const double>();
}

std::vector<std::string> PracticeEngine::drilledItems() const
{
    std::vector<std::string> items;
    const int style = displayStyle();
    if (isRadicalStyle(style)) {
        const Edition edition = m_context.choices.edition();
        const std::span<const Radical> all = radicals(edition);
        for (const int index : drilledRadicals(edition, static_cast<int>(level()))) {
            items.emplace_back(all[static_cast<std::size_t>(index)].glyph);
        }
    } else if (isCharacterStyle(style)) {
        for (const WubiCharacter& character : drilledCharacters()) {
            items.push_back(encodeUtf8(character.character));
        }
    }
    return items;
}

void PracticeEngine::zifu()
{
    if (m_state.count >= total() + 1) {
        return; // the run has no further target
    }
    const int style = displayStyle();
    if (isRadicalStyle(style)) {
        drawRadical();
        return;
    }
    if (isCharacterStyle(style)) {
        drawCharacter();
        return;
    }
    if (isTextStyle(style)) {
        // One target stands for the whole passage; its characters are
        // judged as the input method commits them.
        m_state.targetCode = TargetCode{0};
        if (m_context.observer != nullptr) {
            m_context.observer->targetDrawn(m_state.targetCode, m_context.clock.now());
        }
        m_text.begin();
        return;
    }
    m_state.radical = -1;
    // A direct uniform choice from the style set: every member equally
    // likely, unless the weak-key practice weighs them.
    const std::vector<TargetCode> set = styleSet(style);
    const std::span<const double> weights = style == m_drawWeightsStyle
                                                ? std::span<const double>(m_drawWeights)
                                                : std::span<const double>();
    m_state.targetCode = set[pickIndex(set.size(), weights, m_context.random.next())];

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
    if (m_context.observer != nullptr) {
        m_context.observer->targetDrawn(m_state.targetCode, m_context.clock.now());
    }
}

void PracticeEngine::drawRadical()
{
    const Edition edition = m_context.choices.edition();
    const int index = m_radicalDraw.next(edition, static_cast<int>(level()),
                                         m_context.random.next(), drawWeightsOf(displayStyle()));
    const Radical& radical = radicals(edition)[static_cast<std::size_t>(index)];
    m_state.radical = index;
    m_state.radicalEdition = edition;
    m_state.targetCode = TargetCode{radical.key};
    hideRadicalRhyme();
    if (m_c.zigen != nullptr) {
        m_c.zigen->setCaption(
            QString::fromUtf8(radical.glyph.data(), static_cast<qsizetype>(radical.glyph.size())));
    }
    // Not announced: the spoken name of its key would be the answer.
    if (m_context.observer != nullptr) {
        m_context.observer->targetDrawn(m_state.targetCode, m_context.clock.now());
        m_context.observer->itemShown(radical.glyph, m_context.clock.now());
    }
}

void PracticeEngine::hideRadicalRhyme()
{
    if (m_state.radicalMissed && m_context.rhymeTip) {
        m_context.rhymeTip(-1);
    }
    m_state.radicalMissed = false;
}

bool PracticeEngine::isTargetKeyShown() const
{
    // The character drill's code is the answer: no key gives it away.
    return m_state.character < 0 && (m_state.radical < 0 || m_state.radicalMissed);
}

void PracticeEngine::drillChoicesChanged()
{
    if (!isCharacterStyle(displayStyle())) {
        if (m_state.character >= 0) {
            stopRun(RunEnd::Stop); // its keys would be judged as a code
        }
        return;
    }
    if (!m_wubiTable && m_wubiMessage.isEmpty() && m_context.wubiTableWanted) {
        m_context.wubiTableWanted();
    }
    const QString refusal = characterDrillRefusal();
    if (!refusal.isEmpty()) {
        if (m_state.character >= 0 || m_countingDown) {
            // Never 86 codes shown as 98 codes: the run ends.
            m_countingDown = false;
            m_countdown.setEnabled(false);
            stopRun(RunEnd::Stop);
        }
        showNote(refusal);
    } else if (m_state.character < 0) {
        showNote(QString());
    }
}

void PracticeEngine::setWubiTable(const WubiTableResult& result)
{
    m_wubiTable = result.table;
    m_wubiMessage = result.table ? QString() : result.message;
    if (isCharacterStyle(displayStyle()) && m_state.character < 0) {
        showNote(characterDrillRefusal());
    }
}

QString PracticeEngine::characterDrillRefusal() const
{
    // No package holds a table of the 98 codes.
    const WubiEdition& edition = wubiEdition(m_context.choices.edition());
    if (!edition.hasCharacterTable) {
        return QString::fromStdString(noCodeTableMessage(kCharacterDrill, edition));
    }
    return m_wubiMessage;
}

void PracticeEngine::showNote(const QString& text, NoteWidth width)
{
    if (m_c.shuoming == nullptr) {
        return;
    }
    // A refusal runs across the panel, over the empty character; a missed
    // code's rhymes stay beside the character.
    const int widthTwips = width == NoteWidth::BesideCharacter ? 2700 : 7035;
    const int pixels = twipsToPixels(widthTwips);
    if (m_c.shuoming->width() != pixels) {
        m_c.shuoming->resize(pixels, m_c.shuoming->height());
    }
    if (m_c.shuoming->text() != text) {
        m_c.shuoming->setCaption(text);
    }
}

std::span<const WubiCharacter> PracticeEngine::drilledCharacters() const
{
    if (!m_wubiTable) {
        return {};
    }
    return levelCharacters(*m_wubiTable, static_cast<int>(level()), kLevelItems);
}

const WubiCharacter* PracticeEngine::shownCharacter() const
{
    const std::span<const WubiCharacter> drilled = drilledCharacters();
    const auto index = static_cast<std::size_t>(m_state.character);
    return m_state.character >= 0 && index < drilled.size() ? &drilled[index] : nullptr;
}

std::string_view PracticeEngine::typedCode() const
{
    return m_codeMatcher ? m_codeMatcher->typed() : std::string_view();
}

void PracticeEngine::drawCharacter()
{
    const std::span<const WubiCharacter> drilled = drilledCharacters();
    if (drilled.empty()) {
        // The countdown outran the read, or the table went meanwhile.
        const QString refusal = characterDrillRefusal();
        stopRun(RunEnd::Stop);
        showNote(refusal.isEmpty() ? QString::fromStdString(tableReadingMessage()) : refusal);
        return;
    }
    if (!m_characterDraw || m_characterDrawSize != drilled.size()) {
        m_characterDraw = std::make_unique<CharacterDraw>(drilled.size(), m_context.random);
        m_characterDrawSize = drilled.size();
    }
    const std::size_t index = m_characterDraw->next(drawWeightsOf(displayStyle()));
    const WubiCharacter& character = drilled[index];
    m_state.character = static_cast<int>(index);
    m_codeMatcher.emplace(character.codes);
    // The target is the first key of its full code: what the history notes
    // as drawn.
    m_state.targetCode = TargetCode{character.fullCode()[0] - 'a' + 'A'};
    const char32_t glyph = character.character;
    if (m_c.zigen != nullptr) {
        m_c.zigen->setCaption(QString::fromUcs4(&glyph, 1));
    }
    if (m_c.bianma != nullptr) {
        m_c.bianma->setCaption(QString());
    }
    showNote(QString());
    if (m_context.observer != nullptr) {
        m_context.observer->targetDrawn(m_state.targetCode, m_context.clock.now());
        m_context.observer->itemShown(encodeUtf8(glyph), m_context.clock.now());
    }
}

void PracticeEngine::characterKey(KeyCode keyCode)
{
    const int code = number(keyCode);
    char key = 0;
    if (code >= 'A' && code <= 'Z') {
        key = static_cast<char>(code);
    } else if (code == ' ') {
        key = ' ';
    } else {
        return; // no key of a code: not judged
    }
    if (m_codeMatcher->isFinished()) {
        return; // the run's last character: the run is ending
    }
    const bool wasMissed = m_codeMatcher->isMissed();
    const KeyVerdict verdict = m_codeMatcher->press(key);
    switch (verdict) {
    case KeyVerdict::NotALetter:
        return;
    case KeyVerdict::Right:
        if (m_c.bianma != nullptr) {
            const std::string_view typed = m_codeMatcher->typed();
            m_c.bianma->setCaption(
                QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())));
        }
        m_context.sounds.hit();
        return;
    case KeyVerdict::Wrong: {
        m_context.sounds.miss();
        const std::span<const WubiCharacter> drilled = drilledCharacters();
        const auto index = static_cast<std::size_t>(m_state.character);
        if (!wasMissed && index < drilled.size()) {
            m_characterDraw->missed(index);
            // The full code, then each of its keys with its rhyme.
            const std::string& full = drilled[index].fullCode();
            QString note = QString::fromStdString(full);
            std::string seen;
            for (const char letter : full) {
                if (seen.find(letter) != std::string::npos) {
                    continue;
                }
                seen += letter;
                const char capital = static_cast<char>(letter - 'a' + 'A');
                note += QStringLiteral("\n");
                note += QLatin1Char(capital);
                note += QLatin1Char(' ');
                if (m_context.rhymeOf) {
                    note += QString::fromStdString(m_context.rhymeOf(capital));
                }
            }
            showNote(note, NoteWidth::BesideCharacter);
        }
        return;
    }
    case KeyVerdict::Finished:
        ++m_state.count;
        const bool clean = !m_codeMatcher->isMissed();
        if (clean) {
            ++m_state.hits;
        }
        if (m_context.observer != nullptr) {
            m_context.observer->pressJudged(keyCode, clean, m_context.clock.now());
        }
        zifu();
        m_context.sounds.hit();
        return;
    }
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
    if (m_state.character >= 0 && m_codeMatcher) {
        characterKey(keyCode);
        return;
    }
    if (isTextStyle(style)) {
        return; // typed through the input method, on the typing line
    }
    if (isIgnoredPress(style, keyCode)) {
        return;
    }
    ++m_state.count;
    const bool correct = isCorrectPress(style, m_state.targetCode, keyCode, modifiers);
    if (m_context.observer != nullptr) {
        m_context.observer->pressJudged(keyCode, correct, m_context.clock.now());
    }
    if (correct) {
        ++m_state.hits;
        zifu();
        m_context.sounds.hit();
    } else {
        m_context.sounds.miss();
        if (m_state.radical >= 0) {
            // The same radical stays until hit, and comes back soon after.
            m_radicalDraw.missed(m_state.radicalEdition, m_state.radical);
            m_state.radicalMissed = true;
            const Target* target = findTarget(m_state.targetCode);
            if (m_context.rhymeTip && target != nullptr) {
                m_context.rhymeTip(number(target->lights));
            }
        }
    }
}

void PracticeEngine::Timer1_Timer()
{
    const PanelTime time = splitRunTime(m_context.clock.now() - m_state.runStart);
    m_c.Label3[kMinutesValue]->setCaption(fromStd(zeroPadded(time.minutes, 2)));
    m_c.Label3[kSecondsValue]->setCaption(fromStd(zeroPadded(time.seconds, 2)));
    m_c.tenths->setCaption(fromStd(zeroPadded(time.tenths, 1)));
    if (m_state.radical >= 0 || m_state.character >= 0 || isTextStyle(displayStyle())) {
        // A radical or character stands still until it is typed; a passage
        // never falls.
        return;
    }

    ++m_state.fallStep;
    Label* falling = m_c.xialuozifu;
    if (falling->topTwips() >= kBottomLimit) {
        // Fallen out: a missed attempt, silently.
        ++m_state.count;
        if (m_context.observer != nullptr) {
            m_context.observer->fellOut(m_context.clock.now());
        }
        falling->setCaption(QString());
        falling->moveTwips(falling->leftTwips(), 0);
        zifu();
        return;
    }
    falling->setCaption(fromStd(fallingCaption(m_state.targetCode)));
    const int top = static_cast<int>(m_state.fallStep * level() * 30);
    falling->moveTwips(static_cast<int>(m_state.fallX), top);
}

void PracticeEngine::styleShown(int style)
{
    if (!isTextStyle(style) && m_text.isTyping()) {
        jijiantingzhi_Click();
    }
    m_text.styleShown(isTextStyle(style));
}

void PracticeEngine::textInput(const QString& commit, const QString& preedit)
{
    if (!isRunning() || !isTextStyle(displayStyle())) {
        return;
    }
    const TextJudge* judge = m_text.judge();
    const std::size_t before = judge->typed().size();
    // The run ends at the total: the characters of a commit past it are not taken.
    m_text.setLimit(static_cast<std::size_t>(std::ceil(std::max(0.0, total()))));
    m_text.inputMethod(commit, preedit);
    if (m_context.observer != nullptr) {
        const double now = m_context.clock.now();
        for (std::size_t i = before; i < judge->typed().size(); ++i) {
            m_context.observer->pressJudged(KeyCode{0}, judge->typedState(i) == TypedState::Right,
                                            now);
        }
    }
}

void PracticeEngine::textBackspace()
{
    if (isRunning() && isTextStyle(displayStyle())) {
        m_text.backspace();
    }
}

namespace {

// The panel's figures before they are written: accuracy and speed are
// none while there is nothing to show yet.
struct PanelFigures {
    double count = 0;
    bool countPastTotal = false;
    int hits = 0;
    std::optional<double> accuracy;
    std::optional<double> speed;
};

PanelFigures panelFigures(const PracticeEngine& engine, const TextJudge* judge,
                          const PracticeState& state, const EngineControls& c)
{
    const double totalValue = engine.total();
    int count = state.count;
    int hits = state.hits;
    int extra = 0;
    if (judge != nullptr) {
        // The characters of the passage passed, and those right; the
        // characters typed too many count against the accuracy as well.
        const TextFigures figures = judge->figures(0);
        count = figures.count;
        hits = figures.hits;
        extra = figures.extra;
    }
    PanelFigures figures;
    figures.countPastTotal = count > totalValue;
    figures.count = figures.countPastTotal ? totalValue : count;
    figures.hits = hits;
    figures.accuracy = extra > 0 ? accuracyPercent(hits, count + extra, count + extra)
                                 : accuracyPercent(hits, count, totalValue);
    const double minutes =
        shownMinutes(captionNumber(c.Label3[kMinutesValue]), captionNumber(c.Label3[kSecondsValue]),
                     captionNumber(c.tenths));
    figures.speed = charactersPerMinute(hits, minutes);
    return figures;
}

} // namespace

StatisticsCaptions PracticeEngine::statisticsCaptions() const
{
    const PanelFigures figures =
        panelFigures(*this, isTextStyle(displayStyle()) ? m_text.judge() : nullptr, m_state, m_c);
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
    const PanelFigures figures =
        panelFigures(*this, isTextStyle(displayStyle()) ? m_text.judge() : nullptr, m_state, m_c);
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
    if (isRunning() && isTextStyle(displayStyle())) {
        m_text.showFigures(m_context.clock.now() - m_state.runStart);
    }
    const StatisticsCaptions captions = statisticsCaptions();
    const RunFigures figures = statisticsFigures();
    m_c.Label3[kCountValue]->setCaption(captions.count);
    m_c.Label3[kHitsValue]->setCaption(captions.hits);
    if (captions.accuracy) {
        m_c.Label3[kAccuracyValue]->setCaption(*captions.accuracy);
        m_shownAccuracy = figures.accuracy;
    }
    if (captions.speed) {
        m_c.Label3[kSpeedValue]->setCaption(*captions.speed);
        m_shownSpeed = figures.speed;
    }
}

} // namespace kelvane
