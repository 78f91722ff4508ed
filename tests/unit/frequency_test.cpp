// The ranking of ordinary text: characters and phrases ranked in the file's
// order, each counted apart, and what is not a line of it passed by.
#include "chinese/frequency.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(TextFrequency, RanksCharactersAndPhrasesEachInTheirOwnOrder)
{
    // Ranks start at 1 and follow line order rather than the counts, with single characters and
    // multi-character phrases ranked separately; the "\r\n" line still parses, and the blank and
    // "#" lines are not counted as skipped.
    const TextFrequency frequency = TextFrequency::read("# 字词频\n"
                                                        "的\t900\n"
                                                        "一个\t800\r\n"
                                                        "一\t700\n"
                                                        "\n"
                                                        "没有\t600\n"
                                                        "是\t500\n"
                                                        "不是\t400\n"
                                                        "的\t1\n"); // the first rank holds
    struct CharacterCase {
        char32_t character;
        int rank;
    };
    // A character absent from the file ranks 0.
    for (const CharacterCase c : {CharacterCase{U'的', 1}, CharacterCase{U'一', 2},
                                  CharacterCase{U'是', 3}, CharacterCase{U'中', 0}}) {
        SCOPED_TRACE(static_cast<unsigned>(c.character));
        EXPECT_EQ(frequency.characterRank(c.character), c.rank);
    }
    struct Case {
        const char* text;
        int rank;
    };
    // "的" is listed only as a single character, so as a phrase it ranks 0.
    for (const Case c :
         {Case{"一个", 1}, Case{"没有", 2}, Case{"不是", 3}, Case{"中国", 0}, Case{"的", 0}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(frequency.phraseRank(c.text), c.rank);
    }
    // Phrases are left out of this list, which holds characters only, in rank order.
    EXPECT_EQ(frequency.charactersByRank(), (std::vector<char32_t>{U'的', U'一', U'是'}));
    EXPECT_EQ(frequency.skippedLines(), 0);
}

TEST(TextFrequency, PassesByWhatIsNotALineOfIt)
{
    const TextFrequency frequency = TextFrequency::read("的\n"          // no count
                                                        "\t5\n"         // no text
                                                        "一\tmany\n"    // not a number
                                                        "是\t-3\n"      // below zero
                                                        "\xE4\xB8\t4\n" // cut UTF-8
                                                        "不\t3\n");
    // All five malformed lines are skipped, so "不" takes rank 1 and "的", which had no count, gets
    // no rank.
    EXPECT_EQ(frequency.skippedLines(), 5);
    EXPECT_EQ(frequency.characterRank(U'不'), 1);
    EXPECT_EQ(frequency.characterRank(U'的'), 0);
    // A file with only a comment line yields no entries at all.
    EXPECT_TRUE(TextFrequency::read("# only a comment\n").isEmpty());
}

} // namespace
} // namespace kelvane
