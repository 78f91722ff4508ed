#include "chinese/textjudge.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// One thing the input method or the learner did.
struct Step {
    enum Kind { Commit, Preedit, Backspace } kind;
    std::u32string text = {};
};
Step commit(std::u32string text)
{
    return {Step::Commit, std::move(text)};
}
Step preedit(std::u32string text)
{
    return {Step::Preedit, std::move(text)};
}
const Step backspace{Step::Backspace};

// The passage's states as letters: R right, W wrong, . untyped.
std::string states(const TextJudge& judge)
{
    std::string shown;
    for (std::size_t i = 0; i < judge.passage().size(); ++i) {
        const CharacterState state = judge.state(i);
        shown += state == CharacterState::Right ? 'R' : state == CharacterState::Wrong ? 'W' : '.';
    }
    return shown;
}

TEST(TextJudge, JudgesOnlyWhatIsCommittedCharacterByCharacter)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string states;
        int count;
        int hits;
        int corrections;
        std::vector<WrongCharacter> wrong;
        bool finished = false;
        int dropped = 0;
    };
    const std::vector<Case> cases = {
        {"one character at a time", {commit(U"床"), commit(U"前")}, "RR...", 2, 2, 0, {}},
        {"several at once", {commit(U"床前明")}, "RRR..", 3, 3, 0, {}},
        {"a wrong character", {commit(U"床钱")}, "RW...", 2, 1, 0, {{1, U'前', U'钱'}}},
        {"the preedit is never judged", {preedit(U"chuang"), preedit(U"床")}, ".....", 0, 0, 0, {}},
        {"a commit with its preedit", {commit(U"床"), preedit(U"q")}, "R....", 1, 1, 0, {}},
        {"Backspace removes a wrong character: a 回改",
         {commit(U"床钱"), backspace, commit(U"前")},
         "RR...",
         2,
         2,
         1,
         {}},
        {"Backspace removes a right one too",
         {commit(U"床前"), backspace, backspace},
         ".....",
         0,
         0,
         2,
         {}},
        {"Backspace with nothing typed counts nothing",
         {backspace, commit(U"床")},
         "R....",
         1,
         1,
         0,
         {}},
        {"the whole passage", {commit(U"床前明月光")}, "RRRRR", 5, 5, 0, {}, true},
        {"a commit past the end is dropped, the rest judged",
         {commit(U"床前明"), commit(U"月光疑是")},
         "RRRRR",
         5,
         5,
         0,
         {},
         true,
         2},
        {"and after the end",
         {commit(U"床前明月亮"), commit(U"地上")},
         "RRRRW",
         5,
         4,
         0,
         {{4, U'光', U'亮'}},
         true,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextJudge judge(U"床前明月光");
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Commit:
                judge.inputMethod(step.text, U"");
                break;
            case Step::Preedit:
                judge.inputMethod(U"", step.text);
                EXPECT_EQ(judge.preedit(), step.text);
                break;
            case Step::Backspace:
                judge.backspace();
                break;
            }
        }
        EXPECT_EQ(states(judge), c.states);
        const TextFigures figures = judge.figures(60);
        EXPECT_EQ(figures.count, c.count);
        EXPECT_EQ(figures.hits, c.hits);
        EXPECT_EQ(figures.corrections, c.corrections);
        EXPECT_EQ(judge.wrongCharacters(), c.wrong);
        EXPECT_EQ(judge.isFinished(), c.finished);
        EXPECT_EQ(judge.droppedPastEnd(), c.dropped);
    }
}

TEST(TextFigures, SpeedAccuracyKeysAndCodeLength)
{
    struct Case {
        const char* name;
        std::u32string committed;
        int keys; // -1: could not be counted
        double seconds;
        const char* speed;
        const char* accuracy;
        const char* keysPerSecond;
        const char* codeLength;
    };
    const std::vector<Case> cases = {
        {"right and wrong", U"床前明月亮", 12, 30, "8", "80", "0.40", "2.40"},
        {"nothing typed yet", U"", 0, 10, "0", "\u2014", "0.00", "\u2014"},
        {"no time yet", U"床", 2, 0, "\u2014", "100", "\u2014", "2.00"},
        {"keys not countable", U"床前", -1, 60, "2", "100", "\u2014", "\u2014"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextJudge judge(U"床前明月光");
        judge.inputMethod(c.committed, U"");
        if (c.keys < 0) {
            judge.keyTaken(7);
            judge.keysUncountable();
        } else {
            judge.keyTaken(c.keys);
        }
        const TextFigures figures = judge.figures(c.seconds);
        EXPECT_EQ(figureText(figures.charactersPerMinute, 0), c.speed);
        EXPECT_EQ(figureText(figures.accuracyPercent, 0), c.accuracy);
        EXPECT_EQ(figureText(figures.keysPerSecond, 2), c.keysPerSecond);
        EXPECT_EQ(figureText(figures.keysPerCharacter, 2), c.codeLength);
    }
}

// The input method switched off in the middle of a run: the keys it took
// before were counted, those after go by it; 击键 and 码长 say "—" from then
// on, the other figures go on.
TEST(TextFigures, KeysThatGoUncountedMidRunLeaveTheOtherFiguresStanding)
{
    TextJudge judge(U"床前明月光");
    judge.keyTaken(6);
    judge.inputMethod(U"床前", U"");
    ASSERT_TRUE(judge.figures(60).keysPerSecond);
    judge.keysUncountable();
    judge.inputMethod(U"明", U"");
    const TextFigures figures = judge.figures(60);
    EXPECT_FALSE(figures.keysPerSecond);
    EXPECT_FALSE(figures.keysPerCharacter);
    EXPECT_EQ(figures.hits, 3);
    EXPECT_EQ(figureText(figures.charactersPerMinute, 0), "3");
}

TEST(TypedCharacters, DropsWhiteSpaceNoInputMethodCommits)
{
    EXPECT_EQ(typedCharacters(U"  床前明月光，\r\n\t疑是\u3000地上霜。 \n"),
              U"床前明月光，疑是地上霜。");
    EXPECT_EQ(typedCharacters(U" \n\u3000"), U"");
}

} // namespace
} // namespace kelvane
