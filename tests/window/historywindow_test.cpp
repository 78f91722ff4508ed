#include "fakes.h"
#include "history/historytable.h"
#include "historystore/historystore.h"
#include "historywindow/heatmap.h"
#include "historywindow/historywindow.h"
#include "platform/files.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>
#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kelvane {
namespace {

// "Now" for every test: Sunday 13 December 2026, 20:00 in UTC+8.
const QDateTime kNow =
    QDateTime::fromString(QStringLiteral("2026-12-13T20:00:00+08:00"), Qt::ISODate);

struct Target {
    int code;
    long long shown, hits, misses, reactionMsSum, reactionCount;
    std::map<int, long long> wrongKeys;
};

RunRecord run(const char* started, int style, const char* caption, const char* accuracy,
              const char* speed, long long runMs, std::vector<Target> targets)
{
    RunRecord record;
    record.startedAt = started;
    record.endedAt = started;
    record.endedBy = RunEnd::Total;
    record.panel.style = style;
    record.panel.styleCaption = caption;
    record.panel.level = 3;
    record.panel.total = 40;
    record.panel.count = 40;
    record.panel.hits = 36;
    record.panel.accuracy = std::atof(accuracy);
    record.panel.speed = std::atof(speed);
    record.runMs = runMs;
    for (const Target& t : targets) {
        TargetFigures figures;
        figures.target = TargetCode{t.code};
        figures.shown = t.shown;
        figures.hits = t.hits;
        figures.misses = t.misses;
        figures.reactionMsSum = t.reactionMsSum;
        figures.reactionCount = t.reactionCount;
        for (const auto& [key, times] : t.wrongKeys) {
            figures.wrongKeys[KeyCode{key}] = times;
        }
        record.targets.push_back(figures);
    }
    return record;
}

// Stopped after 25 of its 40, 22 of them hit.
RunRecord stopped(RunRecord record)
{
    record.endedBy = RunEnd::Stop;
    record.panel.count = 25;
    record.panel.hits = 22;
    return record;
}

// Three runs: two this week in 字母数字 (the older one slower, stopped after
// 25), one twelve days ago in a style whose caption needs quoting in CSV. The key f is
// missed half the time and pressed as G and D instead; j is never missed
// and is the slowest; a is fast and never missed.
std::vector<RunRecord> seededRuns()
{
    return {
        run("2026-12-01T09:00:00+08:00", 2, "大写, \"带引号\"", " 50", " 20", 90000,
            {{'a', 5, 5, 0, 1500, 5, {}}}),
        stopped(
            run("2026-12-12T10:30:00+08:00", 0, "字母数字", " 80", " 30", 61500,
                {{'f', 10, 5, 5, 5000, 5, {{'G', 3}, {'D', 2}}}, {'j', 10, 10, 0, 9000, 10, {}}})),
        run("2026-12-13T19:15:00+08:00", 0, "字母数字", " 90", " 42", 120000,
            {{'a', 10, 10, 0, 3000, 10, {}}, {'f', 4, 2, 2, 2000, 2, {{'G', 1}}}}),
    };
}

class HistoryWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        store = std::make_unique<HistoryStore>(folder.filePath(QStringLiteral("history.sqlite")));
        for (const RunRecord& record : seededRuns()) {
            store->record(record);
        }
        store->flush();
        QCoreApplication::processEvents();
    }

    HistoryWindow& window()
    {
        if (!m_window) {
            HistoryWindowContext context;
            context.store = store.get();
            context.dialogs = &dialogs;
            context.saveFile = [](const QString& path, const QByteArray& bytes) {
                return saveFile(path, bytes);
            };
            context.now = [] { return kNow; };
            context.exportFolder = folder.path();
            context.readInBackground = inBackground;
            context.weakKeysItem = weakKeysItem;
            m_window = std::make_unique<HistoryWindow>(std::move(context));
        }
        return *m_window;
    }

    // The text of the window's label that starts so, or empty.
    QString labelStartingWith(const QString& start)
    {
        for (const QLabel* label : window().findChildren<QLabel*>()) {
            if (label->text().startsWith(start)) {
                return label->text();
            }
        }
        return {};
    }
    QString cell(int row, int column)
    {
        const QAbstractItemModel* model = window().table()->model();
        return model->data(model->index(row, column)).toString();
    }
    QStringList column(int c)
    {
        QStringList texts;
        for (int row = 0; row < window().table()->model()->rowCount(); ++row) {
            texts << cell(row, c);
        }
        return texts;
    }

    QTemporaryDir folder;
    std::unique_ptr<HistoryStore> store;
    test::FakeDialogs dialogs;
    bool inBackground = false;
    QAction* weakKeysItem = nullptr;

private:
    std::unique_ptr<HistoryWindow> m_window;
};

TEST_F(HistoryWindowTest, ListsTheRunsNewestFirstAndSortsByAnyColumn)
{
    EXPECT_EQ(window().windowTitle(), QStringLiteral("Kelvane - 成绩记录"));
    ASSERT_EQ(window().table()->model()->rowCount(), 3);
    // The time of day the run was typed at, whatever the zone here.
    const QStringList first = {QStringLiteral("2026-12-13 19:15"),
                               QStringLiteral("字母数字"),
                               QStringLiteral("3"),
                               QStringLiteral("40"),
                               QStringLiteral("40"),
                               QStringLiteral("36"),
                               QStringLiteral("90%"),
                               QStringLiteral("2分00.0秒"),
                               QStringLiteral("42 个/分"),
                               QStringLiteral("到达总数")};
    QStringList headers;
    for (int c = 0; c < window().table()->model()->columnCount(); ++c) {
        headers << window().table()->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(headers,
              (QStringList{"日期和时间", "风格", "级别", "总数", "已打", "击中", "正确率", "用时",
                           "速度", "结束方式", "出题", "击键", "码长", "回改", "错字", "标题"}));
    for (int c = 0; c < first.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(cell(0, c), first[c]);
    }
    EXPECT_EQ(column(8), (QStringList{"42 个/分", "30 个/分", "20 个/分"}));
    EXPECT_EQ(column(7), (QStringList{"2分00.0秒", "1分01.5秒", "1分30.0秒"}));
    // The stopped run says so, and how much of it was typed.
    EXPECT_EQ(column(4), (QStringList{"40", "25", "40"}));
    EXPECT_EQ(column(9), (QStringList{"到达总数", "停止", "到达总数"}));

    window().table()->sortByColumn(7, Qt::AscendingOrder); // 用时
    EXPECT_EQ(column(7), (QStringList{"1分01.5秒", "1分30.0秒", "2分00.0秒"}));
    window().table()->sortByColumn(6, Qt::DescendingOrder); // 正确率
    EXPECT_EQ(column(6), (QStringList{"90%", "80%", "50%"}));
    window().table()->sortByColumn(4, Qt::AscendingOrder); // 已打
    EXPECT_EQ(column(8), (QStringList{"30 个/分", "42 个/分", "20 个/分"}));
    window().table()->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(column(8), (QStringList{"20 个/分", "30 个/分", "42 个/分"}));
}

TEST_F(HistoryWindowTest, SummarisesEveryRunAndTheLastSevenDays)
{
    const QString summary = window().summaryLabel()->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("共练习 3 次"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("练习时间 4分31秒"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("最好速度 42 个/分"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("最近一次 42 个/分"))) << summary.toStdString();
    // The run of twelve days ago is left out of the week's accuracy.
    EXPECT_TRUE(summary.contains(QStringLiteral("最近7天平均正确率 85%"))) << summary.toStdString();
    EXPECT_FALSE(window().noticeLabel()->isVisibleTo(&window()));
}

TEST_F(HistoryWindowTest, ChartsSpeedAndAccuracyPerRunOverTheChosenRunsOnly)
{
    const auto values = [](const QLineSeries* series) {
        std::vector<std::pair<QDateTime, double>> points;
        for (const QPointF& p : series->points()) {
            points.emplace_back(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(p.x())), p.y());
        }
        return points;
    };
    const QDateTime dec1 =
        QDateTime::fromString(QStringLiteral("2026-12-01T01:00:00Z"), Qt::ISODate);
    const QDateTime dec12 =
        QDateTime::fromString(QStringLiteral("2026-12-12T02:30:00Z"), Qt::ISODate);
    const QDateTime dec13 =
        QDateTime::fromString(QStringLiteral("2026-12-13T11:15:00Z"), Qt::ISODate);
    using Points = std::vector<std::pair<QDateTime, double>>;
    EXPECT_EQ(values(window().speedSeries()), (Points{{dec1, 20}, {dec12, 30}, {dec13, 42}}));
    EXPECT_EQ(values(window().accuracySeries()), (Points{{dec1, 50}, {dec12, 80}, {dec13, 90}}));

    window().setRange(HistoryWindow::Range::Week);
    EXPECT_EQ(values(window().speedSeries()), (Points{{dec12, 30}, {dec13, 42}}));
    EXPECT_EQ(window().table()->model()->rowCount(), 2);

    window().setRange(HistoryWindow::Range::All);
    window().setStyleFilter(2);
    EXPECT_EQ(values(window().speedSeries()), (Points{{dec1, 20}}));
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("大写, \"带引号\"")}));
    // The style list offers every style recorded, and all of them.
    QStringList styles;
    for (int i = 0; i < window().styleBox()->count(); ++i) {
        styles << window().styleBox()->itemText(i);
    }
    EXPECT_EQ(styles, (QStringList{QStringLiteral("全部风格"), QStringLiteral("字母数字"),
                                   QStringLiteral("大写, \"带引号\"")}));
}

TEST_F(HistoryWindowTest, HeatMapColoursTheWeakKeyRedAndExplainsItsFigures)
{
    const HeatMap& map = *window().heatMap();
    const auto hue = [](const QColor& c) { return c.hsvHue(); };
    // f: 7 misses in 14 attempts, far above the full-red rate: red.
    EXPECT_EQ(map.keyColor(KeyCap{'F'}), QColor::fromRgb(heatColor(1)));
    // a and j were never missed: green.
    EXPECT_EQ(map.keyColor(KeyCap{'A'}), QColor::fromRgb(heatColor(0)));
    EXPECT_EQ(map.keyColor(KeyCap{'J'}), QColor::fromRgb(heatColor(0)));
    // Never shown: neutral.
    EXPECT_EQ(map.keyColor(KeyCap{'Q'}), QColor::fromRgb(kHeatNeutralColor));
    EXPECT_LT(hue(map.keyColor(KeyCap{'F'})), 10);

    EXPECT_EQ(map.toolTipText(KeyCap{'F'}), QStringLiteral("F：出现 14 次\n"
                                                           "击中 7 次，失误 7 次，失误率 50.0%\n"
                                                           "平均反应时间 1000 毫秒\n"
                                                           "常误按：G（4 次）、D（2 次）"));
    EXPECT_EQ(map.toolTipText(KeyCap{'Q'}), QStringLiteral("Q：所选记录中未出现"));

    // By reaction time: j (900 ms) is the slowest, a (300 ms over this
    // week) the fastest.
    window().setRange(HistoryWindow::Range::Week);
    window().setHeatMeasureReaction(true);
    EXPECT_EQ(map.keyColor(KeyCap{'A'}), QColor::fromRgb(heatColor(0)));
    EXPECT_EQ(map.keyColor(KeyCap{'F'}), QColor::fromRgb(heatColor(1)));
    EXPECT_EQ(map.keyColor(KeyCap{'J'}), QColor::fromRgb(heatColor((900.0 - 300) / (1000 - 300))));

    // The legend gives the fastest and the slowest key's times.
    EXPECT_EQ(labelStartingWith(QStringLiteral("绿：")),
              QStringLiteral("绿：300 毫秒　红：1000 毫秒"));
    window().setHeatMeasureReaction(false);
    EXPECT_EQ(labelStartingWith(QStringLiteral("绿：")), QStringLiteral("绿：0%　红：25% 及以上"));

    // The weakest keys are those missed: a and j never were, slow as j is.
    EXPECT_EQ(window().weakestLabel()->text(), QStringLiteral("f　失误率 50%，平均反应 1000 毫秒"));
    EXPECT_FALSE(labelStartingWith(QStringLiteral("只列出打错过的键")).isEmpty());
}

// Runs drawn with 按薄弱键出题 are marked in the table, the chart and the
// CSV; while the item is ticked the window says the mode is on.
TEST_F(HistoryWindowTest, MarksTheRunsDrawnByWeakKeysAndSaysWhileTheModeIsOn)
{
    RunRecord weak = run("2026-12-13T19:40:00+08:00", 0, "字母数字", " 85", " 38", 60000, {});
    weak.panel.weakKeys = true;
    store->record(weak);
    store->flush();
    QCoreApplication::processEvents();
    QAction item;
    item.setCheckable(true);
    weakKeysItem = &item;

    EXPECT_EQ(column(10), (QStringList{"薄弱键", "", "", ""}));
    const QDateTime at = QDateTime::fromString(QStringLiteral("2026-12-13T11:40:00Z"), Qt::ISODate);
    EXPECT_EQ(window().weakKeyRunsSeries()->points(),
              (QList<QPointF>{{static_cast<double>(at.toMSecsSinceEpoch()), 38}}));
    EXPECT_TRUE(window().findChild<QChartView*>()->accessibleDescription().contains(
        QStringLiteral("2026-12-13 19:40：速度 38 个/分，正确率 85%，按薄弱键出题")));
    const QList<QByteArray> lines = window().csv().split('\n');
    EXPECT_TRUE(lines[4].endsWith(",是,,,,,\r")) << lines[4].toStdString();
    EXPECT_TRUE(lines[3].endsWith(",120000,,,,,,\r")) << lines[3].toStdString();

    window().show();
    EXPECT_FALSE(window().weakKeysModeLabel()->isVisible());
    item.setChecked(true);
    EXPECT_TRUE(window().weakKeysModeLabel()->isVisible());
    item.setChecked(false);
    EXPECT_FALSE(window().weakKeysModeLabel()->isVisible());
    // Without these runs, no marks.
    window().setStyleFilter(2);
    EXPECT_TRUE(window().weakKeyRunsSeries()->points().isEmpty());
    EXPECT_FALSE(window().weakKeyRunsSeries()->isVisible());
}

// The Chinese drills' runs: a run each of the radical, character and text
// drills beside the three runs of keys.
void recordDrillRuns(HistoryStore& store)
{
    RunRecord radicals =
        run("2026-12-13T19:20:00+08:00", 13, "五笔字根练习", " 75", " 25", 60000, {});
    radicals.drill.items = {{"王", 8, 8, 0, 8 * 900, 8},
                            {"土", 6, 4, 4, 4 * 900, 4},
                            {"大", 5, 5, 0, 5 * 3000, 5}}; // slow, never missed: not weak
    RunRecord characters =
        run("2026-12-13T19:30:00+08:00", 14, "五笔单字练习", " 90", " 12", 60000, {});
    characters.drill.items = {{"的", 9, 9, 1, 9 * 1500, 9}, {"您", 1, 0, 1, 0, 0}};
    RunRecord text = run("2026-12-13T19:40:00+08:00", 15, "中文文章练习", " 90", " 30", 60000, {});
    text.endedBy = RunEnd::PassageEnd;
    text.drill.text = TextRunFigures{.speed = 30,
                                     .accuracy = 90,
                                     .keysPerSecond = 4.5,
                                     .keysPerCharacter = 2.25,
                                     .corrections = 3,
                                     .typed = 10,
                                     .right = 9,
                                     .wrongCharacters = {{"霜", "雪", 1}},
                                     .title = "静夜思 · 李白"};
    for (const RunRecord& record : {radicals, characters, text}) {
        store.record(record);
    }
    store.flush();
    QCoreApplication::processEvents();
}

// 种类 chooses the runs of keys or of one drill for the table, the chart
// and the lists; each drill kind's figures show under the summary, and the
// weakest radicals and characters beside the weakest keys.
TEST_F(HistoryWindowTest, TheKindFilterShowsEachDrillsRunsFiguresAndWeakestItems)
{
    recordDrillRuns(*store);
    struct Case {
        std::optional<RunKind> kind;
        QStringList styles; // the table's 风格 column
        QString figures;    // the drills' lines, empty when hidden
        QString radicals;   // 最需练习的字根
        QString characters; // 最需练习的单字
        bool keys;          // the weakest keys listed
    };
    const QString radicalsLine = QStringLiteral(
        "字根：练习 1 次，出现 19 个，答对 17，答错 4，正确率 81%，平均用时 1518 毫秒");
    const QString charactersLine = QStringLiteral(
        "单字：练习 1 次，出现 10 个，答对 9，答错 2，正确率 81.8%，平均用时 1500 毫秒");
    const QString textLine =
        QStringLiteral("文章：练习 1 次，速度 30.0 字/分，正确率 90.0%，击键 4.50 "
                       "键/秒，码长 2.25，回改 3 次；常打错：霜→雪×1");
    const QString weakRadicals = QStringLiteral("土　失误率 50%，平均用时 900 毫秒");
    const QString weakCharacters =
        QStringLiteral("您　失误率 100%\n的　失误率 10%，平均用时 1500 毫秒");
    const QString none = QStringLiteral("所选记录中没有打错过的。");
    const std::vector<Case> cases = {
        {std::nullopt,
         {"中文文章练习", "五笔单字练习", "五笔字根练习", "字母数字", "字母数字",
          "大写, \"带引号\""},
         radicalsLine + "\n" + charactersLine + "\n" + textLine,
         weakRadicals,
         weakCharacters,
         true},
        {RunKind::Keys, {"字母数字", "字母数字", "大写, \"带引号\""}, {}, none, none, true},
        {RunKind::Radicals, {"五笔字根练习"}, radicalsLine, weakRadicals, none, false},
        {RunKind::Characters, {"五笔单字练习"}, charactersLine, none, weakCharacters, false},
        {RunKind::Text, {"中文文章练习"}, textLine, none, none, false},
    };
    window().show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind ? static_cast<int>(*c.kind) : -1);
        window().setKindFilter(c.kind);
        EXPECT_EQ(window().kindBox()->currentData().toInt(),
                  c.kind ? static_cast<int>(*c.kind) : -1);
        EXPECT_EQ(column(1), c.styles);
        EXPECT_EQ(window().drillFiguresLabel()->isVisible(), !c.figures.isEmpty());
        EXPECT_EQ(window().drillFiguresLabel()->text(), c.figures);
        EXPECT_EQ(window().weakestRadicalsLabel()->text(), c.radicals);
        EXPECT_EQ(window().weakestCharactersLabel()->text(), c.characters);
        // Their lists show where the runs hold such a drill.
        EXPECT_EQ(window().weakestRadicalsLabel()->isVisible(),
                  !c.kind || *c.kind == RunKind::Radicals);
        EXPECT_EQ(window().weakestCharactersLabel()->isVisible(),
                  !c.kind || *c.kind == RunKind::Characters);
        EXPECT_EQ(window().weakestLabel()->text().startsWith(QStringLiteral("f　")), c.keys)
            << window().weakestLabel()->text().toStdString();
    }
    // Told to screen readers under their captions, and reached from the
    // keyboard as the style list is.
    window().setKindFilter(RunKind::Radicals);
    EXPECT_EQ(window().weakestRadicalsLabel()->accessibleName(),
              QStringLiteral("最需练习的字根：") + weakRadicals);
    EXPECT_TRUE(window().drillFiguresLabel()->accessibleName().startsWith(
        QStringLiteral("中文练习：字根：练习 1 次")));
    EXPECT_EQ(window().kindBox()->accessibleName(), QStringLiteral("种类"));
    EXPECT_TRUE(window().kindBox()->focusPolicy() & Qt::TabFocus);
    window().kindBox()->setFocus();
    QTest::keyClick(window().kindBox(), Qt::Key_Down);
    EXPECT_EQ(window().kindBox()->currentText(), QStringLiteral("单字"));
    EXPECT_EQ(column(1), QStringList{"五笔单字练习"}) << "chosen from the keyboard";
}

// A text run shows its own figures in the table and the CSV, its speed in
// 字/分, its title, and an end by the passage as such; 最好速度 is given a
// kind each, as a key's 个/分 and a text's 字/分 are not one measure.
TEST_F(HistoryWindowTest, ATextRunShowsItsOwnFiguresAndTheBestSpeedIsGivenPerKind)
{
    recordDrillRuns(*store);
    window().setKindFilter(RunKind::Text);
    ASSERT_EQ(window().table()->model()->rowCount(), 1);
    QStringList row;
    for (int c = 0; c < window().table()->model()->columnCount(); ++c) {
        row << cell(0, c);
    }
    EXPECT_EQ(row, (QStringList{"2026-12-13 19:40", "中文文章练习", "3", "40", "40", "36", "90%",
                                "1分00.0秒", "30 字/分", "打完全文", "", "4.50", "2.25", "3", "1",
                                "静夜思 · 李白"}));
    const QString summary = window().summaryLabel()->text();
    EXPECT_TRUE(summary.contains(
        QStringLiteral("最好速度 按键 42 个/分、字根 25 个/分、单字 12 个/分、文章 30 字/分")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("最近一次 30 字/分"))) << summary.toStdString();
    const QByteArray csv = window().csv();
    EXPECT_TRUE(csv.contains(QStringLiteral(",打完全文,15,中文文章练习,").toUtf8()));
    EXPECT_TRUE(csv.contains(QStringLiteral(",4.5,2.25,3,1,静夜思 · 李白\r\n").toUtf8()))
        << csv.toStdString();
}

// What a screen reader is told: the labels' texts under their captions, the
// heat map's figures key by key as its tooltips give them, the chart's
// points; and the table's order.
TEST_F(HistoryWindowTest, TellsScreenReadersWhatTheWindowShows)
{
    const QString summary = window().summaryLabel()->accessibleName();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("总结：共练习 3 次，"))) << summary.toStdString();
    EXPECT_EQ(window().weakestLabel()->accessibleName(),
              QStringLiteral("最需练习的键：f　失误率 50%，平均反应 1000 毫秒"));
    EXPECT_EQ(window().statusLabel()->accessibleName(), QStringLiteral("状态"));

    EXPECT_EQ(
        window().heatMap()->accessibleDescription(),
        QStringLiteral("A：出现 15 次，击中 15 次，失误 0 次，失误率 0.0%，平均反应时间 300 毫秒\n"
                       "F：出现 14 次，击中 7 次，失误 7 次，失误率 50.0%，平均反应时间 1000 "
                       "毫秒，常误按：G（4 次）、D（2 次）\n"
                       "J：出现 10 次，击中 10 次，失误 0 次，失误率 0.0%，平均反应时间 900 毫秒\n"
                       "其余的键所选记录中未出现。"));

    const auto* chart = window().findChild<QChartView*>();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->accessibleDescription(),
              QStringLiteral("每次练习，共 3 个点，从 2026-12-01 09:00 到 2026-12-13 19:15。\n"
                             "2026-12-01 09:00：速度 20 个/分，正确率 50%\n"
                             "2026-12-12 10:30：速度 30 个/分，正确率 80%\n"
                             "2026-12-13 19:15：速度 42 个/分，正确率 90%"));
    window().setStyleFilter(7); // no runs
    EXPECT_EQ(chart->accessibleDescription(), QStringLiteral("所选记录中没有练习。"));
    EXPECT_EQ(window().heatMap()->accessibleDescription(),
              QStringLiteral("所选记录中还没有按键数据。"));
}

// The window from the keyboard alone: Tab and Shift+Tab pass through the
// table, not round its cells; the focused cell is framed; Enter sorts by
// the focused cell's column, again the other way; Esc closes the window.
TEST_F(HistoryWindowTest, WorksFromTheKeyboardAlone)
{
    window().show();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    QTableView* table = window().table();
    table->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(table->hasFocus());
    const QModelIndex current = table->currentIndex();
    ASSERT_TRUE(current.isValid());

    // The frame round the focused cell, in the text's colour, on the row's
    // highlight.
    table->setCurrentIndex(table->model()->index(1, 2));
    const QRect cellBox = table->visualRect(table->currentIndex());
    const QImage shot = table->viewport()->grab().toImage();
    const QColor frame = table->palette().color(QPalette::Active, QPalette::WindowText);
    EXPECT_EQ(shot.pixelColor(cellBox.left() + 1, cellBox.center().y()).rgb(), frame.rgb());
    EXPECT_EQ(shot.pixelColor(cellBox.center().x(), cellBox.bottom() - 1).rgb(), frame.rgb());

    for (const auto key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        SCOPED_TRACE(key);
        table->setFocus(Qt::TabFocusReason);
        QTest::keyClick(table, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_FALSE(table->hasFocus());
        EXPECT_TRUE(window().isAncestorOf(QApplication::focusWidget()));
    }

    // Enter on a cell of 速度: fastest first, then slowest first.
    table->setFocus(Qt::TabFocusReason);
    table->setCurrentIndex(table->model()->index(2, 8));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(column(8), (QStringList{"42 个/分", "30 个/分", "20 个/分"}));
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 8);
    EXPECT_TRUE(table->accessibleDescription().startsWith(QStringLiteral("按速度从大到小排列")))
        << table->accessibleDescription().toStdString();
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(column(8), (QStringList{"20 个/分", "30 个/分", "42 个/分"}));
    EXPECT_EQ(table->currentIndex().column(), 8);
    // Enter on 正确率: most accurate first.
    table->setCurrentIndex(table->model()->index(0, 6));
    QTest::keyClick(table, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(column(6), (QStringList{"90%", "80%", "50%"}));

    QTest::keyClick(table, Qt::Key_Escape);
    EXPECT_FALSE(window().isVisible());
}

// The speed axis follows the runs shown only: the same runs give the same
// axis, whatever was shown in between.
TEST_F(HistoryWindowTest, TheSpeedAxisIsTheSameForTheSameRuns)
{
    const auto axis = [&] {
        for (QAbstractAxis* a : window().speedSeries()->attachedAxes()) {
            if (a->orientation() == Qt::Vertical) {
                const auto* values = static_cast<QValueAxis*>(a);
                return std::tuple{values->min(), values->max(), values->tickCount()};
            }
        }
        return std::tuple{0.0, 0.0, 0};
    };
    const auto all = axis();
    EXPECT_EQ(std::get<1>(all), 50); // the fastest run 42
    const std::function<void()> detours[] = {
        [&] { window().setStyleFilter(2); },
        [&] { window().setRange(HistoryWindow::Range::Week); },
        [&] { window().setStyleFilter(7); },
    };
    for (const auto& detour : detours) {
        detour();
        window().setRange(HistoryWindow::Range::All);
        window().setStyleFilter(-1);
        EXPECT_EQ(axis(), all);
    }
}

// As the program runs it: everything is read on a thread of the window's
// own, the window saying meanwhile that it reads and computes; only the
// answer to the latest question is shown.
TEST_F(HistoryWindowTest, ReadsInTheBackgroundAndShowsTheLatestAnswer)
{
    inBackground = true;
    window().setStyleFilter(2); // only a, never missed
    window().setStyleFilter(-1);
    EXPECT_EQ(window().summaryLabel()->text(), QStringLiteral("正在读取成绩记录…"));
    EXPECT_EQ(window().weakestLabel()->text(), QStringLiteral("计算中…"));
    EXPECT_TRUE(window().heatMap()->calculating());
    EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("正在读取成绩记录…"));
    QTRY_COMPARE(window().heatMap()->keyColor(KeyCap{'F'}), QColor::fromRgb(heatColor(1)));
    EXPECT_TRUE(window().weakestLabel()->text().startsWith(QStringLiteral("f")));
    // Later answers to earlier questions would have turned F grey again.
    QTRY_VERIFY(!window().busy());
    QCoreApplication::processEvents();
    EXPECT_EQ(window().heatMap()->keyColor(KeyCap{'F'}), QColor::fromRgb(heatColor(1)));
    EXPECT_TRUE(window().statusLabel()->text().isEmpty());
    EXPECT_TRUE(window().summaryLabel()->text().contains(QStringLiteral("共练习 3 次")));
    EXPECT_EQ(window().table()->model()->rowCount(), 3);

    // The export is read there too, and written here.
    const QString path = folder.filePath(QStringLiteral("导出.csv"));
    dialogs.fileAnswers.push_back(path);
    window().exportCsv();
    QTRY_VERIFY(QFile::exists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), window().csv());
}

// Runs in the order they were recorded, whatever the clock said: one typed
// in another zone, with a custom total of 10.5, and then one begun on a clock
// set back (before every other run) and left open past an hour.
TEST_F(HistoryWindowTest, ListsRunsAsRecordedWithTheirOffsetsTotalsAndWholeDurations)
{
    RunRecord otherZone = run("2026-12-13T12:30:00+01:00", 0, "字母数字", " 70", " 44", 30000, {});
    otherZone.panel.total = 10.5;
    RunRecord setBack = run("2026-12-01T08:00:00+08:00", 0, "字母数字", " 60", " .4", 3913040, {});
    setBack.panel.speed = 0.4;
    store->record(otherZone);
    store->record(setBack);
    store->flush();
    QCoreApplication::processEvents();

    EXPECT_EQ(column(0), (QStringList{"2026-12-01 08:00", "2026-12-13 12:30 UTC+01:00",
                                      "2026-12-13 19:15", "2026-12-12 10:30", "2026-12-01 09:00"}));
    EXPECT_EQ(column(3), (QStringList{"40", "10.5", "40", "40", "40"}));
    EXPECT_EQ(cell(0, 7), QStringLiteral("1小时05分13.0秒"));
    EXPECT_EQ(cell(0, 8), QStringLiteral("0.4 个/分"));
    const QString summary = window().summaryLabel()->text();
    EXPECT_TRUE(summary.contains(QStringLiteral("最近一次 0.4 个/分"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("最好速度 44 个/分"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("练习时间 1小时10分"))) << summary.toStdString();
    // The chart's axis spans every run, the one set back included.
    EXPECT_EQ(window().speedSeries()->count(), 5);

    // The export lists them as recorded too.
    const QList<QByteArray> lines = window().csv().split('\n');
    EXPECT_TRUE(lines[4].startsWith("4,2026-12-13T12:30:00+01:00,")) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].startsWith("5,2026-12-01T08:00:00+08:00,")) << lines[5].toStdString();
}

TEST_F(HistoryWindowTest, ExportsRunsAndKeysAsCsvWithAByteOrderMark)
{
    const QString path = folder.filePath(QStringLiteral("导出"));
    dialogs.fileAnswers.push_back(path); // no suffix: .csv is added
    window().exportCsv();
    ASSERT_EQ(dialogs.fileQuestions.size(), 1u);
    EXPECT_EQ(dialogs.fileQuestions[0].second, folder.filePath(QStringLiteral("成绩记录.csv")));
    QFile file(path + QStringLiteral(".csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, window().csv());
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> lines = bytes.mid(3).split('\n');
    // Every record ends in CR LF and has as many fields as the widest table.
    EXPECT_EQ(lines[0], QStringLiteral("编号,开始时间,结束时间,结束方式,风格序号,风格,级别,总数,"
                                       "已打,击中,正确率,速度（个/分，文章为字/分）,用时（毫秒）,"
                                       "按薄弱键出题,击键（键/秒）,码长,回改,错字,文章标题\r")
                            .toUtf8());
    // The oldest run first; its caption quoted, the quotes inside doubled.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1,2026-12-01T09:00:00+08:00,"
                                                   "2026-12-01T09:00:00+08:00,到达总数,2,"
                                                   "\"大写, \"\"带引号\"\"\",3,40,")
                                        .toUtf8()))
        << lines[1].toStdString();
    EXPECT_EQ(lines[4], QByteArray(",,,,,,,,,,,,,,,,,,\r")); // between the two tables
    EXPECT_EQ(lines[5], QStringLiteral("目标,目标代码,出现,击中,失误,失误率（%）,平均反应（毫秒）,"
                                       "常误按,,,,,,,,,,,\r")
                            .toUtf8());
    EXPECT_TRUE(
        bytes.contains(QStringLiteral("f,102,14,7,7,50.0,1000,G×4 D×2,,,,,,,,,,,\r\n").toUtf8()));

    // A file that cannot be written is reported, not passed over.
    dialogs.fileAnswers.push_back(folder.filePath(QStringLiteral("no such folder/x.csv")));
    window().exportCsv();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].second.startsWith(QStringLiteral("无法写入文件")));
    // Cancelled: nothing written, nothing said.
    window().exportCsv();
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(HistoryWindowTest, ClearsOnlyAfterConfirming)
{
    dialogs.questionAnswers = {false};
    window().clearHistory();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].first, QStringLiteral("清除记录"));
    EXPECT_EQ(window().table()->model()->rowCount(), 3);

    dialogs.questionAnswers = {true};
    window().clearHistory();
    // On the store's thread: the window says so meanwhile.
    EXPECT_EQ(window().statusLabel()->text(), QStringLiteral("正在清除记录…"));
    QTRY_COMPARE(window().table()->model()->rowCount(), 0);
    QTRY_VERIFY(!window().busy());
    EXPECT_TRUE(window().statusLabel()->text().isEmpty());
    EXPECT_TRUE(window().speedSeries()->points().isEmpty());
    EXPECT_EQ(window().heatMap()->keyColor(KeyCap{'F'}), QColor::fromRgb(kHeatNeutralColor));
    EXPECT_TRUE(window().summaryLabel()->text().startsWith(QStringLiteral("还没有练习记录")));
    // Gone from the file too, not just from the window.
    HistoryReader reader(store->databasePath());
    EXPECT_TRUE(reader.runs({}).empty());
    EXPECT_TRUE(reader.keyFigures({}).empty());
    // Nor left in the -wal or the file's free pages: a caption of the
    // cleared runs is nowhere in their bytes.
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile file(store->databasePath() + suffix);
        if (file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(file.readAll().contains(QStringLiteral("带引号").toUtf8()))
                << suffix.toStdString();
        }
    }
}

TEST_F(HistoryWindowTest, ShowsARunRecordedWhileItIsOpen)
{
    window().show();
    ASSERT_EQ(window().table()->model()->rowCount(), 3);
    store->record(run("2026-12-13T19:50:00+08:00", 0, "字母数字", " 95", " 50", 30000,
                      {{'q', 3, 1, 2, 900, 1, {{'W', 2}}}}));
    QTRY_COMPARE(window().table()->model()->rowCount(), 4);
    EXPECT_EQ(cell(0, 8), QStringLiteral("50 个/分"));
    EXPECT_NE(window().heatMap()->keyColor(KeyCap{'Q'}), QColor::fromRgb(kHeatNeutralColor));
    EXPECT_TRUE(window().summaryLabel()->text().contains(QStringLiteral("共练习 4 次")));

    // Closed, it reads nothing as runs are recorded (a long history would be
    // read in full after every run); shown again, it is read afresh.
    window().hide();
    store->record(run("2026-12-13T19:55:00+08:00", 0, "字母数字", " 95", " 51", 30000, {}));
    store->flush();
    QCoreApplication::processEvents();
    EXPECT_EQ(window().table()->model()->rowCount(), 4);
    window().show();
    window().reload();
    EXPECT_EQ(window().table()->model()->rowCount(), 5);
}

TEST(HistoryWindowHealth, SaysInOneLineThatADamagedFileWasMovedAside)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    {
        QFile garbage(path);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, '\x5a'));
    }
    HistoryStore store(path);
    store.flush();
    HistoryWindowContext context;
    context.store = &store;
    context.now = [] { return kNow; };
    HistoryWindow window(std::move(context));
    ASSERT_NE(store.health(), HistoryStore::Health::Ok);
    EXPECT_TRUE(window.noticeLabel()->isVisibleTo(&window));
    EXPECT_EQ(window.noticeLabel()->text(), store.healthText());
    EXPECT_FALSE(store.healthText().contains(QLatin1Char('\n')));
    EXPECT_EQ(window.table()->model()->rowCount(), 0);
}

// A file in rollback-journal mode that another program holds (BEGIN
// EXCLUSIVE): every read would wait on the lock. The window comes at once,
// saying it reads; then it says who holds the file, not that there is no
// run; let go, the runs are there.
TEST(HistoryWindowReading, AFileLockedByAnotherProgramIsSaidNotShownAsNoRuns)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    {
        HistoryStore seeding(path);
        for (const RunRecord& record : seededRuns()) {
            seeding.record(record);
        }
        seeding.flush();
    }
    const QString holder = QStringLiteral("another program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), holder);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && query.next());
        ASSERT_EQ(query.value(0).toString(), QStringLiteral("delete"));
        ASSERT_TRUE(query.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM runs")));
    }
    {
        HistoryStore store(path);
        HistoryWindowContext context;
        context.store = &store;
        context.now = [] { return kNow; };
        context.readInBackground = true;
        HistoryWindow window(std::move(context));
        EXPECT_EQ(window.summaryLabel()->text(), QStringLiteral("正在读取成绩记录…"));
        EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("正在读取成绩记录…"));

        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 20000);
        const QString notice = window.noticeLabel()->text();
        EXPECT_TRUE(notice.contains(QStringLiteral("正被其他程序占用"))) << notice.toStdString();
        EXPECT_FALSE(notice.contains(QLatin1Char('\n')));
        EXPECT_TRUE(window.noticeLabel()->isVisibleTo(&window));
        EXPECT_FALSE(window.summaryLabel()->text().contains(QStringLiteral("还没有练习记录")))
            << window.summaryLabel()->text().toStdString();

        QSqlQuery(QSqlDatabase::database(holder)).exec(QStringLiteral("COMMIT"));
        window.reload();
        QTRY_VERIFY_WITH_TIMEOUT(!window.busy(), 20000);
        EXPECT_EQ(window.table()->model()->rowCount(), 3);
        EXPECT_TRUE(window.summaryLabel()->text().contains(QStringLiteral("共练习 3 次")));
        // The reader's line goes; the store says what its last write met
        // until it tries again, at the next run recorded.
        EXPECT_FALSE(window.noticeLabel()->text().contains(QStringLiteral("暂时无法读取")));
    }
    QSqlDatabase::database(holder).close();
    QSqlDatabase::removeDatabase(holder);
}

// What the reader cannot read it says, and it reads the rest; what is not a
// regular file it never opens (a FIFO would block the open for good).
TEST(HistoryReaderProblems, SaysWhatItCouldNotReadAndReadsTheRest)
{
    const auto sql = [](const QString& path, const QStringList& statements) {
        const QString name = QStringLiteral("making");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            ASSERT_TRUE(db.open());
            for (const QString& statement : statements) {
                QSqlQuery query(db);
                ASSERT_TRUE(query.exec(statement)) << statement.toStdString();
            }
        }
        QSqlDatabase::removeDatabase(name);
    };
    const QString oldRuns = QStringLiteral(
        "CREATE TABLE runs (id INTEGER PRIMARY KEY, started_at TEXT, ended_at TEXT, "
        "ended_by TEXT, style INTEGER, style_caption TEXT, level NUMERIC, total NUMERIC, "
        "count NUMERIC, hits INTEGER, accuracy NUMERIC)");
    const QString threeRuns = QStringLiteral(
        "INSERT INTO runs VALUES (1, '2026-12-01T09:00:00+08:00', '', 'total', 0, 'x', 3, 40, 40, "
        "36, 90), (2, '2026-12-02T09:00:00+08:00', '', 'total', 0, 'x', 3, 40, 40, 36, 80), "
        "(3, '2026-12-03T09:00:00+08:00', '', 'total', 0, 'x', 3, 40, 40, 36, 70)");
    struct Case {
        const char* name;
        std::function<void(const QString& path)> make;
        ReadProblem problem;
        std::size_t runs;
        const char* saying; // a part of the notice
    };
    const Case cases[] = {
        {"no file yet", [](const QString&) {}, ReadProblem::None, 0, ""},
        {"a FIFO",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path), 0600), 0); },
         ReadProblem::NotAFile, 0, "不是普通文件"},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); },
         ReadProblem::NotAFile, 0, "不是普通文件"},
        {"a link",
         [&](const QString& path) {
             sql(path + QStringLiteral(".real"), {oldRuns, threeRuns});
             ASSERT_TRUE(QFile::link(path + QStringLiteral(".real"), path));
         },
         ReadProblem::NotAFile, 0, "不是普通文件"},
        {"not SQLite",
         [](const QString& path) {
             QFile garbage(path);
             ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
             garbage.write(QByteArray(4096, '\x5a'));
         },
         ReadProblem::Damaged, 0, "已损坏"},
        {"older columns: no speed, no run_ms, no key tables",
         [&](const QString& path) {
             sql(path, {oldRuns, threeRuns});
         },
         ReadProblem::MissingColumns, 3, "run_ms、speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("history.sqlite"));
        c.make(path);
        const HistoryReader reader(path);
        const std::vector<StoredRun> runs = reader.runs({});
        const HistorySummary summary = reader.summary(kNow);
        EXPECT_EQ(runs.size(), c.runs);
        EXPECT_EQ(summary.runs, static_cast<qint64>(c.runs));
        EXPECT_TRUE(reader.keyFigures({}).empty());
        EXPECT_EQ(reader.problem(), c.problem);
        EXPECT_TRUE(reader.problemText().contains(QString::fromUtf8(c.saying)))
            << reader.problemText().toStdString();
        if (c.runs > 0) {
            EXPECT_EQ(tableText(runColumn("accuracy"), runs[2], 0), "70%");
            EXPECT_EQ(tableText(runColumn("speed"), runs[2], 0), "");
            EXPECT_EQ(tableText(runColumn("run_ms"), runs[2], 0), "");
        }
    }
}

} // namespace
} // namespace kelvane

namespace kelvane::test {
namespace {

// 成绩记录(&R)… sits in the File menu between 停止 and the line above 退出,
// and hands the history the main window, its dialogs and the safe save.
TEST_F(WindowTest, TheFileMenuOpensTheHistoryWindow)
{
    QStringList items;
    for (const QAction* action : controls().wenjian->actions()) {
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("开始(&S)"), QStringLiteral("停止(&C)"),
                                  QStringLiteral("成绩记录(&R)…"), QStringLiteral("-"),
                                  QStringLiteral("退出(&X)")}));
    controls().chengjijilu->trigger();
    ASSERT_EQ(history.windowsShown, 1);
    EXPECT_EQ(history.windowParent, &window());
    EXPECT_EQ(history.windowServices.dialogs, &dialogs);
    EXPECT_EQ(history.windowServices.weakKeysItem, controls().boruojian);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("out.csv"));
    ASSERT_TRUE(history.windowServices.saveFile);
    EXPECT_TRUE(history.windowServices.saveFile(path, "a,b\r\n"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("a,b\r\n"));
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
} // namespace kelvane::test
