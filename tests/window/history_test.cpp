// Runs recorded through the real engine on the manual clock, and the
// weak-key practice's draw.
#include "engine/judging.h"
#include "engine/numbers.h"
#include "engine/stylesets.h"
#include "fakes.h"
#include "history/figures.h"
#include "historystore/historystore.h"
#include "historywindow/heatmap.h"
#include "historywindow/historywindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <utility>

namespace kelvane::test {
namespace {

class History : public WindowTest {
protected:
    void press(int keyCode) { engine().Form_KeyDown(KeyCode{keyCode}, 0); }
    int target() { return number(engine().state().targetCode); }
    std::string shown(int value) { return controls().Label3[value]->text().toStdString(); }
};

TEST_F(History, ARunThatReachesItsTotalIsRecordedOnceAsThePanelShowsIt)
{
    window();
    controls().zongshu[0]->trigger(); // a total of 10
    random.setFallback(drawFor(kDefaultStyle, 'A'));
    startRun();
    const double began = clock.now();
    clock.advance(0.4);
    press('S'); // instead of A
    tick();
    long long reactionMs = 0;
    double drawnAt = began;
    for (int i = 0; i < 9; ++i) { // 9 hits and the wrong key make the total
        clock.advance(0.25 + 0.01 * i);
        reactionMs += std::llround((clock.now() - drawnAt) * 1000);
        drawnAt = clock.now();
        press('A');
        EXPECT_TRUE(history.runs.empty()) << "recorded before its end";
    }
    tick(); // the end-of-run test stops it
    ASSERT_FALSE(engine().isRunning());
    tick();
    tick();
    ASSERT_EQ(history.runs.size(), 1U);
    const RunRecord& run = history.runs[0];
    EXPECT_EQ(run.endedBy, RunEnd::Total);
    const QRegularExpression iso(
        QStringLiteral(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$)"));
    EXPECT_TRUE(iso.match(QString::fromStdString(run.startedAt)).hasMatch()) << run.startedAt;
    EXPECT_TRUE(iso.match(QString::fromStdString(run.endedAt)).hasMatch()) << run.endedAt;
    EXPECT_EQ(run.panel.style, kDefaultStyle);
    EXPECT_EQ(run.panel.styleCaption, "显示键盘-字母和数字");
    EXPECT_EQ(run.panel.total, 10);
    EXPECT_EQ(run.panel.level, engine().level());
    // Exactly the panel's figures once it settled.
    EXPECT_EQ(run.panel.count, leadingNumber(shown(kCountValue)));
    EXPECT_EQ(run.panel.hits, leadingNumber(shown(kHitsValue)));
    EXPECT_EQ(run.panel.accuracy, leadingNumber(shown(kAccuracyValue)));
    EXPECT_EQ(run.panel.speed, leadingNumber(shown(kSpeedValue)));
    EXPECT_EQ(run.panel.hits, 9);
    EXPECT_EQ(run.panel.accuracy, 90);
    EXPECT_GT(run.panel.speed, 0);
    EXPECT_FALSE(run.panel.weakKeys);
    EXPECT_EQ(run.runMs, std::llround((clock.now() - 0.2 - began) * 1000));
    ASSERT_EQ(run.targets.size(), 1U);
    const TargetFigures& a = run.targets[0];
    EXPECT_EQ(a.target, TargetCode{'A'});
    EXPECT_EQ(a.shown, 9); // none drawn after the last hit
    EXPECT_EQ(a.hits, 9);
    EXPECT_EQ(a.misses, 1);
    EXPECT_EQ(a.reactionCount, 9);
    EXPECT_EQ(a.reactionMsSum, reactionMs);
    EXPECT_EQ(a.wrongKeys, (std::map<KeyCode, long long>{{KeyCode{'S'}, 1}}));
}

// 27 is the right Ctrl as a target and Escape as a key: an Escape pressed
// while the right Ctrl falls is kept as the key it was, and the window names
// the target, its cap and the key pressed instead each by its own kind, in
// the heat map's tooltip and in the CSV.
TEST_F(History, EscapePressedForTheRightCtrlIsNamedAsEscapeNotCtrl)
{
    constexpr int kAllKeys = 3; // 显示键盘-全部按键
    window();
    controls().fengge1[kAllKeys]->trigger();
    random.setFallback(drawFor(kAllKeys, 27));
    startRun();
    ASSERT_EQ(target(), 27);
    clock.advance(0.3);
    engine().Form_KeyDown(KeyCode{27}, 0); // Escape
    clock.advance(0.2);
    engine().Form_KeyDown(KeyCode{17}, CtrlBit); // the right Ctrl: a press of either is 17
    controls().jijiantingzhi->trigger();
    ASSERT_EQ(history.runs.size(), 1U);
    ASSERT_EQ(history.runs[0].targets.size(), 1U);
    const TargetFigures& rightCtrl = history.runs[0].targets[0];
    EXPECT_EQ(rightCtrl.target, TargetCode{27});
    EXPECT_EQ(rightCtrl.hits, 1);
    EXPECT_EQ(rightCtrl.wrongKeys, (std::map<KeyCode, long long>{{KeyCode{27}, 1}}));

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
    store.record(history.runs[0]);
    store.flush();
    QCoreApplication::processEvents();
    HistoryWindowContext context;
    context.store = &store;
    context.now = [] { return QDateTime::currentDateTime(); };
    context.readInBackground = false;
    HistoryWindow shown(std::move(context));
    const HeatMap& map = *shown.heatMap();
    const QStringList tip = map.toolTipText(KeyCap{27}).split(QLatin1Char('\n'));
    EXPECT_EQ(tip.front(), QStringLiteral("右Ctrl：出现 %1 次").arg(rightCtrl.shown));
    EXPECT_EQ(tip.back(), QStringLiteral("常误按：Esc（1 次）"));
    EXPECT_EQ(map.toolTipText(KeyCap{17}), QStringLiteral("左Ctrl：所选记录中未出现"));
    const QString csv = QString::fromUtf8(shown.csv());
    EXPECT_TRUE(
        csv.contains(QStringLiteral("\r\n右Ctrl,27,%1,1,1,50.0,500,Esc×1,").arg(rightCtrl.shown)))
        << csv.toStdString();
}

TEST_F(History, StoppedRunsAreRecordedWithHowTheyEndedOnlyOnceAKeyWasJudged)
{
    struct Case {
        const char* what;
        std::function<void()> play;
        std::vector<RunEnd> recorded;
    };
    const std::vector<Case> cases = {
        {"停止 after a key",
         [this] {
             startRun();
             press('A');
             controls().jijiantingzhi->trigger();
         },
         {RunEnd::Stop}},
        {"停止 before any key",
         [this] {
             startRun();
             tick();
             controls().jijiantingzhi->trigger();
         },
         {}},
        {"closed during the countdown",
         [this] {
             controls().jijiankaishi->trigger();
             clock.advance(2);
             engine().countdownTick();
             window().close();
         },
         {}},
        {"a new Start after keys stops the run",
         [this] {
             startRun();
             press('B');
             controls().jijiankaishi->trigger();
             clock.advance(2);
             window().close(); // the new run is still counting down
         },
         {RunEnd::Stop}},
        {"the close box after a key",
         [this] {
             startRun();
             press('A');
             window().close();
             window().close(); // asked twice: still one record
         },
         {RunEnd::Close}},
        {"退出 after a key",
         [this] {
             startRun();
             press('A');
             controls().tuichu->trigger();
             clock.advance(0.2);
             window().exitSequence().exitPumpTick();
         },
         {RunEnd::Exit}},
        {"停止 and then the close box",
         [this] {
             startRun();
             press('A');
             controls().jijiantingzhi->trigger();
             window().close();
         },
         {RunEnd::Stop}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rebuild();
        history.runs.clear();
        random.setFallback(drawFor(kDefaultStyle, 'A'));
        window();
        c.play();
        std::vector<RunEnd> ends;
        for (const RunRecord& run : history.runs) {
            ends.push_back(run.endedBy);
        }
        EXPECT_EQ(ends, c.recorded);
    }
}

// Left open for 1 h 05 min 13 s after 23 hits: the panel keeps its look
// (05分13秒, the hour dropped, and the speed over that: 4), the record takes
// the speed over the run's own clock (0.4) and keeps the rest as shown.
TEST_F(History, ARunLeftOpenPastAnHourIsRecordedWithTheSpeedOfItsOwnClock)
{
    window();
    random.setFallback(drawFor(kDefaultStyle, 'A'));
    startRun();
    const double began = clock.now();
    for (int i = 0; i < 23; ++i) {
        clock.advance(0.3);
        press('A');
    }
    clock.advance(3913.0 - (clock.now() - began) - 0.1);
    tick(); // the panel refreshed at 1:05:13.0
    EXPECT_EQ(shown(kMinutesValue), "05");
    EXPECT_EQ(shown(kSecondsValue), "13");
    EXPECT_EQ(shown(kSpeedValue), " 4");
    controls().jijiantingzhi->trigger();
    ASSERT_EQ(history.runs.size(), 1U);
    const RunRecord& run = history.runs[0];
    EXPECT_EQ(run.runMs, 3913000);
    EXPECT_EQ(run.panel.hits, 23);
    EXPECT_EQ(run.panel.hits, leadingNumber(shown(kHitsValue)));
    EXPECT_DOUBLE_EQ(run.panel.speed, 0.4);
    EXPECT_EQ(shown(kSpeedValue), " 4"); // the panel as it was
}

TEST_F(History, AFallOutIsAMissOfItsTargetWithoutAWrongKey)
{
    constexpr int kFallingDigits = 8; // 下落字符-10个数字
    window();
    controls().fengge1[kFallingDigits]->trigger();
    random.setFallback(drawFor(kFallingDigits, '7'));
    startRun();
    while (engine().state().count == 1 && clock.now() < 3000) {
        tick();
    }
    ASSERT_EQ(engine().state().count, 2) << "fell out";
    press('7');
    controls().jijiantingzhi->trigger();
    ASSERT_EQ(history.runs.size(), 1U);
    ASSERT_EQ(history.runs[0].targets.size(), 1U);
    const TargetFigures& seven = history.runs[0].targets[0];
    EXPECT_EQ(seven.shown, 3); // first, after the fall out, after the hit
    EXPECT_EQ(seven.misses, 1);
    EXPECT_EQ(seven.hits, 1);
    EXPECT_TRUE(seven.wrongKeys.empty());
}

TEST_F(History, WeakKeyItemIsOffByDefaultRememberedInItsOwnFileAndOffAfterRestore)
{
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("数据库")));
    const QString switchFile = folder.path() + QStringLiteral("/数据库/weakkeys");
    auto switchLine = [&switchFile] {
        QFile file(switchFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("none");
    };
    window();
    EXPECT_TRUE(controls().boruojian->isCheckable());
    EXPECT_FALSE(controls().boruojian->isChecked());
    EXPECT_EQ(switchLine(), "none") << "nothing written at start";

    controls().boruojian->trigger();
    EXPECT_TRUE(controls().boruojian->isChecked());
    EXPECT_EQ(switchLine(), "1\r\n");
    rebuild();
    window();
    EXPECT_TRUE(controls().boruojian->isChecked()) << "remembered across starts";

    controls().huifu->trigger();
    EXPECT_FALSE(controls().boruojian->isChecked());
    EXPECT_EQ(switchLine(), "0\r\n");
    rebuild();
    window();
    EXPECT_FALSE(controls().boruojian->isChecked());
}

// The radical drill asks for its own radicals' figures and
// draws by them, as the keys' styles draw by the keys'.
TEST_F(History, WeakKeyDrawWeighsTheRadicalsByTheirOwnFigures)
{
    window();
    controls().fengge1[kRadicalStyle]->trigger();
    controls().banci1[kEdition86]->trigger();
    controls().jibie[0]->trigger(); // 王 土 大 木 工
    controls().boruojian->trigger();
    // 土 missed nine times in ten (weight 4), the others never (1 each):
    // 0.5 picks 大 from five alike, 土 (from 1/8 to 5/8) when weighted.
    const std::vector<ItemFigures> figures = {{"王", 10, 10, 0, 5000, 10},
                                              {"土", 10, 1, 9, 500, 1},
                                              {"大", 10, 10, 0, 5000, 10},
                                              {"木", 10, 10, 0, 5000, 10},
                                              {"工", 10, 10, 0, 5000, 10}};
    auto radicalAfterStart = [&](bool answer) {
        random.script({0.5});
        controls().jijiankaishi->trigger();
        EXPECT_TRUE(history.asked.empty()) << "no keys' figures for a radical run";
        if (answer) {
            EXPECT_EQ(history.askedItems.size(), 1U);
            for (auto& [style, ready] : std::exchange(history.askedItems, {})) {
                EXPECT_EQ(style, kRadicalStyle);
                ready(figures);
            }
        }
        clock.advance(5.01);
        engine().countdownTick();
        return controls().zigen->text().toStdString();
    };
    EXPECT_EQ(radicalAfterStart(false), "大") << "until the figures arrive, the draw is plain";
    history.askedItems.clear();
    EXPECT_EQ(radicalAfterStart(true), "土");
    // Every further radical of the run too: 0.15 picks 王 from five alike,
    // 土 weighted.
    random.script({0.15});
    press(number(engine().state().targetCode));
    EXPECT_EQ(controls().zigen->text().toStdString(), "土");
}

TEST_F(History, WeakKeyDrawWeighsTheSetOnceTheFiguresArriveAndIsTodaysDrawOtherwise)
{
    constexpr int kDigits = 2; // 显示键盘-10个数字: '0'..'9'
    window();
    controls().fengge1[kDigits]->trigger();
    std::vector<int> set;
    for (TargetCode code : styleSet(kDigits)) {
        set.push_back(number(code));
    }
    ASSERT_EQ(set.size(), 10U);
    // '9' missed nine times in ten, every other digit never.
    std::vector<KeyFigures> figures;
    for (int code : set) {
        figures.push_back({.target = TargetCode{code},
                           .shown = 10,
                           .hits = code == '9' ? 1 : 10,
                           .misses = code == '9' ? 9 : 0,
                           .reactionMsSum = code == '9' ? 500 : 5000,
                           .reactionCount = code == '9' ? 1 : 10});
    }
    // A draw of 0.85 picks '8' from ten alike; weighted, '9' takes the top
    // share (weight 1 + 4 * 9/12 = 4 of 13), from 9/13 = 0.69 up.
    const double u = 0.85;
    auto targetAfterStart = [&](bool answer) {
        random.script({u});
        controls().jijiankaishi->trigger();
        if (answer) {
            history.answer(figures);
        }
        clock.advance(5.01);
        engine().countdownTick();
        return target();
    };

    EXPECT_EQ(targetAfterStart(false), '8');
    EXPECT_TRUE(history.asked.empty()) << "unticked: the history is not asked";

    controls().boruojian->trigger();
    EXPECT_EQ(targetAfterStart(false), '8') << "until the figures arrive, the draw is uniform";
    ASSERT_EQ(history.asked.size(), 1U);
    history.asked.clear();
    EXPECT_EQ(targetAfterStart(true), '9');
    // Every further draw of the run is weighted too: 0.7 picks '7' from ten
    // alike, '9' when weighted.
    random.script({0.7, 0.5});
    press(number(expectedKey(TargetCode{'9'})));
    EXPECT_EQ(target(), '9');
    // Recorded as drawn by the weak keys.
    const std::size_t recorded = history.runs.size();
    controls().jijiantingzhi->trigger();
    ASSERT_EQ(history.runs.size(), recorded + 1);
    EXPECT_TRUE(history.runs.back().panel.weakKeys);
    EXPECT_EQ(targetAfterStart(true), '9');

    controls().boruojian->trigger(); // off again: today's draw at once
    random.script({u, 0.5});
    press(number(expectedKey(TargetCode{'9'})));
    EXPECT_EQ(target(), '8');
}

} // namespace
} // namespace kelvane::test
