#include "engine/targetdraw.h"
#include "history/figures.h"
#include "platform/random.h"

#include <map>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

std::vector<TargetCode> codes(std::string_view characters)
{
    std::vector<TargetCode> result;
    for (const char c : characters) {
        result.push_back(TargetCode{c});
    }
    return result;
}

TEST(Figures, MissRateAndMeanReactionTime)
{
    struct Case {
        KeyFigures key;
        double missRate;
        std::optional<double> meanMs;
    };
    const std::vector<Case> cases = {
        {{.target = TargetCode{65}}, 0, std::nullopt},             // never shown
        {{.target = TargetCode{65}, .shown = 3}, 0, std::nullopt}, // shown, never attempted
        {{.target = TargetCode{65},
          .shown = 4,
          .hits = 4,
          .reactionMsSum = 2000,
          .reactionCount = 4},
         0,
         500},
        {{.target = TargetCode{65},
          .shown = 4,
          .hits = 1,
          .misses = 3,
          .reactionMsSum = 700,
          .reactionCount = 1},
         0.75,
         700},
        {{.target = TargetCode{65}, .shown = 2, .misses = 5}, 1, std::nullopt}, // missed, never hit
        {{.target = TargetCode{65},
          .shown = 3,
          .hits = 3,
          .reactionMsSum = 1000,
          .reactionCount = 3},
         0,
         1000.0 / 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key.hits << " hits, " << c.key.misses << " misses");
        EXPECT_DOUBLE_EQ(missRate(c.key), c.missRate);
        ASSERT_EQ(meanReactionMs(c.key).has_value(), c.meanMs.has_value());
        if (c.meanMs) {
            EXPECT_DOUBLE_EQ(*meanReactionMs(c.key), *c.meanMs);
        }
    }
}

TEST(Figures, TypicalReactionTimeWeighsEveryPressAlike)
{
    const std::vector<KeyFigures> figures = {
        {.target = TargetCode{65},
         .shown = 9,
         .hits = 9,
         .reactionMsSum = 9 * 400,
         .reactionCount = 9},
        {.target = TargetCode{66},
         .shown = 1,
         .hits = 1,
         .reactionMsSum = 1400,
         .reactionCount = 1},
        {.target = TargetCode{67}, .shown = 2, .misses = 2},
    };
    EXPECT_DOUBLE_EQ(*typicalReactionMs(figures), 500); // not the mean of means, 900
    EXPECT_FALSE(typicalReactionMs(std::span(figures).last(1)).has_value());
}

TEST(Figures, WeaknessGrowsWithMissesAndSlownessWithinItsBounds)
{
    struct Case {
        const char* what;
        KeyFigures key;
        std::optional<double> typicalMs;
        double weakness;
    };
    const std::vector<Case> cases = {
        {"nothing known", {.target = TargetCode{65}}, 500, 0},
        {"never missed, typical speed",
         {.target = TargetCode{65},
          .shown = 10,
          .hits = 10,
          .reactionMsSum = 5000,
          .reactionCount = 10},
         500,
         0},
        {"faster than typical counts as nothing",
         {.target = TargetCode{65},
          .shown = 10,
          .hits = 10,
          .reactionMsSum = 2000,
          .reactionCount = 10},
         500,
         0},
        {"missed half the time of 98",
         {.target = TargetCode{65}, .shown = 49, .hits = 49, .misses = 49},
         {},
         0.49},
        {"one miss in one attempt counts for a third",
         {.target = TargetCode{65}, .shown = 1, .misses = 1},
         {},
         1.0 / 3},
        {"half again as slow",
         {.target = TargetCode{65},
          .shown = 4,
          .hits = 4,
          .reactionMsSum = 3000,
          .reactionCount = 4},
         500,
         0.25},
        {"slowness caps at twice the typical time",
         {.target = TargetCode{65},
          .shown = 4,
          .hits = 4,
          .reactionMsSum = 8000,
          .reactionCount = 4},
         500,
         0.5},
        {"no typical time leaves slowness out",
         {.target = TargetCode{65},
          .shown = 4,
          .hits = 4,
          .reactionMsSum = 8000,
          .reactionCount = 4},
         {},
         0},
        {"always missed and slow reaches the top",
         {.target = TargetCode{65},
          .shown = 1000,
          .hits = 1,
          .misses = 100000,
          .reactionMsSum = 5000,
          .reactionCount = 1},
         500,
         1.5 - 3.0 / 100003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(weakness(c.key, c.typicalMs), c.weakness, 1e-12);
    }
}

TEST(Figures, WeakestKeysOnlyMissedOnesWeakestFirstTiesByMissRateThenCode)
{
    const std::vector<KeyFigures> figures = {
        {.target = TargetCode{70},
         .shown = 10,
         .hits = 10,
         .reactionMsSum = 5000,
         .reactionCount = 10},
        {.target = TargetCode{66},
         .shown = 10,
         .hits = 5,
         .misses = 5,
         .reactionMsSum = 2500,
         .reactionCount = 5},
        {.target = TargetCode{80}}, // never shown
        {.target = TargetCode{67},
         .shown = 10,
         .hits = 10,
         .reactionMsSum = 5000,
         .reactionCount = 10},
        {.target = TargetCode{90},
         .shown = 2,
         .hits = 2,
         .reactionMsSum = 4000,
         .reactionCount = 2},
        {.target = TargetCode{65},
         .shown = 10,
         .hits = 5,
         .misses = 5,
         .reactionMsSum = 2500,
         .reactionCount = 5},
        {.target = TargetCode{75}, // missed once, slow
         .shown = 10,
         .hits = 9,
         .misses = 1,
         .reactionMsSum = 18000,
         .reactionCount = 9},
    };
    // Typical time (5000+2500+5000+4000+2500+18000)/41 ms = 902 ms. A and B
    // weigh 5/12 each, K (2000 ms, over twice as slow) 1/12 + 0.5. C and F
    // were never missed, nor was Z, over twice as slow too: none of them is
    // weak. Each capital is listed as its key, the small letter.
    EXPECT_EQ(weakestKeys(figures, 10), (codes("kab")));
    EXPECT_EQ(weakestKeys(figures, 2), (codes("ka")));
    EXPECT_TRUE(weakestKeys({}, 5).empty());
}

// Counts, per member of `set`, how often the weighted draw picks it.
std::map<int, int> drawMany(const std::vector<TargetCode>& set,
                            const std::vector<KeyFigures>& figures, int draws)
{
    SeededRandom random(21);
    const std::vector<double> weights = drawWeights(set, figures);
    std::map<int, int> drawn;
    for (int i = 0; i < draws; ++i) {
        drawn[number(set.at(pickIndex(set.size(), weights, random.next())))] += 1;
    }
    return drawn;
}

// Weakness belongs to the key: a letter's capital and small letter are one
// key in the list and in the weights, whichever style drew them; a shifted
// symbol stays its own (only the style that judges Shift draws it).
TEST(Figures, ALetterIsOneKeyWhateverItsCase)
{
    const std::vector<std::pair<char, char>> units = {
        {'A', 'a'}, {'Z', 'z'}, {'a', 'a'}, {'q', 'q'}, {'1', '1'},
        {'!', '!'}, {'@', '@'}, {'[', '['}, {'`', '`'}, {'{', '{'},
    };
    for (const auto& [target, unit] : units) {
        EXPECT_EQ(weakKeyTarget(TargetCode{target}), TargetCode{unit}) << target;
    }
    EXPECT_EQ(weakKeyTarget(TargetCode{27}), TargetCode{27});

    // p typed well in a lowercase run, P missed in a capitals run: one key,
    // listed once, its figures together.
    const std::vector<KeyFigures> figures = {
        {.target = TargetCode{'p'},
         .shown = 8,
         .hits = 8,
         .reactionMsSum = 8 * 500,
         .reactionCount = 8},
        {.target = TargetCode{'P'},
         .shown = 4,
         .hits = 1,
         .misses = 3,
         .reactionMsSum = 500,
         .reactionCount = 1},
        {.target = TargetCode{'o'},
         .shown = 8,
         .hits = 8,
         .reactionMsSum = 8 * 500,
         .reactionCount = 8},
    };
    // o was never missed: not weak.
    EXPECT_EQ(weakestKeys(figures, 5), codes("p"));
    const std::vector<KeyFigures> keys = byWeakKey(figures);
    ASSERT_EQ(keys.size(), 2U);
    EXPECT_EQ(keys[1].target, TargetCode{'p'});
    EXPECT_EQ(keys[1].shown, 12);
    EXPECT_EQ(keys[1].misses, 3);

    // Misses on capital Q raise q in a lowercase set, and Q and q weigh the
    // same where both are drawn.
    const std::vector<KeyFigures> capitalsOnly = {
        {.target = TargetCode{'Q'},
         .shown = 10,
         .hits = 5,
         .misses = 5,
         .reactionMsSum = 2500,
         .reactionCount = 5},
        {.target = TargetCode{'W'},
         .shown = 10,
         .hits = 10,
         .reactionMsSum = 5000,
         .reactionCount = 10},
    };
    const std::vector<double> lower = drawWeights(codes("qwe"), capitalsOnly);
    ASSERT_EQ(lower.size(), 3U);
    EXPECT_GT(lower[0], lower[1]);
    EXPECT_DOUBLE_EQ(lower[1], lower[2]);
    const std::vector<double> both = drawWeights(codes("qQwW"), capitalsOnly);
    ASSERT_EQ(both.size(), 4U);
    EXPECT_DOUBLE_EQ(both[0], both[1]);
    EXPECT_DOUBLE_EQ(both[0], lower[0]);
    EXPECT_DOUBLE_EQ(both[2], both[3]);
}

TEST(Figures, WeakKeysAreDrawnMoreOftenButEveryKeyOfTheSetStaysInTheDraw)
{
    const std::vector<TargetCode> set = codes("ABCD");
    const std::vector<KeyFigures> figures = {
        {.target = TargetCode{65},
         .shown = 40,
         .hits = 40,
         .reactionMsSum = 40 * 500,
         .reactionCount = 40},
        {.target = TargetCode{66},
         .shown = 40,
         .hits = 20,
         .misses = 20,
         .reactionMsSum = 20 * 500,
         .reactionCount = 20},
        {.target = TargetCode{67},
         .shown = 40,
         .hits = 40,
         .reactionMsSum = 40 * 500,
         .reactionCount = 40},
        // Not in the set: never drawn, and weighs nothing on the set's draw.
        {.target = TargetCode{49}, .shown = 40, .misses = 400},
    };
    const std::map<int, int> drawn = drawMany(set, figures, 40000);
    ASSERT_EQ(drawn.size(), set.size()); // the set kept, every member drawn
    EXPECT_EQ(drawn.count('1'), 0U);
    // 66 is missed half the time: weight 1 + 4 * 20/42, about 2.9 times the others'.
    EXPECT_GT(drawn.at(66), 2.5 * drawn.at(65));
    EXPECT_GT(drawn.at(66), 2.5 * drawn.at(67));
    // 68 has no figures of its own: drawn as often as a key never missed.
    EXPECT_NEAR(drawn.at(68), drawn.at(65), 0.1 * drawn.at(65));
}

TEST(Figures, WithoutHistoryTheDrawIsTheUniformOneDrawForDraw)
{
    const std::vector<TargetCode> set = codes("0123456");
    const std::vector<std::vector<KeyFigures>> noHistory = {
        {},
        {{.target = TargetCode{48}, .shown = 3}},              // shown, never attempted
        {{.target = TargetCode{65}, .shown = 5, .misses = 5}}, // only keys outside the set
    };
    for (const auto& figures : noHistory) {
        SCOPED_TRACE(figures.size());
        const std::vector<double> weights = drawWeights(set, figures);
        EXPECT_TRUE(weights.empty());
        SeededRandom random(7);
        for (int i = 0; i < 1000; ++i) {
            const double u = random.next();
            ASSERT_EQ(pickIndex(set.size(), weights, u),
                      static_cast<std::size_t>(std::floor(u * set.size())));
        }
    }
}

TEST(Figures, PickIndexFollowsTheWeightsAtTheirBoundaries)
{
    const std::vector<double> weights = {1, 3, 0, 4};
    struct Case {
        double u;
        std::size_t index;
    };
    for (const Case& c : std::vector<Case>{{0, 0},
                                           {0.124, 0},
                                           {0.125, 1},
                                           {0.49, 1},
                                           {0.5, 3}, // a weight of 0 is never picked
                                           {0.999999, 3}}) {
        SCOPED_TRACE(c.u);
        EXPECT_EQ(pickIndex(weights.size(), weights, c.u), c.index);
    }
}

} // namespace
} // namespace kelvane
