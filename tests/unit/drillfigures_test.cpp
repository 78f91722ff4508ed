// The Chinese drills' figures: what a run sums per radical or character,
// the text run's wrong characters, and the rules the keys' figures follow
// applied to them: the weakest items, and the weighted draw of the radical
// and character drills.
#include "chinese/codematcher.h"
#include "chinese/editions.h"
#include "chinese/radicals.h"
#include "engine/radicaldraw.h"
#include "history/drillfigures.h"
#include "history/figures.h"
#include "platform/random.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(DrillFigures, EachItemSumsItsShowingsAnswersAndTheTimeToItsRightAnswers)
{
    // What the run tells: an item shown, then presses judged (true: right).
    struct Event {
        const char* shown; // null: a press
        bool right;
        double at;
    };
    struct Case {
        const char* what;
        std::vector<Event> events;
        std::vector<ItemFigures> items;
    };
    const std::vector<Case> cases = {
        {"a radical missed twice, then hit",
         {{"王", false, 0}, {nullptr, false, 0.4}, {nullptr, false, 0.9}, {nullptr, true, 1.25}},
         {{"王", 1, 1, 2, 1250, 1}}},
        {"the same item again, and another; times from each showing",
         {{"王", false, 0},
          {nullptr, true, 0.5},
          {"土", false, 0.5},
          {nullptr, true, 1.5},
          {"王", false, 1.5},
          {nullptr, true, 1.8}},
         {{"土", 1, 1, 0, 1000, 1}, {"王", 2, 2, 0, 800, 2}}},
        {"presses before any item (a run of keys) count for none",
         {{nullptr, true, 0.2}, {nullptr, false, 0.3}},
         {}},
        {"shown at the end, never answered",
         {{"的", false, 0}, {nullptr, true, 0.6}, {"一", false, 0.6}},
         {{"一", 1, 0, 0, 0, 0}, {"的", 1, 1, 0, 600, 1}}},
        {"a press after the right answer, before the next item, counts for none",
         {{"王", false, 0}, {nullptr, true, 0.3}, {nullptr, false, 0.4}},
         {{"王", 1, 1, 0, 300, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ItemAccumulator items;
        items.begin();
        for (const Event& e : c.events) {
            if (e.shown != nullptr) {
                items.itemShown(e.shown, e.at);
            } else {
                items.answered(e.right, e.at);
            }
        }
        EXPECT_EQ(items.take(), c.items);
        EXPECT_TRUE(items.take().empty()) << "taken once";
    }
}

TEST(DrillFigures, WrongCharactersAreCountedPerPair)
{
    const std::vector<WrongCharacter> wrong = {
        {0, U'霜', U'雪'}, {3, U'的', U'地'}, {5, U'霜', U'雪'}, {7, U'霜', U'双'}};
    EXPECT_EQ(countWrongCharacters(wrong), (std::vector<WrongCharacterCount>{
                                               {"的", "地", 1}, {"霜", "双", 1}, {"霜", "雪", 2}}));
    EXPECT_TRUE(countWrongCharacters({}).empty());
}

TEST(DrillFigures, TheWeakestItemsAreRankedAsTheKeysAre)
{
    // Each item's counts as a key's: the same order as weakestKeys gives.
    const std::vector<ItemFigures> items = {
        {"王", 20, 18, 2, 18 * 800, 18},  // missed a little, typical
        {"土", 20, 10, 10, 10 * 800, 10}, // missed half the time
        {"大", 20, 20, 0, 20 * 1600, 20}, // never missed, however slow: not weak
        {"木", 20, 18, 2, 18 * 1600, 18}, // as 王, but twice as slow
        {"工", 2, 1, 1, 800, 1},          // one miss in two: few attempts count less
    };
    std::vector<KeyFigures> keys;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const ItemFigures& f = items[i];
        keys.push_back({TargetCode{static_cast<int>('a' + i)}, f.shown, f.right, f.wrong,
                        f.answerMsSum, f.answerCount});
    }
    std::vector<std::string> ranked;
    for (const ItemFigures& f : weakestItems(items, 10)) {
        ranked.push_back(f.item);
    }
    std::vector<std::string> byKeys;
    for (const TargetCode key : weakestKeys(keys, 10)) {
        byKeys.push_back(items[static_cast<std::size_t>(number(key) - 'a')].item);
    }
    EXPECT_EQ(ranked, byKeys);
    EXPECT_EQ(ranked, (std::vector<std::string>{"土", "工", "木", "王"}));
    EXPECT_EQ(weakestItems(items, 2).size(), 2U);
    EXPECT_TRUE(weakestItems({}, 5).empty());
}

// The share of each of `size` members over a fine even sweep of draws.
template <typename Draw> std::vector<double> shares(std::size_t size, int draws, Draw draw)
{
    std::vector<double> counts(size);
    for (int i = 0; i < draws; ++i) {
        counts[draw((i + 0.5) / draws)] += 1;
    }
    for (double& count : counts) {
        count /= draws;
    }
    return counts;
}

TEST(DrillFigures, WeakItemsAreDrawnAsMuchMoreOftenAsWeakKeys)
{
    // Level 1 of edition 86: five radicals on G F D S A. 土 missed half the
    // time, 木 slow; the keys F and S with the same counts.
    const std::vector<int> drilled = drilledRadicals(Edition::E86, 1);
    std::vector<std::string> set;
    std::vector<TargetCode> keySet;
    for (const int index : drilled) {
        const Radical& radical = radicals(Edition::E86)[static_cast<std::size_t>(index)];
        set.emplace_back(radical.glyph);
        keySet.push_back(TargetCode{radical.key});
    }
    ASSERT_EQ(set, (std::vector<std::string>{"王", "土", "大", "木", "工"}));
    const std::vector<ItemFigures> items = {
        {"王", 40, 40, 0, 40 * 700, 40},
        {"土", 40, 20, 20, 20 * 700, 20},
        {"木", 40, 40, 0, 40 * 1400, 40},
        {"金", 40, 0, 40, 0, 0}, // not drilled at this level: weighs nothing
    };
    const std::vector<KeyFigures> keys = {
        {TargetCode{'G'}, 40, 40, 0, 40 * 700, 40},
        {TargetCode{'F'}, 40, 20, 20, 20 * 700, 20},
        {TargetCode{'S'}, 40, 40, 0, 40 * 1400, 40},
        {TargetCode{'Q'}, 40, 0, 40, 0, 0},
    };
    const std::vector<double> weights = itemDrawWeights(set, items);
    EXPECT_EQ(weights, drawWeights(keySet, keys));
    ASSERT_EQ(weights.size(), set.size());

    // The radical drill's draw follows them: 土 about 2.9 times 王.
    RadicalDraw radicalDraw;
    const std::vector<double> radicalShares = shares(set.size(), 10000, [&](double u) {
        const int index = radicalDraw.next(Edition::E86, 1, u, weights);
        return static_cast<std::size_t>(std::find(drilled.begin(), drilled.end(), index) -
                                        drilled.begin());
    });
    double sum = 0;
    for (const double w : weights) {
        sum += w;
    }
    for (std::size_t i = 0; i < set.size(); ++i) {
        EXPECT_NEAR(radicalShares[i], weights[i] / sum, 0.002) << set[i];
    }
    EXPECT_GT(radicalShares[1], 2.5 * radicalShares[0]);
    EXPECT_GT(radicalShares[3], 1.5 * radicalShares[0]);

    // So does the character drill's, never the same twice running.
    SeededRandom random(11);
    CharacterDraw characterDraw(set.size(), random);
    std::vector<double> drawn(set.size());
    std::size_t last = set.size();
    for (int i = 0; i < 20000; ++i) {
        const std::size_t index = characterDraw.next(weights);
        ASSERT_NE(index, last);
        last = index;
        drawn[index] += 1;
    }
    EXPECT_GT(drawn[1], 2 * drawn[0]);
    EXPECT_GT(drawn[1], 2 * drawn[2]);
}

TEST(DrillFigures, WithoutAnsweredItemsTheDrawIsThePlainOne)
{
    const std::vector<std::string> set = {"王", "土", "大"};
    const std::vector<std::vector<ItemFigures>> none = {
        {},
        {{"王", 3, 0, 0, 0, 0}}, // shown, never answered
        {{"金", 5, 0, 5, 0, 0}}, // only items outside the set
    };
    for (const auto& items : none) {
        SCOPED_TRACE(items.size());
        EXPECT_TRUE(itemDrawWeights(set, items).empty());
    }
    // Empty weights leave both draws as they were.
    RadicalDraw plain;
    RadicalDraw weighted;
    for (const double u : {0.0, 0.3, 0.5, 0.99}) {
        EXPECT_EQ(weighted.next(Edition::E86, 3, u, {}), plain.next(Edition::E86, 3, u));
    }
}

} // namespace
} // namespace kelvane
