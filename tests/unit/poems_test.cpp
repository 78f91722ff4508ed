/*
 * Checks the reading of fortune-format poem files. stripTerminalCodes removes escape sequences.
 * readFortunePoems splits text at "%" lines into poems with title, author, lines and a UTF-32
 * typed string; it also counts the entries it skips and reports a fault. choosePassage picks a
 * passage index from the level and a Random, and ScriptedRandom fixes that draw so each choice can
 * be repeated.
 */
#include "chinese/poems.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(TerminalCodes, AreStrippedWhateverTheirShape)
{
    struct Case {
        const char* name;
        std::string text;
        std::string stripped;
    };
    // A sequence cut off at the end of the text is dropped together with every byte after the
    // escape. A two-byte escape such as ESC c is removed whole.
    const std::vector<Case> cases = {
        {"colour and reset", "\x1b[32m《塞上》\x1b[m", "《塞上》"},
        {"several parameters", "\x1b[1;33;40m作者\x1b[0m", "作者"},
        {"another final byte", "a\x1b[2Kb", "ab"},
        {"an escape of two bytes",
         "a\x1b"
         "cb",
         "ab"},
        {"cut at the end", "ab\x1b[3", "ab"},
        {"a lone escape at the end", "ab\x1b", "ab"},
        {"none", "床前明月光", "床前明月光"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stripTerminalCodes(c.text), c.stripped);
    }
}

// The two shapes the files have: tang300 (《title》, 作者：) and song100
// (题目:《title》, 作者:, headings indented, blank lines).
const std::string kPoems = "\x1b[32m《静夜思》\x1b[m\n"
                           "\x1b[33m作者：李白\x1b[m\n"
                           "床前明月光，疑是地上霜。\n"
                           "举头望明月，低头思故乡。\n"
                           "%\n"
                           "\x1b[32m题目:《春居杂兴》二首\x1b[m\n"
                           "\x1b[33m作者:王禹偁（９５４－１００１）\x1b[m\n"
                           "\n"
                           "            其一\n"
                           "\n"
                           "两株桃杏映篱斜，\n"
                           "%\n";

TEST(FortunePoems, ReadsTitleAuthorAndText)
{
    // The title keeps its 《》 brackets. The author is the text after 作者, with either the full-width
    // or the ASCII colon.
    const PoemReading reading = readFortunePoems(kPoems);
    ASSERT_EQ(reading.fault, PoemFault::None);
    EXPECT_EQ(reading.skippedEntries, 0);
    ASSERT_EQ(reading.poems.size(), 2u);
    const Poem& tang = reading.poems[0];
    EXPECT_EQ(tang.title, "《静夜思》");
    EXPECT_EQ(tang.author, "李白");
    EXPECT_EQ(tang.lines,
              (std::vector<std::string>{"床前明月光，疑是地上霜。", "举头望明月，低头思故乡。"}));
    EXPECT_EQ(tang.typed, U"床前明月光，疑是地上霜。举头望明月，低头思故乡。");
    const Poem& song = reading.poems[1];
    EXPECT_EQ(song.title, "《春居杂兴》二首");
    EXPECT_EQ(song.author, "王禹偁（９５４－１００１）");
    // The indented heading is trimmed, and the blank line between heading and verse is kept, but
    // the blank line straight after the author is dropped. typed joins the lines with nothing
    // between them, so blank lines add nothing to it.
    EXPECT_EQ(song.lines, (std::vector<std::string>{"其一", "", "两株桃杏映篱斜，"}));
    EXPECT_EQ(song.typed, U"其一两株桃杏映篱斜，");
}

TEST(FortunePoems, SkipsAndCountsEntriesThatAreNoPoem)
{
    struct Case {
        const char* name;
        std::string text;
        int poems;
        int skipped;
        PoemFault fault;
    };
    const std::string good = "《静夜思》\n作者：李白\n床前明月光。\n";
    // The last entry counts even without a closing "%". An entry with no author or no text is
    // skipped and counted. Text cut inside a multi-byte character loses that entry. With no poem
    // at all the fault is NoPoems. With 2 of 3 entries skipped it is MostEntriesDamaged.
    const std::vector<Case> cases = {
        {"the last entry without its %", good + "%\n" + good, 2, 0, PoemFault::None},
        {"CR LF lines", "《静夜思》\r\n作者：李白\r\n床前明月光。\r\n%\r\n", 1, 0, PoemFault::None},
        {"no author line", good + "%\n《无名》\n床前明月光。\n%\n" + good, 2, 1, PoemFault::None},
        {"no text", good + "%\n《无名》\n作者：李白\n%\n" + good, 2, 1, PoemFault::None},
        {"cut inside a character", good + "%\n" + good.substr(0, good.size() - 5), 1, 1,
         PoemFault::None},
        {"empty", "", 0, 0, PoemFault::NoPoems},
        {"no poem at all",
         "\x7f"
         "ELF\x02\x01\x01\n%\nsome text\n",
         0, 2, PoemFault::NoPoems},
        {"mostly damaged", good + "%\nx\n%\ny\n%\n", 1, 2, PoemFault::MostEntriesDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PoemReading reading = readFortunePoems(c.text);
        EXPECT_EQ(static_cast<int>(reading.poems.size()), c.poems);
        EXPECT_EQ(reading.skippedEntries, c.skipped);
        EXPECT_EQ(reading.fault, c.fault);
    }
}

// Returns the same draw on every call, so the tests below can choose any point in the range.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(double draw) : m_draw(draw) {}
    double next() override { return m_draw; }

private:
    double m_draw;
};

TEST(PassageChoice, LongerPassagesAtHigherLevels)
{
    // Forty passages of lengths 400, 390, … 10, in no order of length.
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < 40; ++i) {
        lengths.push_back(400 - 10 * i);
    }
    struct Case {
        int level;
        double draw;
        std::size_t length;
    };
    // With 40 passages and 20 levels, each level takes two passages in order of length. Level 1
    // draws between 10 and 20, and a draw of 0.99 lands on the second of them. Levels 0 and 25
    // behave as levels 1 and 20.
    const std::vector<Case> cases = {
        {1, 0.0, 10},     {1, 0.99, 20},  // level 1: the two shortest
        {2, 0.0, 30},     {20, 0.0, 390}, // the top level: the two longest
        {20, 0.999, 400}, {0, 0.0, 10},   // outside the levels: the nearest one
        {25, 0.5, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " draw " << c.draw);
        ScriptedRandom random(c.draw);
        EXPECT_EQ(lengths[choosePassage(lengths, c.level, 20, random)], c.length);
    }
}

TEST(PassageChoice, FewerPassagesThanLevels)
{
    // With three passages spread over twenty levels, level 1 picks index 1 (length 10), level 10
    // index 2 (30) and level 20 index 0 (50). The result is an index into the unsorted list.
    const std::vector<std::size_t> lengths = {50, 10, 30};
    ScriptedRandom random(0.5);
    EXPECT_EQ(choosePassage(lengths, 1, 20, random), 1u);  // the shortest
    EXPECT_EQ(choosePassage(lengths, 10, 20, random), 2u); // the middle one
    EXPECT_EQ(choosePassage(lengths, 20, 20, random), 0u); // the longest
}

} // namespace
} // namespace kelvane
