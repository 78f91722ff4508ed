/*
 * Builds code drills from a small hand-made table and from the installed one, and checks how
 * characters are sorted into short-code levels and phrases into groups. fixtureCharacters and
 * kPhraseLines feed makeCodeDrills, with an optional PhraseRank. The tests then read firstLevel,
 * secondLevel and phrases, or slice them with shortCodeLevel and phraseLevel. textsOf and
 * charactersOf flatten the results into strings, so one comparison covers both order and content.
 * The installed-table test skips when no table is found.
 */
#include "chinese/codedrills.h"
#include "chinese/utf8.h"
#include "installedwubitable.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// A few characters, most frequent first, and phrases as the table lists
// them.
WubiTable fixtureCharacters()
{
    WubiTable table;
    const std::vector<std::pair<char32_t, std::vector<std::string>>> characters = {
        {U'一', {"g"}},
        {U'中', {"k", "khk"}},
        {U'人', {"w", "wwww"}},
        {U'国', {"l", "lgyi"}},
        {U'上', {"h", "hhg", "hhgg"}},
        {U'地', {"f"}},
        {U'为', {"o", "yl", "ylyi"}},
        {U'民', {"n", "nav"}},
        {U'工', {"a"}},
        {U'汉', {"ic", "icy"}},
        {U'五', {"gg", "gghg"}},
    };
    // Only the character and its codes are set, and the order of insertion stands for frequency.
    for (const auto& [character, codes] : characters) {
        table.byFrequency.push_back({.character = character, .codes = codes});
    }
    return table;
}

// Each line holds a text, a code and a weight; with no rank the two-character group comes out as
// 国人 (300), 中国 (100), 人为 (90), highest weight first.
const std::vector<TableLine> kPhraseLines = {
    {"中国", "khlg", 100},    {"中国", "khly", 10},  {"国人", "lgww", 300},
    {"上海", "hhix", 500},    {"人为", "wwyl", 90},  {"中人国", "kwlg", 80},
    {"中国人民", "klwn", 70}, {"一二", "gffg", 999}, {"上国", "hhlq", 40},
};

CodeDrills fixtureDrills(const PhraseRank& rank = {})
{
    return makeCodeDrills(fixtureCharacters(), kPhraseLines, rank);
}

std::string textsOf(std::span<const DrillPhrase> phrases)
{
    std::string texts;
    for (const DrillPhrase& phrase : phrases) {
        // Joins with single spaces and no leading one, so an empty span gives an empty string.
        texts += (texts.empty() ? "" : " ") + phrase.text;
    }
    return texts;
}

std::string charactersOf(std::span<const ShortCodeCharacter> characters)
{
    std::string text;
    for (const ShortCodeCharacter& character : characters) {
        text += encodeUtf8(character.character);
    }
    return text;
}

TEST(CodeDrills, ShortCodesByTheirLengthTheOneLetterOnesInZoneOrder)
{
    const CodeDrills drills = fixtureDrills();
    // G F A zone 1, H K L zone 2, W zone 3, O (为) zone 4, N (民) zone 5.
    EXPECT_EQ(charactersOf(drills.firstLevel), "一地工上中国人为民");
    // Zone ends are running counts: 一地工 end at 3, 上中国 at 6, then 人, 为 and 民 add one each for zones
    // 3 to 5.
    EXPECT_EQ(drills.firstLevelZoneEnds, (std::array<std::size_t, 5>{3, 6, 7, 8, 9}));
    // 为 has a two-letter code too, but its shortest has one letter.
    EXPECT_EQ(charactersOf(drills.secondLevel), "汉五");
    EXPECT_EQ(drills.secondLevel[1].shortCode, "gg");
    EXPECT_EQ(drills.secondLevel[1].codes, (std::vector<std::string>{"gg", "gghg"}));
}

TEST(CodeDrills, PhrasesWhoseCodesFollowTheRuleMostFrequentFirst)
{
    const CodeDrills drills = fixtureDrills();
    // 上海: 海 is no character of the table; 一二: nor is 二; 上国 hhlq: not
    // the rule's code. 中国's second code is not the rule's either.
    EXPECT_EQ(textsOf(drills.phrases[0]), "国人 中国 人为");
    // Groups go by phrase length: index 0 holds the two-character phrases, 1 the three-character
    // one, 2 the four-character one.
    EXPECT_EQ(textsOf(drills.phrases[1]), "中人国");
    EXPECT_EQ(textsOf(drills.phrases[2]), "中国人民");
    const DrillPhrase& zhongguo = drills.phrases[0][1];
    // fullCodes takes each character's longest listed code, khk for 中 and lgyi for 国, and the kept
    // code khlg is the first two letters of each.
    EXPECT_EQ(zhongguo.codes, (std::vector<std::string>{"khlg"}));
    EXPECT_EQ(zhongguo.characters, (std::vector<std::string>{"中", "国"}));
    EXPECT_EQ(zhongguo.fullCodes, (std::vector<std::string>{"khk", "lgyi"}));
    // 人为 wwyy: 为's full code ylyi.
    EXPECT_EQ(drills.phrases[0][2].fullCodes, (std::vector<std::string>{"wwww", "ylyi"}));
}

TEST(CodeDrills, ARankOfOrdinaryWritingComesBeforeTheTablesWeight)
{
    const PhraseRank rank = [](std::string_view phrase) -> std::optional<std::size_t> {
        if (phrase == "人为") {
            return 0;
        }
        if (phrase == "中国") {
            return 5;
        }
        return std::nullopt;
    };
    // Ranked phrases come first in rank order, 人为 at 0 before 中国 at 5; 国人 has no rank, so it
    // follows despite its weight of 300.
    EXPECT_EQ(textsOf(fixtureDrills(rank).phrases[0]), "人为 中国 国人");
}

TEST(CodeDrills, TheLevelsOfTheShortCodeDrill)
{
    CodeDrills drills;
    for (const char key : kZoneKeys) {
        // Each zone key serves as its own character with a one-letter code, and zone ends of 5,
        // 10, 15, 20 and 25 give five keys to a zone.
        drills.firstLevel.push_back({static_cast<char32_t>(key), {key}, {{key}}});
    }
    drills.firstLevelZoneEnds = {5, 10, 15, 20, 25};
    // 604 second-level entries from U+4E00 upward, all with code aa, since only the counts and
    // where each span starts are checked.
    for (int i = 0; i < 604; ++i) {
        drills.secondLevel.push_back({static_cast<char32_t>(0x4E00 + i), "aa", {"aa"}});
    }
    struct Case {
        int level;
        std::size_t count;
        bool firstLevel;
    };
    // Levels 1 to 5 take the first level up to each zone end; from level 6 the second level grows,
    // 40 at 6 and 80 at 7, until all 604 at level 20 of 20; level 0 acts as 1, and 99 as the last.
    const std::vector<Case> cases = {
        {1, 5, true},     {2, 10, true},    {5, 25, true}, {6, 40, false},   {7, 80, false},
        {19, 560, false}, {20, 604, false}, {0, 5, true},  {99, 604, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const auto level = shortCodeLevel(drills, c.level, 20);
        EXPECT_EQ(level.size(), c.count);
        // The span must start at the drill's own vector, so a level is the head of that vector.
        EXPECT_EQ(level.data(),
                  c.firstLevel ? drills.firstLevel.data() : drills.secondLevel.data());
    }
}

TEST(CodeDrills, EachPhraseLevelReachesFurtherOrTakesLongerPhrases)
{
    EXPECT_EQ(kPhraseLevels.size(), 20u);
    // Each level must raise the rule, or keep the rule and raise the reach, so no two levels set
    // the same drill.
    for (std::size_t i = 1; i < kPhraseLevels.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const PhraseLevel& before = kPhraseLevels[i - 1];
        const PhraseLevel& level = kPhraseLevels[i];
        EXPECT_TRUE(level.rule > before.rule ||
                    (level.rule == before.rule && level.reach > before.reach));
    }
    const CodeDrills drills = fixtureDrills();
    EXPECT_EQ(textsOf(phraseLevel(drills, 1)), "国人 中国 人为");
    EXPECT_EQ(textsOf(phraseLevel(drills, 9)), "中人国");
    EXPECT_EQ(phraseLevel(drills, 0).size(), 3u); // clamped to level 1
}

// The distribution's table.
TEST(CodeDrills, FromTheInstalledTable)
{
    // Reads the table installed on the system; when none is found the test is skipped, not failed.
    const std::optional<test::InstalledWubiTable> installed = test::readInstalledWubiTable();
    if (!installed) {
        GTEST_SKIP() << test::kNoInstalledWubiTable;
    }
    const auto& [text, table, phrases] = *installed;
    ASSERT_EQ(table.fault, TableFault::None);
    const CodeDrills drills = makeCodeDrills(table, phrases);

    // The 25 one-letter codes, zone by zone.
    EXPECT_EQ(charactersOf(drills.firstLevel),
              "一地在要工上是中国同和的有人我主产不为这民了发以经");
    EXPECT_EQ(drills.firstLevelZoneEnds, (std::array<std::size_t, 5>{5, 10, 15, 20, 25}));
    for (const ShortCodeCharacter& character : drills.firstLevel) {
        EXPECT_EQ(character.shortCode.size(), 1u);
        EXPECT_EQ(character.codes.front(), character.shortCode);
    }
    // Every two-letter code of a character names one character; some 600.
    EXPECT_GT(drills.secondLevel.size(), 590u);
    std::set<std::string> codes;
    for (const ShortCodeCharacter& character : drills.secondLevel) {
        EXPECT_EQ(character.shortCode.size(), 2u);
        // insert's second is false on a repeat, so a two-letter code shared by two characters
        // fails and is named.
        EXPECT_TRUE(codes.insert(character.shortCode).second) << character.shortCode;
    }
    // Each group full to its top level, each phrase's first code the rule's
    // from the full codes shown with it.
    for (std::size_t g = 0; g < kPhraseGroups; ++g) {
        SCOPED_TRACE(g);
        // Group 0 must fill to 3000 phrases and every later group to 1500.
        EXPECT_EQ(drills.phrases[g].size(), g == 0 ? 3000u : 1500u);
        for (const DrillPhrase& phrase : drills.phrases[g]) {
            std::vector<std::string> full = phrase.fullCodes;
            for (std::string& code : full) {
                if (code.empty()) {
                    code = "xxxx"; // a character the code takes nothing of
                }
            }
            // The first code must equal the rule applied to the full codes shown with the phrase.
            EXPECT_EQ(phraseCode(full), phrase.codes.front()) << phrase.text;
        }
    }
}

} // namespace
} // namespace kelvane
