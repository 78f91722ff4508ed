// The runs as the 成绩记录 window's table and CSV show them, through the
// declared columns alone, and the schema steps the declarations make.
#include "history/runcolumns.h"
#include "history/runtable.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

constexpr int kHere = 8 * 3600; // the UTC offset of the tests' "here"

StoredRun keyRun()
{
    StoredRun row;
    row.id = 7;
    RunRecord& run = row.run;
    run.startedAt = "2026-12-13T19:15:00+08:00";
    run.endedAt = "2026-12-13T19:17:00+08:00";
    run.endedBy = RunEnd::Stop;
    run.panel = {.style = 0,
                 .styleCaption = "显示键盘-字母和数字(&A)",
                 .level = 3,
                 .total = 10.5,
                 .count = 10,
                 .hits = 9,
                 .accuracy = 90,
                 .speed = 42.25,
                 .weakKeys = true};
    run.runMs = 3'913'000;
    return row;
}

StoredRun textRun()
{
    StoredRun row = keyRun();
    row.id = 8;
    row.run.startedAt = "2026-12-13T12:30:00+01:00";
    row.run.endedBy = RunEnd::PassageEnd;
    row.run.panel.style = 15;
    row.run.panel.styleCaption = "中文文章练习(&W)";
    row.run.panel.weakKeys = false;
    row.run.drill.text = TextRunFigures{.speed = 85.5,
                                        .accuracy = 95,
                                        .keysPerSecond = 4.126,
                                        .keysPerCharacter = 2.5,
                                        .corrections = 3,
                                        .typed = 20,
                                        .right = 19,
                                        .wrongCharacters = {},
                                        .title = "静夜思 · 李白"};
    return row;
}

// Every place of the table is a declared column: its text comes from the
// declaration alone, for a run of keys and for a text run.
TEST(RunTable, EveryPlaceShowsItsDeclaredColumn)
{
    struct Case {
        std::string_view column;
        std::string keys;
        std::string text;
    };
    const Case cases[] = {
        {"started_at", "2026-12-13 19:15", "2026-12-13 12:30 UTC+01:00"},
        {"style_caption", "显示键盘-字母和数字", "中文文章练习"},
        {"level", "3", "3"},
        {"total", "10.5", "10.5"},
        {"count", "10", "10"},
        {"hits", "9", "9"},
        {"accuracy", "90%", "90%"},
        {"run_ms", "1小时05分13.0秒", "1小时05分13.0秒"},
        {"speed", "42.2 个/分", "42.2 字/分"},
        {"ended_by", "停止", "打完全文"},
        {"weak_keys", "薄弱键", ""},
        {"keys_per_second", "", "4.13"},
        {"keys_per_character", "", "2.50"},
        {"corrections", "", "3"},
        {"wrong", "", "1"},
        {"title", "", "静夜思 · 李白"},
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(kRunTableColumns));
    for (int place = 0; place < kRunTableColumns; ++place) {
        const RunColumn* column = runTableColumn(place).column;
        ASSERT_NE(column, nullptr) << place;
        SCOPED_TRACE(std::string(column->name));
        const auto found = std::find_if(std::begin(cases), std::end(cases),
                                        [&](const Case& c) { return c.column == column->name; });
        ASSERT_NE(found, std::end(cases));
        EXPECT_FALSE(column->tableHeader.empty());
        EXPECT_EQ(tableText(*column, keyRun(), kHere), found->keys);
        EXPECT_EQ(tableText(*column, textRun(), kHere), found->text);
    }
    EXPECT_FALSE(showsOffset(keyRun(), kHere));
    EXPECT_TRUE(showsOffset(textRun(), kHere));
}

// A column the file has not (an older table) shows empty, not as zero.
TEST(RunTable, AMissingColumnShowsEmpty)
{
    StoredRun row = keyRun();
    row.missing = 1U << static_cast<unsigned>(&runColumn("speed") - kRunColumns.data());
    EXPECT_EQ(tableText(runColumn("speed"), row, kHere), "");
    EXPECT_EQ(csvText(runColumn("speed"), row), "");
    EXPECT_EQ(tableText(runColumn("accuracy"), row, kHere), "90%");
}

TEST(RunTable, ColumnsSortByTheirDeclaredOrder)
{
    StoredRun early = keyRun();
    early.id = 1;
    early.run.startedAt = "2026-12-14T08:00:00+08:00"; // a clock set forward
    early.run.endedBy = RunEnd::Close;
    const StoredRun late = textRun();
    // The start sorts in the order recorded, the way of ending as its words
    // are listed, the style's caption by the style, a text run's own
    // figure above runs without one.
    EXPECT_LT(sortKey(runColumn("started_at"), early), sortKey(runColumn("started_at"), late));
    EXPECT_LT(sortKey(runColumn("ended_by"), late), sortKey(runColumn("ended_by"), early));
    EXPECT_LT(sortKey(runColumn("style_caption"), early),
              sortKey(runColumn("style_caption"), late));
    const RunColumn& corrections = declaredColumn<RunRecord>(kTextRunColumns, "corrections");
    EXPECT_LT(sortKey(corrections, early), sortKey(corrections, late));
}

TEST(RunTable, TheCsvHoldsTheNumbersAsTheFileDoes)
{
    EXPECT_EQ(csvText(runColumn("id"), keyRun()), "7");
    EXPECT_EQ(csvText(runColumn("total"), keyRun()), "10.5");
    EXPECT_EQ(csvText(runColumn("count"), keyRun()), "10");
    EXPECT_EQ(csvText(runColumn("weak_keys"), keyRun()), "是");
    EXPECT_EQ(csvText(runColumn("weak_keys"), textRun()), "");
    EXPECT_EQ(csvText(runColumn("ended_by"), textRun()), "打完全文");
    EXPECT_EQ(csvText(runColumn("style_caption"), keyRun()), "显示键盘-字母和数字(&A)");
    EXPECT_EQ(csvText(declaredColumn<RunRecord>(kTextRunColumns, "title"), keyRun()), "");
}

// A released step never changes: the first still makes runs as version 1
// did; the step to 4 adds the title and builds runs anew for "passage".
TEST(DeclaredTables, TheStepsMakeEachVersionAsReleased)
{
    const std::vector<std::string> first = declaredTablesStep(0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0],
              "CREATE TABLE runs (id INTEGER PRIMARY KEY, started_at TEXT NOT NULL, ended_at TEXT"
              " NOT NULL, ended_by TEXT NOT NULL CHECK (ended_by IN ('total', 'stop', 'exit',"
              " 'close')), style INTEGER NOT NULL, style_caption TEXT NOT NULL, level NUMERIC NOT"
              " NULL, total NUMERIC NOT NULL, count NUMERIC NOT NULL, hits INTEGER NOT NULL,"
              " accuracy NUMERIC NOT NULL, speed NUMERIC NOT NULL, run_ms INTEGER NOT NULL)");
    EXPECT_EQ(declaredTablesStep(1),
              std::vector<std::string>{
                  "ALTER TABLE runs ADD COLUMN weak_keys INTEGER NOT NULL DEFAULT 0"});
    const std::vector<std::string> second = declaredTablesStep(2);
    EXPECT_EQ(second.size(), 3U); // item_stats, text_runs, wrong_characters
    const std::vector<std::string> third = declaredTablesStep(3);
    const auto has = [&third](const std::string& start) {
        return std::any_of(third.begin(), third.end(),
                           [&](const std::string& s) { return s.starts_with(start); });
    };
    EXPECT_TRUE(has("ALTER TABLE text_runs ADD COLUMN title TEXT DEFAULT NULL"));
    EXPECT_TRUE(has("CREATE TABLE runs_rebuilt ("));
    EXPECT_TRUE(has("DROP TABLE runs"));
    EXPECT_TRUE(has("ALTER TABLE runs_rebuilt RENAME TO runs"));
    EXPECT_TRUE(has("CREATE INDEX runs_by_start"));
    const std::string rebuilt = *std::find_if(third.begin(), third.end(), [](const std::string& s) {
        return s.starts_with("CREATE TABLE runs_rebuilt");
    });
    EXPECT_NE(rebuilt.find("'passage'"), std::string::npos) << rebuilt;
    EXPECT_NE(rebuilt.find("weak_keys INTEGER NOT NULL DEFAULT 0"), std::string::npos);
    EXPECT_TRUE(declaredTablesStep(4).empty());
}

} // namespace
} // namespace kelvane
