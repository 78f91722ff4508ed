/*
 * Tests of the practice engine, driven through the window fixture with a manual clock and scripted
 * random draws so every run is repeatable. Each test calls the timer handlers itself:
 * countdownTick ends the five-second countdown, Timer1_Timer moves the falling target and the
 * clock, Timer2_Timer refreshes the result panel and Timer3_Timer checks the total. Results are
 * read from engine().state() and from the Label3 captions, whose leading space and design values
 * are part of what is checked. A run counts its first target as an attempt, so count starts at 1
 * and hits never exceed it.
 */
#include "engine/judging.h"
#include "engine/stylesets.h"
#include "fakes.h"
#include "settings/menuchoices.h"

#include <QKeyEvent>
#include <QTest>
#include <algorithm>

namespace kelvane::test {
namespace {

class Engine : public WindowTest {
protected:
    // Captions of Label3 used below: 0 level, 1 total, 2 seconds, 3 count, 4 hits, 5 accuracy, 6
    // minutes, 7 speed.
    QString shown(int value) { return controls().Label3[value]->text(); }
    void press(KeyCode keyCode, int modifiers = 0) { engine().Form_KeyDown(keyCode, modifiers); }
    // A hit whenever a run is counting, whatever the style, since expectedKey maps the current
    // target to its key.
    void pressTarget() { press(expectedKey(engine().state().targetCode)); }
    // Sound paths are expected under the test's temporary program folder.
    QString inProgram(const QString& relative) { return folder.path() + "/" + relative; }
};

// The shown number is five minus the rounded elapsed time: at 0.45 s it is 5, at 0.55 s it is 4,
// and from 4.55 s to 5.0 s it is 0.
TEST_F(Engine, CountdownShowsFiveToZeroThenStartsTheRun)
{
    window();
    engine().jijiankaishi_Click();
    struct Step {
        double at;
        const char* number;
    };
    // 5 for the first half second, 0 for the last, the others a second each.
    const std::vector<Step> steps = {{0.0, "5"},  {0.45, "5"}, {0.55, "4"},
                                     {1.45, "4"}, {1.55, "3"}, {2.55, "2"},
                                     {3.55, "1"}, {4.55, "0"}, {5.0, "0"}};
    // Steps are offsets from the clock at Start, not absolute times.
    const double t0 = clock.now();
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        clock.set(t0 + step.at);
        engine().countdownTick();
        EXPECT_EQ(controls().daojishi[2]->text(), step.number);
        EXPECT_EQ(controls().daojishi[4]->text(), step.number);
        for (int i = 1; i <= 4; ++i) {
            EXPECT_FALSE(controls().daojishi[i]->isHidden());
        }
        EXPECT_FALSE(engine().isRunning());
    }
    // Just past five seconds the run begins, and runStart is the time of that tick, not t0 + 5.
    clock.set(t0 + 5.01);
    engine().countdownTick();
    EXPECT_TRUE(engine().isRunning());
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(controls().daojishi[i]->isHidden());
    }
    EXPECT_DOUBLE_EQ(engine().state().runStart, t0 + 5.01);
}

// Stop hides the countdown, but the Start already given still begins the run once its five seconds
// are over (2 + 2 + 1.1 s here).
TEST_F(Engine, StopDuringTheCountdownHidesItButTheRunStillStarts)
{
    window();
    engine().jijiankaishi_Click();
    clock.advance(2);
    engine().countdownTick();
    engine().jijiantingzhi_Click();
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(controls().daojishi[i]->isHidden());
    }
    clock.advance(2);
    engine().countdownTick();
    EXPECT_TRUE(controls().daojishi[2]->isHidden()) << "the countdown must not reappear";
    clock.advance(1.1);
    engine().countdownTick();
    EXPECT_TRUE(engine().isRunning());
}

// The second Start restarts the five seconds: 3 + 4 s after the first is only 4 s after the
// second, so the run waits until 5.1 s after it.
TEST_F(Engine, StartDuringTheCountdownCountsDownAgain)
{
    window();
    engine().jijiankaishi_Click();
    clock.advance(3);
    engine().countdownTick();
    engine().jijiankaishi_Click();
    EXPECT_EQ(controls().daojishi[2]->text(), "5");
    clock.advance(4);
    engine().countdownTick();
    EXPECT_FALSE(engine().isRunning()) << "the second start's five seconds are not over";
    clock.advance(1.1);
    engine().countdownTick();
    EXPECT_TRUE(engine().isRunning());
}

// Three hits and one miss on top of the counted first target give count 5; after Start the panel
// reads count 1 and hits 0.
TEST_F(Engine, StartDuringARunResetsCountAndHits)
{
    startRun();
    for (int i = 0; i < 3; ++i) {
        pressTarget();
    }
    press(kNoKey);
    EXPECT_EQ(engine().state().count, 5);
    engine().jijiankaishi_Click();
    EXPECT_FALSE(engine().isRunning());
    window().Timer2_Timer();
    EXPECT_EQ(shown(3), " 1");
    EXPECT_EQ(shown(4), " 0");
}

// Accuracy rounds to a whole percent: 10 hits of 11 attempts is 90.9, shown as 91.
TEST_F(Engine, TenCorrectPressesGiveCountElevenHitsTenAccuracyNinetyOne)
{
    startRun();
    for (int i = 0; i < 10; ++i) {
        pressTarget();
    }
    window().Timer2_Timer();
    EXPECT_EQ(shown(3), " 11");
    EXPECT_EQ(shown(4), " 10");
    EXPECT_EQ(shown(5), " 91");
}

TEST_F(Engine, RunEndsByItselfAtTheTotal)
{
    struct Case {
        const char* total;
        int attemptsToEnd;
        const char* countShown;
    };
    // The total is read from the caption as its leading number.
    const std::vector<Case> cases = {{"10", 10, "10"}, {"  3", 3, "  3"}, {" 10.5", 11, " 10.5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        rebuild();
        controls().Label3[1]->setText(c.total);
        startRun();
        // Every attempt before the last leaves the run going through its tick.
        for (int i = 1; i < c.attemptsToEnd; ++i) {
            pressTarget();
            tick();
            ASSERT_TRUE(engine().isRunning()) << "ended early at attempt " << i;
        }
        // The last hit ends the run at the next tick, clearing the falling caption without drawing
        // another target.
        pressTarget();
        const TargetCode lastTarget = engine().state().targetCode;
        tick();
        EXPECT_FALSE(engine().isRunning());
        EXPECT_EQ(controls().xialuozifu->text(), "");
        EXPECT_EQ(shown(3), c.countShown);
        EXPECT_EQ(shown(4), QString::number(c.attemptsToEnd).prepend(' '));
        EXPECT_EQ(engine().state().targetCode, lastTarget) << "no target after the last attempt";
    }
}

// Twenty misses bring the count to 21; a total of 10 set afterwards ends the run when Timer3_Timer
// next checks it.
TEST_F(Engine, LoweringTheTotalBelowTheCountEndsTheRunAtTheNextTick)
{
    startRun();
    for (int i = 0; i < 20; ++i) {
        press(kNoKey);
    }
    controls().Label3[1]->setText("10");
    window().Timer3_Timer();
    EXPECT_FALSE(engine().isRunning());
}

TEST_F(Engine, UntouchedTargetFallsOutAfterItsTicks)
{
    struct Case {
        const char* level;
        int ticks;
    };
    // Ticks until an untouched target falls out, per level; leading spaces in the level caption
    // are ignored.
    const std::vector<Case> cases = {{"1", 186}, {"  3", 64}, {"5", 40}, {"10", 22}, {"20", 13}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        rebuild();
        controls().Label3[0]->setText(c.level);
        startRun();
        for (int t = 1; t < c.ticks; ++t) {
            engine().Timer1_Timer();
            ASSERT_EQ(engine().state().count, 1) << "fell out at tick " << t;
        }
        engine().Timer1_Timer();
        EXPECT_EQ(engine().state().count, 2);
        EXPECT_EQ(engine().state().hits, 0);
        EXPECT_EQ(controls().xialuozifu->y(), 0);
        // A new target restarts its fall at step -2, at the top.
        EXPECT_EQ(engine().state().fallStep, -2) << "a new target was drawn";
    }
}

// Start puts the falling character back at the top: a Stop that came after
// the tick that moved it to the bottom must not cost the next run a miss.
TEST_F(Engine, StartAfterAStopAtTheBottomBeginsAtTheTop)
{
    window();
    // At level 20 a target falls out on its 13th tick, so 12 ticks bring it to the bottom without
    // a miss.
    controls().Label3[0]->setText(QStringLiteral("20")); // falls out on the 13th tick
    startRun();
    for (int t = 1; t < 13; ++t) {
        engine().Timer1_Timer();
    }
    ASSERT_EQ(engine().state().count, 1);
    ASSERT_GE(controls().xialuozifu->topTwips(), 5475) << "at the bottom, about to fall out";
    engine().jijiantingzhi_Click();

    // Had Start not reset the position, the first tick of this run would drop the old bottom
    // position out as a miss.
    startRun();
    EXPECT_EQ(controls().xialuozifu->y(), 0);
    for (int t = 1; t < 13; ++t) {
        engine().Timer1_Timer();
        ASSERT_EQ(engine().state().count, 1) << "a miss at tick " << t << " of the new run";
    }
    engine().Timer1_Timer();
    EXPECT_EQ(engine().state().count, 2) << "the new run's first target falls its full way";
}

// Falling position in twips, shown at 15 twips to a pixel: each step moves level × 30 twips, so at
// the default level 3 step -1 is -90 twips, -6 px.
TEST_F(Engine, FallingCharacterMovesByLevelAndShowsItsCaption)
{
    window();
    // The first draw picks target '7' in style 0 and the second, 0.5, places it: 200 + 0.5 × 6400
    // = 3400 twips.
    random.script({drawFor(0, '7'), 0.5});
    startRun();
    EXPECT_EQ(engine().state().fallX, 200 + 3200);
    engine().Timer1_Timer(); // step -1
    EXPECT_EQ(controls().xialuozifu->text(), "7.");
    EXPECT_EQ(controls().xialuozifu->y(), -90 / 15);
    engine().Timer1_Timer(); // step 0
    engine().Timer1_Timer(); // step 1
    EXPECT_EQ(controls().xialuozifu->y(), 90 / 15);
    EXPECT_EQ(controls().xialuozifu->x(), 3400 / 15);
    controls().Label3[0]->setText("10");
    engine().Timer1_Timer(); // step 2 at the new level
    // Changing the level takes effect at the next tick: step 2 at level 10 is 600 twips, 40 px.
    EXPECT_EQ(controls().xialuozifu->y(), 2 * 10 * 30 / 15);
}

// In style 3, target 16 falls at 38 points over about 4200 twips, a letter at 48 points over about
// 6400: with draw 0.999, 0.999 × 4200 gives 4195 and 0.999 × 6400 gives 6393, truncated.
TEST_F(Engine, LongNameTargetsFallInTheSmallerFontOverANarrowerRange)
{
    window();
    checkOnly(controls().fengge1, 3);
    random.script({drawFor(3, 16), 0.999, drawFor(3, 'A'), 0.999});
    startRun();
    EXPECT_EQ(engine().state().targetCode, TargetCode{16});
    EXPECT_EQ(controls().xialuozifu->font().pointSizeF(), 38);
    EXPECT_EQ(engine().state().fallX, 200 + 4195);
    pressTarget();
    EXPECT_EQ(engine().state().targetCode, TargetCode{'A'});
    EXPECT_EQ(controls().xialuozifu->font().pointSizeF(), 48);
    EXPECT_EQ(engine().state().fallX, 200 + 6393);
}

TEST_F(Engine, ClockDisplaySplitsMinutesSecondsAndTenths)
{
    struct Case {
        double elapsed;
        const char* minutes;
        const char* seconds;
        const char* tenths;
    };
    // Minutes wrap at the hour and tenths are truncated: 3600.25 s shows 00:00 and 2, 0.95 s shows
    // tenths 9.
    const std::vector<Case> cases = {{75.02, "01", "15", "0"},
                                     {0.95, "00", "00", "9"},
                                     {3599.95, "59", "59", "9"},
                                     {3600.25, "00", "00", "2"},
                                     {3725.55, "02", "05", "5"}};
    startRun();
    const double start = engine().state().runStart;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        clock.set(start + c.elapsed);
        engine().Timer1_Timer();
        EXPECT_EQ(controls().Label3[6]->text(), c.minutes);
        EXPECT_EQ(controls().Label3[2]->text(), c.seconds);
        EXPECT_EQ(controls().Label2[14]->text(), c.tenths);
    }
}

// Speed uses the time Timer1_Timer last showed: 30 hits in 45 s is 40 a minute.
TEST_F(Engine, SpeedIsHitsPerMinuteOfTheShownTime)
{
    startRun();
    for (int i = 0; i < 30; ++i) {
        pressTarget();
    }
    clock.set(engine().state().runStart + 45);
    engine().Timer1_Timer();
    window().Timer2_Timer();
    EXPECT_EQ(shown(7), " 40");
}

// Before any run only count and hits are written; accuracy and speed keep their design captions
// without the leading space.
TEST_F(Engine, BeforeTheFirstRunThePanelShowsZeros)
{
    window();
    window().Timer2_Timer();
    EXPECT_EQ(shown(3), " 0");
    EXPECT_EQ(shown(4), " 0");
    EXPECT_EQ(shown(5), "0") << "accuracy keeps its design value";
    EXPECT_EQ(shown(7), "0") << "speed keeps its design value";
}

// Keys are judged only while a run is counting: not during the countdown,
// not after Stop, where even the target key neither counts nor sounds.
TEST_F(Engine, KeysOutsideARunChangeNothing)
{
    // Start draws the first target and counts it, so count is already 1 while the countdown
    // ignores both presses.
    window();
    engine().jijiankaishi_Click();
    press(kKeyA);
    pressTarget();
    EXPECT_EQ(engine().state().count, 1) << "during the countdown";
    EXPECT_EQ(engine().state().hits, 0);
    clock.advance(5.01);
    engine().countdownTick();
    pressTarget();
    ASSERT_EQ(engine().state().count, 2);
    ASSERT_EQ(engine().state().hits, 1);

    engine().jijiantingzhi_Click();
    const TargetCode target = engine().state().targetCode;
    // Cleared so any sound after Stop would be seen.
    players[kKeyChannel].calls.clear();
    players[kErrorChannel].calls.clear();
    pressTarget();
    // Any key but the target's: 66 when the target's key is A.
    press(expectedKey(target) == kKeyA ? KeyCode{66} : kKeyA);
    EXPECT_EQ(engine().state().count, 2) << "after Stop";
    EXPECT_EQ(engine().state().hits, 1);
    EXPECT_EQ(engine().state().targetCode, target);
    EXPECT_TRUE(players[kKeyChannel].calls.empty());
    EXPECT_TRUE(players[kErrorChannel].calls.empty());
}

// Alt+A pops up the File menu (wenjian) during a run and after Stop alike, without counting;
// adding Shift makes it an ordinary attempt.
TEST_F(Engine, AltAOpensTheFileMenuAndIsNeverCounted)
{
    startRun();
    press(kKeyA, AltBit);
    ASSERT_EQ(dialogs.popups.size(), 1u);
    EXPECT_EQ(dialogs.popups[0].menu, controls().wenjian);
    EXPECT_EQ(engine().state().count, 1);
    press(kKeyA, AltBit | ShiftBit);
    EXPECT_EQ(engine().state().count, 2) << "Shift+Alt+A is an ordinary press";
    engine().jijiantingzhi_Click();
    press(kKeyA, AltBit);
    EXPECT_EQ(dialogs.popups.size(), 2u);
}

// In style 11 the target 'A' needs Shift: lone Shift and Caps Lock are ignored, A alone and a lone
// Ctrl are misses, Shift+A is the hit.
TEST_F(Engine, AllCharactersStyleJudgesShiftExactly)
{
    window();
    checkOnly(controls().fengge1, 11);
    random.setFallback(drawFor(11, 'A'));
    startRun();
    ASSERT_EQ(engine().state().targetCode, TargetCode{'A'});
    press(kKeyShift, ShiftBit);
    press(kKeyCapsLock, 0);
    EXPECT_EQ(engine().state().count, 1) << "Shift and Caps Lock are not attempts";
    press(kKeyA, 0);
    EXPECT_EQ(engine().state().count, 2);
    EXPECT_EQ(engine().state().hits, 0);
    press(kKeyCtrl, CtrlBit);
    EXPECT_EQ(engine().state().count, 3);
    press(kKeyA, ShiftBit);
    EXPECT_EQ(engine().state().hits, 1);
}

// In style 0 a lone Shift is a miss, while Shift does not spoil the hit on A.
TEST_F(Engine, OtherStylesCountModifierPressesAsMisses)
{
    window();
    random.setFallback(drawFor(0, 'A'));
    startRun();
    press(kKeyShift, ShiftBit);
    EXPECT_EQ(engine().state().count, 2);
    EXPECT_EQ(engine().state().hits, 0);
    press(kKeyA, ShiftBit);
    EXPECT_EQ(engine().state().hits, 1);
}

// keySound is the index checked in shengyin1: 1 announces the next target by name (b after hitting
// A), 0 plays nothing, 4 plays the keystroke file; a miss by Ctrl plays the error sound only when
// cuowushengyin is checked.
TEST_F(Engine, SoundsOfHitsAndMisses)
{
    struct Case {
        int keySound;
        bool errorSound;
        bool hit;
        int channel;
        QString file; // "" when nothing plays
    };
    const QString spokenB = QStringLiteral("声音/字符声音/b");
    const std::vector<Case> cases = {
        {1, true, true, kKeyChannel, spokenB},                       // the new target is announced
        {0, true, true, kKeyChannel, ""},                            // silence
        {4, true, true, kKeyChannel, QStringLiteral("声音/音效/1")}, // the keystroke sound file
        {1, true, false, kErrorChannel, QStringLiteral("声音/音效/击键错误")},
        {1, false, false, kErrorChannel, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keySound << c.errorSound << c.hit);
        rebuild();
        for (auto& player : players) {
            player.calls.clear();
        }
        checkOnly(controls().shengyin1, c.keySound);
        controls().cuowushengyin->setChecked(c.errorSound);
        random.script({drawFor(0, 'A'), 0, drawFor(0, 'B'), 0});
        startRun();
        // Start already announced the first target on this channel.
        players[kKeyChannel].calls.clear();
        press(c.hit ? kKeyA : kKeyCtrl, 0);
        const auto played = players[c.channel].played();
        if (c.file.isEmpty()) {
            EXPECT_TRUE(played.empty());
        } else {
            ASSERT_EQ(played.size(), 1u);
            EXPECT_EQ(played[0], inProgram(c.file));
            // Each sound stops its channel before playing.
            EXPECT_EQ(players[c.channel].calls.front().kind, PlayerCall::Stop);
        }
        // Only two channels are checked, the key channel and the error channel.
        const int other = c.channel == 0 ? 1 : 0;
        EXPECT_TRUE(players[other].played().empty());
    }
}

// Style 8 announces even the first target, at Start.
TEST_F(Engine, EachNewTargetIsAnnouncedWhenSpokenNamesAreChosen)
{
    window();
    checkOnly(controls().fengge1, 8);
    random.setFallback(drawFor(8, '7'));
    startRun();
    ASSERT_EQ(players[kKeyChannel].played().size(), 1u);
    EXPECT_EQ(players[kKeyChannel].played()[0], inProgram("声音/字符声音/7"));
}

TEST_F(Engine, MissingSoundFilesOnlyMeanSilence)
{
    window();
    for (auto& player : players) {
        // Every player fails to open its file; judging must go on regardless.
        player.openResult = 1;
    }
    startRun();
    press(kNoKey);
    pressTarget();
    EXPECT_EQ(engine().state().hits, 1);
    EXPECT_TRUE(players[kKeyChannel].played().empty());
    EXPECT_TRUE(players[kErrorChannel].played().empty());
}

// Real Qt key events reach Form_KeyDown as virtual key codes: ';' without Shift misses the ':'
// target, Shift+';' hits it.
TEST_F(Engine, KeyEventsReachTheJudgeWithVirtualKeyCodes)
{
    Form1& form = window();
    checkOnly(controls().fengge1, 11);
    random.setFallback(drawFor(11, ':'));
    startRun();
    QTest::keyClick(&form, Qt::Key_Semicolon);
    EXPECT_EQ(engine().state().hits, 0);
    QTest::keyClick(&form, Qt::Key_Colon, Qt::ShiftModifier);
    EXPECT_EQ(engine().state().hits, 1);
    const int count = engine().state().count;
    QTest::keyClick(&form, Qt::Key_A, Qt::AltModifier);
    // The Alt key's own press is an attempt; the A pressed with it is not.
    EXPECT_EQ(engine().state().count, count + 1);
    EXPECT_EQ(dialogs.popups.size(), 1u);
}

TEST_F(Engine, HitsNeverExceedCountUnderAKeyStorm)
{
    window();
    // A larger total keeps the run going through more of the presses.
    controls().Label3[1]->setText("2000");
    random.setFallback(0.37);
    startRun();
    // A fixed linear congruential sequence makes the storm repeatable: the top byte is the key
    // code and bits 8 to 10 the modifiers.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int key = static_cast<int>(seed >> 24);
        const int modifiers = static_cast<int>((seed >> 8) & 7);
        press(KeyCode{key}, modifiers);
        if (i % 7 == 0) {
            tick();
        }
        ASSERT_LE(engine().state().hits, engine().state().count);
    }
}

// The run tells its sounds each moment once, in order; a target that falls
// out unpressed is a silent miss.
TEST(EngineMoments, TheRunReportsStartTargetsHitsAndMisses)
{
    // Records each moment the engine reports, in order, so the test compares the whole sequence at
    // once.
    struct RecordingSounds final : RunSounds {
        void runStarting() override { moments.push_back("start"); }
        void newTarget(TargetCode code) override
        {
            moments.push_back("target " + std::to_string(number(code)));
        }
        void hit() override { moments.push_back("hit"); }
        void miss() override { moments.push_back("miss"); }
        std::vector<std::string> moments;
    };
    // The engine is built alone, over the controls of a bare widget, with no window around it.
    QWidget form;
    Controls controls(&form);
    ManualClock clock;
    ScriptedRandom random;
    // Pairs of draws: a target, then its position, for A, B and C.
    random.script({drawFor(0, 'A'), 0, drawFor(0, 'B'), 0, drawFor(0, 'C'), 0});
    RecordingSounds sounds;
    const MenuChoices choices(ChoiceControls{.fengge1 = controls.fengge1,
                                             .level = controls.Label3[kLevelValue],
                                             .total = controls.Label3[kTotalValue]});
    PracticeEngine engine(EngineContext{{.xialuozifu = controls.xialuozifu,
                                         .daojishi = controls.daojishi,
                                         .Label3 = controls.Label3,
                                         .tenths = controls.Label2[kTenthsLabel]},
                                        choices,
                                        clock,
                                        random,
                                        sounds,
                                        false,
                                        {}});
    // Start, then past the countdown; the first target, 65, is announced at the start.
    engine.jijiankaishi_Click();
    clock.advance(5.01);
    engine.countdownTick();
    // The first press hits A and B is announced before the hit; the second press misses B, which
    // stays the target.
    engine.Form_KeyDown(kKeyA, 0);
    engine.Form_KeyDown(kKeyA, 0);
    engine.Form_KeyDown(kKeyA, AltBit); // the File menu, not an attempt
    // Count 3 after the two presses; B falling out makes it 4 and draws C, with no miss reported
    // for the fall.
    while (engine.state().count < 4) {
        engine.Timer1_Timer(); // B falls out
    }
    EXPECT_EQ(sounds.moments, (std::vector<std::string>{"start", "target 65", "target 66", "hit",
                                                        "miss", "target 67"}));
}

} // namespace
} // namespace kelvane::test
