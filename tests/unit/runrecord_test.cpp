#include "history/runrecord.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

RunPanel somePanel()
{
    RunPanel panel;
    panel.style = 2;
    panel.styleCaption = "caption";
    panel.hits = 2;
    return panel;
}

TEST(RunAccumulator, SumsEachTargetsShowingsHitsMissesReactionAndWrongKeys)
{
    RunAccumulator run;
    run.begin(100.0, "2026-12-13T10:00:00+08:00");
    run.targetDrawn(TargetCode{65}, 100.0);
    run.pressJudged(KeyCode{66}, false, 100.2); // B instead of A
    run.pressJudged(KeyCode{66}, false, 100.3);
    run.pressJudged(KeyCode{83}, false, 100.4);
    run.pressJudged(KeyCode{65}, true, 100.5004); // 500.4 ms after A appeared
    run.targetDrawn(TargetCode{66}, 100.5);
    run.fellOut(101.5); // a fall out is a miss, no wrong key
    run.targetDrawn(TargetCode{65}, 101.5);
    run.pressJudged(KeyCode{65}, true, 101.75);
    run.targetDrawn(TargetCode{67}, 101.75);

    const std::optional<RunRecord> record =
        run.end(RunEnd::Stop, 102.0, "2026-12-13T10:00:07+08:00", somePanel());
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->startedAt, "2026-12-13T10:00:00+08:00");
    EXPECT_EQ(record->endedAt, "2026-12-13T10:00:07+08:00");
    EXPECT_EQ(record->endedBy, RunEnd::Stop);
    EXPECT_EQ(record->panel, somePanel());
    EXPECT_EQ(record->runMs, 2000);
    const std::vector<TargetFigures> expected = {
        {.target = TargetCode{65},
         .shown = 2,
         .hits = 2,
         .misses = 3,
         .reactionMsSum = 500 + 250,
         .reactionCount = 2,
         .wrongKeys = {{KeyCode{66}, 2}, {KeyCode{83}, 1}}},
        {.target = TargetCode{66}, .shown = 1, .misses = 1, .wrongKeys = {}},
        {.target = TargetCode{67},
         .shown = 1,
         .wrongKeys = {}}, // shown when the run ended: no attempt
    };
    EXPECT_EQ(record->targets, expected);
    EXPECT_FALSE(run.isOpen());
    // Once recorded, a second end (the exit after a stop) records nothing.
    EXPECT_FALSE(run.end(RunEnd::Exit, 103, "", {}).has_value());
}

TEST(RunAccumulator, WhichEndsAreRecorded)
{
    struct Case {
        const char* what;
        bool began;
        int keysJudged;
        bool fellOut;
        RunEnd how;
        bool recorded;
    };
    const std::vector<Case> cases = {
        {"ended during its countdown", false, 0, false, RunEnd::Close, false},
        {"stopped with no key judged", true, 0, false, RunEnd::Stop, false},
        {"left by exit with no key judged, only a fall out", true, 0, true, RunEnd::Exit, false},
        {"closed with no key judged", true, 0, false, RunEnd::Close, false},
        {"stopped after one key", true, 1, false, RunEnd::Stop, true},
        {"left by exit after keys", true, 3, false, RunEnd::Exit, true},
        {"closed after one key", true, 1, false, RunEnd::Close, true},
        {"reached its total by falls out alone", true, 0, true, RunEnd::Total, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunAccumulator run;
        if (c.began) {
            run.begin(0, "start");
            run.targetDrawn(TargetCode{65}, 0);
        }
        for (int i = 0; i < c.keysJudged; ++i) {
            run.pressJudged(KeyCode{65}, i % 2 == 0, 0.1 * (i + 1));
        }
        if (c.fellOut) {
            run.fellOut(1);
        }
        const auto record = run.end(c.how, 2, "end", {});
        EXPECT_EQ(record.has_value(), c.recorded);
    }
}

TEST(RunAccumulator, ANewRunStartsFromNothing)
{
    RunAccumulator run;
    run.begin(0, "first");
    run.targetDrawn(TargetCode{65}, 0);
    run.pressJudged(KeyCode{66}, false, 0.1);
    // Started again without an end (the store never saw the first run).
    run.begin(10, "second");
    run.targetDrawn(TargetCode{70}, 10);
    run.pressJudged(KeyCode{70}, true, 10.25);
    const auto record = run.end(RunEnd::Total, 11, "end", {});
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->startedAt, "second");
    ASSERT_EQ(record->targets.size(), 1U);
    EXPECT_EQ(record->targets[0].target, TargetCode{70});
    EXPECT_EQ(record->targets[0].reactionMsSum, 250);
}

TEST(RunAccumulator, EndNamesRoundTrip)
{
    for (RunEnd how :
         {RunEnd::Total, RunEnd::Stop, RunEnd::Exit, RunEnd::Close, RunEnd::PassageEnd}) {
        EXPECT_EQ(runEndFromName(runEndName(how)), how);
    }
    EXPECT_EQ(runEndName(RunEnd::Close), "close");
    EXPECT_FALSE(runEndFromName("killed").has_value());
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

// The panel leaves out the hours of a run left open past one, and so its
// speed is many times the true one; the record keeps the panel's speed only
// for shorter runs.
TEST(RunAccumulator, ARunPastAnHourTakesItsSpeedFromItsOwnClock)
{
    struct Case {
        double seconds;
        double hits;
        double panelSpeed; // as the panel showed it
        long long runMs;
        double speed; // as recorded
    };
    const Case cases[] = {
        {120, 60, 30, 120000, 30},
        {3599.95, 360, 6, 3599950, 6},       // 59:59.9: still the panel's
        {3913.04, 23, 4, 3913040, 0.4},      // 1:05:13.0, the panel showing 05:13.0
        {3600, 3600, 0, 3600000, 60},        // 1:00:00.0, the panel's time 0: no speed shown
        {7200.05, 1200, 12000, 7200050, 10}, // 2:00:00.0, the panel showing 00:00.0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        RunAccumulator run;
        run.begin(10, "2026-12-13T10:00:00+08:00");
        run.targetDrawn(TargetCode{65}, 10);
        run.pressJudged(KeyCode{65}, true, 11);
        RunPanel panel = somePanel();
        panel.hits = c.hits;
        panel.speed = c.panelSpeed;
        const auto record = run.end(RunEnd::Stop, 10 + c.seconds, "", panel);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->runMs, c.runMs);
        EXPECT_DOUBLE_EQ(record->panel.speed, c.speed);
        EXPECT_EQ(record->panel.hits, c.hits);
    }
}

} // namespace
} // namespace kelvane
