/*
 * Covers the practice-text helpers: TextChoice splitting a text into parts of a total and
 * shuffling one part, shuffledCharacters driven by a Random, the common-character bands, poem
 * filtering, and code hints built from a WubiTable. Draws replays fixed draws, so every shuffle
 * here has a known outcome.
 */
#include "chinese/codehints.h"
#include "chinese/texts.h"

#include <algorithm>
#include <deque>
#include <map>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Replays the queued draws in order, then returns 0.5 on every later call, so a test may hand over
// too few draws.
class Draws final : public Random {
public:
    explicit Draws(std::deque<double> draws) : m_draws(std::move(draws)) {}
    double next() override
    {
        if (m_draws.empty()) {
            return 0.5;
        }
        const double d = m_draws.front();
        m_draws.pop_front();
        return d;
    }

private:
    std::deque<double> m_draws;
};

// A text longer than the total is typed a part of the total at a time; the
// last part is what is left.
TEST(TextChoice, PartsOfTheTotalInTheTextsOwnOrder)
{
    struct Case {
        const char* what;
        std::u32string text;
        std::size_t total;
        std::vector<std::u32string> parts;
    };
    // Seven characters at a total of 3 give 一二三, 四五六 and 七, while a total of 0 keeps the text
    // whole.
    const Case cases[] = {
        {"shorter than the total", U"床前明月光", 10, {U"床前明月光"}},
        {"exactly the total", U"床前明月光", 5, {U"床前明月光"}},
        {"one over", U"床前明月光疑", 5, {U"床前明月光", U"疑"}},
        {"three parts", U"一二三四五六七", 3, {U"一二三", U"四五六", U"七"}},
        {"no total: the whole", U"一二三", 0, {U"一二三"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextChoice choice(PracticeText{"t", "", c.text});
        EXPECT_EQ(choice.partCount(c.total), c.parts.size());
        // The first passage is read before any nextPart, while partNumber is still 1; nextPart
        // returns false once the last part is current.
        std::vector<std::u32string> parts{choice.passage(c.total)};
        EXPECT_EQ(choice.partNumber(), 1U);
        while (choice.nextPart(c.total)) {
            parts.push_back(choice.passage(c.total));
        }
        EXPECT_EQ(parts, c.parts);
        EXPECT_EQ(choice.partNumber(), c.parts.size());
        EXPECT_EQ(choice.passage(c.total), c.parts.back()) << "past the last part";
    }
    EXPECT_TRUE(TextChoice().isEmpty());
    EXPECT_EQ(TextChoice().partCount(10), 0U);
}

TEST(TextChoice, AShuffledPartKeepsItsOrderUntilTheNextPart)
{
    TextChoice choice(PracticeText{"t", "", U"一二三四五六七"});
    // nextPart moves to 四五六 before shuffling, and with draws 0.0 and 0.0 the order must change.
    Draws draws({0.0, 0.0});
    choice.nextPart(3);
    choice.shuffle(3, draws);
    const std::u32string shuffled = choice.passage(3);
    EXPECT_TRUE(choice.isShuffled());
    EXPECT_TRUE(
        std::is_permutation(shuffled.begin(), shuffled.end(), std::u32string(U"四五六").begin()));
    EXPECT_NE(shuffled, U"四五六");
    EXPECT_EQ(choice.passage(3), shuffled);
    choice.nextPart(3);
    EXPECT_FALSE(choice.isShuffled());
    EXPECT_EQ(choice.passage(3), U"七");
}

// Every order of three characters is drawn, each as often: the shuffle is
// unbiased over the program's uniform draws.
TEST(Shuffle, EveryOrderEquallyOften)
{
    std::map<std::u32string, int> seen;
    constexpr int kSteps = 12;
    for (int a = 0; a < kSteps; ++a) {
        for (int b = 0; b < kSteps; ++b) {
            // Two draws at the midpoints of 12 equal steps make 144 pairs, so each of the six
            // orders of three characters must come 24 times.
            Draws draws({(a + 0.5) / kSteps, (b + 0.5) / kSteps});
            ++seen[shuffledCharacters(U"甲乙丙", draws)];
        }
    }
    ASSERT_EQ(seen.size(), 6U);
    for (const auto& [order, times] : seen) {
        EXPECT_EQ(times, kSteps * kSteps / 6);
    }
    // Draws with nothing queued answers 0.5, and empty and one-character strings come back
    // unchanged.
    Draws any({});
    EXPECT_EQ(shuffledCharacters(U"", any), U"");
    EXPECT_EQ(shuffledCharacters(U"一", any), U"一");
}

TEST(CommonBands, FiveHundredEachFromTheRanking)
{
    std::u32string ranking;
    for (char32_t c = 0x4E00; c < 0x4E00 + 1200; ++c) {
        ranking += c;
    }
    // 1200 ranked characters give bands at 0 to 499, 500 to 999, and the 200 from 1000 on. A
    // ranking of 900 has nothing from index 1000, so its Last band is empty.
    EXPECT_EQ(commonBand(ranking, CommonBand::First), ranking.substr(0, 500));
    EXPECT_EQ(commonBand(ranking, CommonBand::Middle), ranking.substr(500, 500));
    EXPECT_EQ(commonBand(ranking, CommonBand::Last), ranking.substr(1000, 200)); // fewer
    EXPECT_EQ(commonBand(ranking.substr(0, 900), CommonBand::Last), U"");
    EXPECT_EQ(commonBandTitle(CommonBand::Middle), "中500");
}

TEST(PoemList, FilteredByTitleOrAuthor)
{
    // A poem matches when the filter is empty or is a substring of the title or of the author.
    // "静李" spans both and fails.
    EXPECT_TRUE(poemMatches("《静夜思》", "李白", ""));
    EXPECT_TRUE(poemMatches("《静夜思》", "李白", "夜"));
    EXPECT_TRUE(poemMatches("《静夜思》", "李白", "李白"));
    EXPECT_TRUE(poemMatches("《静夜思》", "李白", "《静"));
    EXPECT_FALSE(poemMatches("《静夜思》", "李白", "杜甫"));
    EXPECT_FALSE(poemMatches("《静夜思》", "李白", "静李"));
}

// 理论码长: a code of four letters commits itself; a shorter one takes the
// Space that commits it; a character without a code one key.
TEST(CodeHints, TheShortestKeysOfEachCharacter)
{
    auto table = std::make_shared<WubiTable>();
    auto add = [&table](char32_t c, std::vector<std::string> codes) {
        WubiCharacter entry;
        entry.character = c;
        entry.codes = std::move(codes);
        table->byFrequency.push_back(entry);
    };
    // 的's shortest code, r, plus Space makes 2, and 中 likewise 2. 您's four letters commit
    // themselves, so 4. 明's je plus Space makes 3. ， and A have no entry and take 1, so the
    // average over 的您明， is 2.5.
    add(U'的', {"r", "rqyy"});
    add(U'中', {"k", "khk"});
    add(U'您', {"wqin"});
    add(U'明', {"je", "jeg"});
    const CodeIndex codes(table);
    struct Case {
        char32_t character;
        int keys;
    } cases[] = {{U'的', 2}, {U'中', 2}, {U'您', 4}, {U'明', 3}, {U'，', 1}, {U'A', 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(shortestKeys(codes, c.character), c.keys) << static_cast<int>(c.character);
    }
    EXPECT_EQ(theoreticalKeysPerCharacter(codes, U""), std::nullopt);
    EXPECT_DOUBLE_EQ(*theoreticalKeysPerCharacter(codes, U"的您明，"), (2 + 4 + 3 + 1) / 4.0);
    // Only the first character is hinted, with its codes two spaces apart. 月 has no entry, so 月明
    // gives just 月.
    EXPECT_EQ(codeHintText(codes, U"明月"), "明  je  jeg");
    EXPECT_EQ(codeHintText(codes, U"月明"), "月");
    EXPECT_EQ(codeHintText(codes, U""), "");
    // An index built from no table finds nothing.
    EXPECT_EQ(CodeIndex(nullptr).find(U'的'), nullptr);
}

} // namespace
} // namespace kelvane
