#include "chinese/wubitable.h"
#include "installedwubitable.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(WubiTableLine, ParsesEntriesAndRefusesWhatItCannotRead)
{
    struct Case {
        const char* line;
        bool parses;
        const char* text = "";
        const char* code = "";
        double weight = 0;
    };
    const std::vector<Case> cases = {
        {"工\ta\t99454797", true, "工", "a", 99454797},
        {"的\trqyy\t4220000000\trq", true, "的", "rqyy", 4220000000.0},
        {"工\ta\t450.5", true, "工", "a", 450.5},
        {"工\ta\t0\r", true, "工", "a", 0},
        {"中国\tkhlg\t12", true, "中国", "khlg", 12},
        {"工\ta", false},        // cut before the weight
        {"工\ta\t", false},      // empty weight
        {"\ta\t1", false},       // no text
        {"工\t\t1", false},      // no code
        {"工\tabcde\t1", false}, // five keys
        {"工\tA\t1", false},     // not lowercase
        {"工\ta1\t1", false},    // a digit
        {"工\ta b\t1", false},   // a space
        {"工\ta\t-1", false},    // negative
        {"工\ta\t1e5", false},   // not a plain decimal
        {"工\ta\t12abc", false}, // trailing letters
        {"工\ta\t.5", false},    // no whole part
        {"工 a 1", false},       // spaces, not tabs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = parseTableLine(c.line);
        ASSERT_EQ(parsed.has_value(), c.parses);
        if (c.parses) {
            EXPECT_EQ(parsed->text, c.text);
            EXPECT_EQ(parsed->code, c.code);
            EXPECT_DOUBLE_EQ(parsed->weight, c.weight);
        }
    }
}

TEST(WubiTableLine, FollowsTheColumnsGiven)
{
    const auto parsed = parseTableLine("a\t工\t7", {.text = 1, .code = 0, .weight = 2});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->text, "工");
    EXPECT_EQ(parsed->code, "a");
}

// A header as the real table has it.
const std::string kHeader =
    "# Rime dictionary\n---\nname: wubi86\ncolumns:\n  - text\n  - code\n"
    "  - weight\n  - stem\nencoder:\n  rules:\n    - length_equal: 2\n...\n";

// One character for each key a..y, so that no key is missing; light, so
// that they sort after the characters a test looks at.
std::string everyKey()
{
    const std::u32string characters = U"乙乚乛九了二十丁厂七卜人入八乂几儿匕刁力乃又三干亍于";
    std::string body;
    for (char key = 'a'; key <= 'y'; ++key) {
        const char32_t c = characters[static_cast<std::size_t>(key - 'a')];
        std::string utf8;
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
        body += utf8 + "\t" + std::string(1, key) + "yyy\t1\n";
    }
    return body;
}

TEST(WubiTable, KeepsSingleCharactersWithAllTheirCodesMostFrequentFirst)
{
    const std::string text = kHeader +
                             "上\th\t783204383\thh\n"
                             "#目\th\t783204382\n"
                             "上\thhgg\t4250000000\n"
                             "上\thhg\t4250000000\n"
                             "\n"
                             "的\tr\t4220000000\trq\n"
                             "的\trqyy\t4220000000\n"
                             "为\to\t453944671\n"
                             "为\tylyi\t2930000000\n"
                             "为\tyl\t453944671\n"
                             "为\tyl\t5\n"              // the same code again: once
                             "中国\tkhlg\t9000000000\n" // a phrase: passed by
                             "⒈\tzzd\t9000000000\n"     // the lookup key z: passed by
                             + everyKey();
    const WubiTable table = readWubiTable(text);
    ASSERT_EQ(table.fault, TableFault::None);
    EXPECT_EQ(table.skippedLines, 0);
    ASSERT_GE(table.byFrequency.size(), 3u);
    // By the heaviest line of each: 上 4.25e9, 的 4.22e9, 为 2.93e9.
    EXPECT_EQ(table.byFrequency[0].character, U'上');
    EXPECT_EQ(table.byFrequency[1].character, U'的');
    EXPECT_EQ(table.byFrequency[2].character, U'为');
    // Shortest first; of one length, the heaviest first.
    EXPECT_EQ(table.byFrequency[0].codes, (std::vector<std::string>{"h", "hhg", "hhgg"}));
    EXPECT_EQ(table.byFrequency[2].codes, (std::vector<std::string>{"o", "yl", "ylyi"}));
    EXPECT_EQ(table.byFrequency[0].fullCode(), "hhgg");
    EXPECT_EQ(table.byFrequency[2].fullCode(), "ylyi");
    EXPECT_EQ(table.tableCharacters, 3u + 25u);
}

TEST(WubiTable, SkipsAndCountsLinesThatDoNotParse)
{
    // Line numbers: the header holds 12 lines, the body starts at 13.
    const std::string text = kHeader +
                             "上\th\t10\n"             // 13
                             "上\th\n"                 // 14: cut before its weight
                             "的\tR\t5\n"              // 15: not a code
                             "\xE4\xB8\tb\t5\n"        // 16: a character cut in half
                             "为\to\tmany\n"           // 17
                             + everyKey() + "的\tr\n"; // no weight
    const WubiTable table = readWubiTable(text);
    EXPECT_EQ(table.fault, TableFault::None);
    EXPECT_EQ(table.skippedLines, 5);
    EXPECT_EQ(table.skippedLineNumbers, (std::vector<int>{14, 15, 16, 17, 13 + 5 + 25}));
    // Nothing is guessed from them: 的 and 为 are not in the table.
    for (const WubiCharacter& c : table.byFrequency) {
        EXPECT_NE(c.character, U'的');
        EXPECT_NE(c.character, U'为');
    }
}

TEST(WubiTable, SaysWhyItCannotServe)
{
    struct Case {
        const char* name;
        std::string text;
        TableFault fault;
    };
    std::string garbage;
    for (int i = 0; i < 40; ++i) {
        garbage += "\x01\x02 not a line\n";
    }
    std::string firstHalf; // keys a..m only: the table was cut short
    const std::string keys = everyKey();
    firstHalf = keys.substr(0, keys.find("\tnyyy"));
    firstHalf = firstHalf.substr(0, firstHalf.rfind('\n') + 1);
    const std::vector<Case> cases = {
        {"empty", "", TableFault::NoHeaderEnd},
        {"cut in the header", kHeader.substr(0, 40), TableFault::NoHeaderEnd},
        {"not a table",
         "\x7f"
         "ELF\x02\x01\x01\0\0\0",
         TableFault::NoHeaderEnd},
        {"no weight column", "columns:\n  - text\n  - code\n...\n上\th\n",
         TableFault::UnknownColumns},
        {"header only", kHeader, TableFault::NoCharacters},
        {"phrases only", kHeader + "中国\tkhlg\t5\n", TableFault::NoCharacters},
        {"mostly damaged", kHeader + everyKey() + garbage, TableFault::MostLinesDamaged},
        {"cut short", kHeader + firstHalf, TableFault::MissingKeys},
        {"the last line without its end", kHeader + keys.substr(0, keys.size() - 1),
         TableFault::Cut},
        // In the packaged order (code length, then code) a table ends with
        // the full codes of its last letter.
        {"in order and whole", kHeader + "乙\tzz\t1\n" + keys + "乙\tzzzy\t1\n", TableFault::None},
        {"in order, cut between lines", kHeader + "乙\tzz\t1\n" + keys, TableFault::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WubiTable table = readWubiTable(c.text);
        EXPECT_EQ(table.fault, c.fault);
        if (c.fault != TableFault::None) {
            EXPECT_TRUE(table.byFrequency.empty());
        }
    }
}

TEST(WubiTable, ReadsColumnsInTheOrderTheHeaderGives)
{
    std::string body;
    for (char key = 'a'; key <= 'y'; ++key) {
        body += std::string(4, key) + "\t工\t" + std::to_string(key) + "\n";
    }
    const WubiTable table = readWubiTable("columns:\n  - code\n  - text\n  - weight\n...\n" + body);
    ASSERT_EQ(table.fault, TableFault::None);
    ASSERT_EQ(table.byFrequency.size(), 1u);
    EXPECT_EQ(table.byFrequency[0].character, U'工');
    EXPECT_EQ(table.byFrequency[0].codes.size(), 25u);
    // Without a column list the format's own order holds.
    EXPECT_EQ(readWubiTable("...\n" + everyKey()).fault, TableFault::None);
}

TEST(WubiTable, KeepsOnlyWhatIsAskedAndNoMoreThanAsked)
{
    const std::string text = kHeader + "上\th\t30\n的\tr\t20\n为\to\t10\n" + everyKey();
    const WubiTable kept = readWubiTable(
        text, [](char32_t c) { return c != U'的'; }, 2);
    ASSERT_EQ(kept.byFrequency.size(), 2u);
    EXPECT_EQ(kept.byFrequency[0].character, U'上');
    EXPECT_EQ(kept.byFrequency[1].character, U'为');
}

TEST(WubiTable, RankedCharactersComeFirstInTheirOrderThenTheRestByWeight)
{
    const std::string text = kHeader + "上\th\t30\n的\tr\t20\n为\to\t10\n" + everyKey();
    const auto rank = [](char32_t c) { return c == U'为' ? 1 : c == U'的' ? 2 : 0; };
    const WubiTable table = readWubiTable(text, {}, 4, rank);
    ASSERT_EQ(table.fault, TableFault::None);
    EXPECT_TRUE(table.byTextFrequency);
    std::u32string order;
    for (const WubiCharacter& c : table.byFrequency) {
        order += c.character;
    }
    EXPECT_EQ(order, U"为的上乙");
    // A ranking that knows none of them leaves the table's weights.
    const WubiTable unranked = readWubiTable(text, {}, 2, [](char32_t) { return 0; });
    EXPECT_FALSE(unranked.byTextFrequency);
    EXPECT_EQ(unranked.byFrequency[0].character, U'上');
}

// The packaged table cut anywhere is refused as cut, never read as a
// smaller table: mid-line, on a line's end, and one byte short.
TEST(WubiTable, ThePackagedTableCutAnywhereIsRefused)
{
    const std::optional<std::string> installed = test::installedWubiTableText();
    if (!installed) {
        GTEST_SKIP() << test::kNoInstalledWubiTable;
    }
    const std::string& whole = *installed;
    const auto read = [](std::string_view text) { return readWubiTable(text, {}, 10).fault; };
    ASSERT_EQ(read(whole), TableFault::None);
    std::vector<std::size_t> cuts = {1'000'000, whole.size() - 1, whole.size() - 2};
    for (const std::size_t quarter : {1, 2, 3}) {
        const std::size_t at = whole.size() * quarter / 4;
        cuts.push_back(at);                        // mid-line, as likely as not
        cuts.push_back(whole.rfind('\n', at) + 1); // just after a line end
        cuts.push_back(whole.find('\t', at));      // before a code
    }
    for (const std::size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const TableFault fault = read(std::string_view(whole).substr(0, cut));
        EXPECT_TRUE(fault == TableFault::Cut || fault == TableFault::MissingKeys)
            << static_cast<int>(fault);
    }
}

TEST(WubiLevels, GrowFromAHundredToTheTopLevelsThreeThousandFiveHundred)
{
    constexpr int levels = 20;
    EXPECT_EQ(charactersAtLevel(1, levels), 100);
    EXPECT_EQ(charactersAtLevel(2, levels), 279);
    EXPECT_EQ(charactersAtLevel(levels, levels), 3500);
    for (int level = 2; level <= levels; ++level) {
        EXPECT_GT(charactersAtLevel(level, levels), charactersAtLevel(level - 1, levels));
    }
    // Outside the levels: the nearest one.
    EXPECT_EQ(charactersAtLevel(0, levels), 100);
    EXPECT_EQ(charactersAtLevel(99, levels), 3500);
}

TEST(WubiLevels, AskNoMoreThanTheTableHolds)
{
    const std::string text = kHeader + "上\th\t30\n" + everyKey();
    const WubiTable table = readWubiTable(text);
    ASSERT_EQ(table.byFrequency.size(), 26u);
    EXPECT_EQ(levelCharacters(table, 1, 20).size(), 26u);
    EXPECT_EQ(levelCharacters(table, 1, 20).front().character, U'上');
}

} // namespace
} // namespace kelvane
