#include "history/historytable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// RFC 4180: a field is quoted only when it must be, and a quote inside is
// doubled; a line ends in CR LF.
TEST(HistoryCsv, QuotesFieldsAsRfc4180Asks)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"", ""},
        {"成绩", "成绩"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\rhere", "\"cr\rhere\""},
        {" spaced ", " spaced "},
    };
    for (const auto& [text, field] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(csvField(text), field);
    }
    const std::vector<std::string> fields = {"1", "a,b", "", "\"x\""};
    EXPECT_EQ(csvLine(fields), "1,\"a,b\",,\"\"\"x\"\"\"\r\n");
    EXPECT_EQ(csvLine(std::vector<std::string>{}), "\r\n");
}

TEST(HistoryCaptions, DropTheAccessKey)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"显示键盘-26个字母(&B)", "显示键盘-26个字母"},
        {"下落字符-全部按键(大写显示)(&H)", "下落字符-全部按键(大写显示)"},
        {"文件(&F)", "文件"},
        {"&Open", "Open"},
        {"A && B", "A & B"},
        {"plain", "plain"},
        {"(&)", "()"},
        {"", ""},
    };
    for (const auto& [caption, plain] : cases) {
        SCOPED_TRACE(caption);
        EXPECT_EQ(plainCaption(caption), plain);
    }
}

TEST(HistoryHeat, RunsFromGreenThroughYellowToRed)
{
    const auto red = [](std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); };
    const auto green = [](std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); };
    EXPECT_GT(green(heatColor(0)), 200);
    EXPECT_LT(red(heatColor(0)), 90);
    EXPECT_GT(red(heatColor(1)), 200);
    EXPECT_LT(green(heatColor(1)), 90);
    EXPECT_EQ(red(heatColor(0.5)), green(heatColor(0.5))); // yellow halfway
    // Out of range and NaN clamp to the ends.
    EXPECT_EQ(heatColor(-3), heatColor(0));
    EXPECT_EQ(heatColor(7), heatColor(1));
    EXPECT_EQ(heatColor(std::nan("")), heatColor(0));
    // Warmer all the way: red never falls and green never rises.
    for (int i = 1; i <= 100; ++i) {
        SCOPED_TRACE(i);
        const auto before = heatColor((i - 1) / 100.0);
        const auto after = heatColor(i / 100.0);
        EXPECT_GE(red(after), red(before));
        EXPECT_LE(green(after), green(before));
    }
    // Neutral is neither end.
    EXPECT_NE(kHeatNeutralColor, heatColor(0));
    EXPECT_NE(kHeatNeutralColor, heatColor(1));
}

} // namespace
} // namespace kelvane
