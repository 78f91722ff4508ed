/*
 * Checks layOutRows, which splits text into rows no wider than rowWidth and returns the index
 * where each row starts. It measures characters with a width function, here 2 for a wide character
 * and 1 otherwise, and starts a new row at each given line start. It also checks the character
 * classes the breaking rules depend on.
 */
#include "chinese/textlayout.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// A full cell is 2, a Latin letter or a space 1.
int width(char32_t c)
{
    return isWideCharacter(c) ? 2 : 1;
}

TEST(TextLayout, RowsBreakAsChineseTextBreaks)
{
    struct Case {
        const char* name;
        std::u32string text;
        std::vector<std::size_t> lineStarts;
        int rowWidth;
        std::vector<std::size_t> rows;
    };
    // At a row width of 8, four wide characters fill a row, so 一二三四五六七八九十 starts rows at 0, 4 and
    // 8. In 一二三四，五六, the comma may not start a row, so 四 moves down with it and the second row
    // starts at 3.
    const std::vector<Case> cases = {
        {"a verse line a row", U"床前明月光疑是地上霜", {0, 5}, 20, {0, 5}},
        {"a long line fills its rows", U"一二三四五六七八九十", {0}, 8, {0, 4, 8}},
        {"closing punctuation never starts a row", U"一二三四，五六", {0}, 8, {0, 3}},
        {"nor does a run of it", U"一二三四。」五", {0}, 8, {0, 3}},
        {"opening punctuation never ends a row", U"一二三《四五》", {0}, 8, {0, 3}},
        {"a Latin word stays whole", U"hello world again", {0}, 8, {0, 6, 12}},
        {"the space after a word hangs at the row's end", U"abc def", {0}, 3, {0, 4}},
        {"a word longer than a row is broken", U"abcdefghij", {0}, 4, {0, 4, 8}},
        {"a Latin word goes whole to the next row", U"用Qt写", {0}, 3, {0, 1, 3}},
        {"a line shorter than a row still ends it", U"甲乙丙丁", {0, 1, 3}, 20, {0, 1, 3}},
        {"a row too narrow for a character holds one", U"甲乙", {0}, 1, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layOutRows(c.text, c.lineStarts, width, c.rowWidth), c.rows);
    }
}

TEST(TextLayout, CharacterClasses)
{
    for (const char32_t c : std::u32string(U"中文，。《》“”…—、ｑ\u3000")) {
        EXPECT_TRUE(isWideCharacter(c) || isWhiteSpace(c)) << static_cast<unsigned>(c);
    }
    for (const char32_t c : std::u32string(U"aZ0,.é")) {
        EXPECT_FALSE(isWideCharacter(c)) << static_cast<unsigned>(c);
    }
    EXPECT_TRUE(isClosingPunctuation(U'，'));
    EXPECT_TRUE(isOpeningPunctuation(U'《'));
    EXPECT_FALSE(isClosingPunctuation(U'《'));
}

} // namespace
} // namespace kelvane
