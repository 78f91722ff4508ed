/*
 * Checks the Wubi code rules against fixed cases and against the installed table. markedCodes
 * names each code of a character by its length, phraseCode builds a phrase's code from its
 * characters' full codes, and codeNote and phraseNote write the notes a learner sees after a miss.
 * The last test reads the installed table when there is one and gathers each character's full
 * codes. It then counts how many phrases get their listed code from phraseCode under some choice
 * of those codes; without a table it is skipped.
 */
#include "chinese/utf8.h"
#include "chinese/wubicodes.h"
#include "chinese/wubitable.h"
#include "installedwubitable.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using K = CodeKind;

// A code's kind follows its length, but the longest codes in the list are Full: 汉's three-letter
// icy is Full rather than a third-level short, and two four-letter codes are both Full.
TEST(WubiCodes, EachCodeIsMarkedByItsLengthTheLongestFull)
{
    struct Case {
        const char* name;
        std::vector<std::string> codes;
        std::vector<K> kinds;
    };
    const std::vector<Case> cases = {
        {"上: one, three, four letters",
         {"h", "hhg", "hhgg"},
         {K::FirstLevelShort, K::ThirdLevelShort, K::Full}},
        {"汉: its full code has three letters", {"ic", "icy"}, {K::SecondLevelShort, K::Full}},
        {"为: one, two, three, four",
         {"o", "yl", "yly", "ylyi"},
         {K::FirstLevelShort, K::SecondLevelShort, K::ThirdLevelShort, K::Full}},
        {"两个全码", {"wqin", "wqiy"}, {K::Full, K::Full}},
        {"only a full code", {"vbn"}, {K::Full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<K> kinds;
        for (const MarkedCode& marked : markedCodes(c.codes)) {
            kinds.push_back(marked.kind);
        }
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST(WubiCodes, APhrasesCodeTakesTheLettersItsRuleNames)
{
    struct Case {
        const char* name;
        std::vector<std::string> fullCodes;
        std::optional<std::string> code;
    };
    // Two characters take two letters each (khk, lgyi → khlg). Three take the first letter of each
    // of the first two and two of the third. Four or more take the first letters of the first
    // three and of the last. One character, none, or a code too short for the letters asked gives
    // no code.
    const std::vector<Case> cases = {
        {"中国: two of each", {"khk", "lgyi"}, "khlg"},
        {"为什么: one, one, two", {"ylyi", "wfh", "tcu"}, "ywtc"},
        {"共产党: one, one, two", {"awu", "ute", "ipkq"}, "auip"},
        {"马克思主义: first three and last", {"cnng", "dqb", "lni", "ygd", "yqi"}, "cdly"},
        {"四字: the first of each", {"aa", "bb", "cc", "dd"}, "abcd"},
        {"a character with too short a code", {"k", "lgyi"}, std::nullopt},
        {"a single character has no phrase rule", {"khk"}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(phraseCode(c.fullCodes), c.code);
    }
}

TEST(WubiCodes, TheMissNoteListsTheCodesThenEachKeyOnceWithItsName)
{
    const std::vector<std::string> shang = {"h", "hhg", "hhgg"};
    // Each code line carries its kind's name. The key lines follow the first full code's letters
    // in order, each key once, so hhgg gives only H then G.
    EXPECT_EQ(codeNote(shang), "h 一级简码\n"
                               "hhg 三级简码\n"
                               "hhgg 全码\n"
                               "H 目 目具上止卜虎皮\n"
                               "G 王 王旁青头兼五一");
    // The first full code is the one taught; a key of two clauses is named
    // by its first.
    const std::vector<std::string> two = {"gx", "gqkk", "gxyy"};
    EXPECT_EQ(codeNote(two), "gx 二级简码\n"
                             "gqkk 全码\n"
                             "gxyy 全码\n"
                             "G 王 王旁青头兼五一\n"
                             "Q 金 金勺缺点无尾鱼\n"
                             "K 口 口与川");
}

TEST(WubiCodes, ThePhraseNoteShowsTheRuleAndTheLettersTaken)
{
    const std::vector<std::string> zhongguo = {"中", "国"};
    const std::vector<std::string> zhongguoCodes = {"khk", "lgyi"};
    EXPECT_EQ(phraseNote("khlg", zhongguo, zhongguoCodes), "khlg\n二字词：每字取前两码\n"
                                                           "中 khk → kh\n"
                                                           "国 lgyi → lg");
    const std::vector<std::string> marx = {"马", "克", "思", "主", "义"};
    const std::vector<std::string> marxCodes = {"cnng", "dqb", "lni", "", "yqi"};
    // The expected note has no line for 主, the fourth of five characters, which the rule takes no
    // letter from.
    EXPECT_EQ(phraseNote("cdly", marx, marxCodes), "cdly\n多字词：第一、二、三字和末字各取第一码\n"
                                                   "马 cnng → c\n"
                                                   "克 dqb → d\n"
                                                   "思 lni → l\n"
                                                   "义 yqi → y");
}

// The distribution's table: every phrase of it whose characters it lists
// has the code the rule gives from their full codes, but for a few dozen of
// its own making (狐狸 qrqj: the second letters of two characters that
// begin alike, 版权所有 bqsy).
TEST(WubiCodes, TheInstalledTablesPhrasesFollowTheRule)
{
    const std::optional<test::InstalledWubiTable> installed = test::readInstalledWubiTable();
    if (!installed) {
        GTEST_SKIP() << test::kNoInstalledWubiTable;
    }
    const auto& [text, table, phrases] = *installed;
    ASSERT_EQ(table.fault, TableFault::None);
    // Codes as long as a character's last code count as full; a character with two such codes
    // keeps both.
    std::map<char32_t, std::vector<std::string>> full;
    for (const WubiCharacter& character : table.byFrequency) {
        for (const std::string& code : character.codes) {
            if (code.size() == character.codes.back().size()) {
                full[character.character].push_back(code);
            }
        }
    }
    // Every combination of the characters' full codes, for the few with two.
    const auto follows = [&](std::u32string_view phrase, std::string_view code) {
        std::vector<std::vector<std::string>> choices;
        for (const char32_t c : phrase) {
            const auto found = full.find(c);
            // An empty optional means unknown: some character has no full code, so the caller
            // leaves the phrase out of the counts.
            if (found == full.end()) {
                return std::optional<bool>();
            }
            choices.push_back(found->second);
        }
        // pick counts like an odometer, with pick[0] turning fastest. For full-code counts {2, 1},
        // the tries are {0,0} and then {1,0}. The next step wraps both places, i reaches 2, and
        // the phrase is reported as not following.
        std::vector<std::size_t> pick(choices.size(), 0);
        while (true) {
            std::vector<std::string> codes;
            for (std::size_t i = 0; i < choices.size(); ++i) {
                codes.push_back(choices[i][pick[i]]);
            }
            if (phraseCode(codes) == code) {
                return std::optional<bool>(true);
            }
            std::size_t i = 0;
            while (i < pick.size() && ++pick[i] == choices[i].size()) {
                pick[i++] = 0;
            }
            if (i == pick.size()) {
                return std::optional<bool>(false);
            }
        }
    };
    std::map<std::size_t, int> checked;
    int following = 0;
    int notFollowing = 0;
    for (const TableLine& phrase : phrases) {
        const auto decoded = decodeUtf8(phrase.text);
        ASSERT_TRUE(decoded);
        const auto result = follows(*decoded, phrase.code);
        if (!result) {
            continue; // a letter or symbol the table lists no code of
        }
        // Phrases of four or more characters share one count, under key 4.
        ++checked[std::min<std::size_t>(decoded->size(), 4)];
        ++(*result ? following : notFollowing);
    }
    // The lower bounds catch a table read short or a rule that matches little. The limit of 50
    // leaves room for the few dozen phrases of the table's own making.
    EXPECT_GT(checked[2], 40000);
    EXPECT_GT(checked[3], 4000);
    EXPECT_GT(checked[4], 7000);
    EXPECT_LT(notFollowing, 50);
    EXPECT_GT(following, 60000);

    // A few a learner meets first, by hand from the table.
    const std::map<std::string, std::string> known = {
        {"中国", "khlg"},   {"我们", "trwu"},       {"为什么", "ywtc"},
        {"计算机", "ytsm"}, {"马克思主义", "cdly"}, {"中华人民共和国", "kwwl"},
    };
    // Each phrase must be in the table with the code listed here and must also follow the rule, so
    // a wrong table entry and a wrong rule fail on different checks.
    for (const auto& [phrase, code] : known) {
        SCOPED_TRACE(phrase);
        const auto entry = std::find_if(phrases.begin(), phrases.end(),
                                        [&](const TableLine& line) { return line.text == phrase; });
        ASSERT_NE(entry, phrases.end());
        EXPECT_EQ(entry->code, code);
        EXPECT_EQ(follows(*decodeUtf8(phrase), code), std::optional<bool>(true));
    }
}

} // namespace
} // namespace kelvane
