/*
 * Drives TextJudge through scripted input against a fixed passage. Each Step is a commit, a
 * preedit or a Backspace, replayed through inputMethod(commit, preedit) and backspace().
 * Afterwards, states and typedStates turn the judge's verdicts into letter strings, and
 * figures(seconds) gives the counts and rates compared with each row. The alignment tests require
 * the same result whether characters come one at a time or in one commit, and setLimit must cut a
 * run at its total. typedText is checked for the characters to type and where their lines start.
 */
#include "chinese/textjudge.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// One thing the input method or the learner did.
struct Step {
    // Backspace steps carry no text, and text defaults to empty, so backspace can be built from
    // its kind alone.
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

// The passage's states as letters: R right, W wrong, S skipped, . untyped.
std::string states(const TextJudge& judge)
{
    std::string shown;
    for (std::size_t i = 0; i < judge.passage().size(); ++i) {
        switch (judge.state(i)) {
        case CharacterState::Untyped:
            shown += '.';
            break;
        case CharacterState::Right:
            shown += 'R';
            break;
        case CharacterState::Wrong:
            shown += 'W';
            break;
        case CharacterState::Skipped:
            shown += 'S';
            break;
        }
    }
    return shown;
}

// The committed characters' states: R right, W wrong, X too many.
std::string typedStates(const TextJudge& judge)
{
    std::string shown;
    for (std::size_t i = 0; i < judge.typed().size(); ++i) {
        const TypedState state = judge.typedState(i);
        // Any state other than Right or Wrong shows as X: the committed characters the alignment
        // found extra.
        shown += state == TypedState::Right ? 'R' : state == TypedState::Wrong ? 'W' : 'X';
    }
    return shown;
}

// `n` distinct characters from `first` on: a passage where every character
// can stand in one place only.
std::u32string run(char32_t first, std::size_t n)
{
    std::u32string text;
    for (std::size_t i = 0; i < n; ++i) {
        text.push_back(first + static_cast<char32_t>(i));
    }
    return text;
}

std::string repeated(char letter, std::size_t n)
{
    return std::string(n, letter);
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
        // finished and dropped default to false and 0, so only rows that reach the end spell them
        // out. dropped counts committed characters that fell past the passage.
        bool finished = false;
        int dropped = 0;
    };
    // corrections counts each Backspace that removes a committed character, right or wrong. In the
    // last row, 床前明月亮 reaches the end with 亮 wrong at index 4, and 地上 arrives after it, so dropped
    // is 2.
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
                // A commit always comes with an empty preedit, and a preedit with an empty commit,
                // so each step exercises one channel alone.
                judge.inputMethod(step.text, U"");
                break;
            case Step::Preedit:
                judge.inputMethod(U"", step.text);
                // The judge keeps the preedit as given, yet the states stay untyped: only commits
                // move the position.
                EXPECT_EQ(judge.preedit(), step.text);
                break;
            case Step::Backspace:
                judge.backspace();
                break;
            }
        }
        EXPECT_EQ(states(judge), c.states);
        // The seconds argument matters only to the rates, which this test does not compare.
        const TextFigures figures = judge.figures(60);
        EXPECT_EQ(figures.count, c.count);
        EXPECT_EQ(figures.hits, c.hits);
        EXPECT_EQ(figures.corrections, c.corrections);
        // A WrongCharacter holds the passage index, the expected character and the committed one,
        // as in {1, U'前', U'钱'} for 床钱.
        EXPECT_EQ(judge.wrongCharacters(), c.wrong);
        EXPECT_EQ(judge.isFinished(), c.finished);
        EXPECT_EQ(judge.droppedPastEnd(), c.dropped);
    }
}

// The commits are aligned with the passage by fewest edits: a character
// left out, one too many or a wrong one costs one, and what follows stays
// right.
TEST(TextJudge, AlignsWhatIsCommittedWithThePassage)
{
    const std::u32string passage = U"一二三四五六七八九十";
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::string states;
        std::string typed;
        int skipped = 0;
        int extra = 0;
        int wrong = 0;
        int corrections = 0;
        int dropped = 0;
    };
    // The fields after the two strings are skipped, extra, wrong, corrections and dropped, each
    // defaulting to 0. In 一二三四五六七八九甲十, 甲 takes the last place as a wrong character, the run
    // finishes, and 十 is dropped.
    const std::vector<Case> cases = {
        {"one left out", {commit(U"一二四五六")}, "RRSRRR....", "RRRRR", 1},
        {"left out at the start", {commit(U"二三四")}, "SRRR......", "RRR", 1},
        {"left out before the last: the run's end",
         {commit(U"一二三四五六七八十")},
         "RRRRRRRRSR",
         "RRRRRRRRR",
         1},
        {"one too many", {commit(U"一二甲三四")}, "RRRR......", "RRXRR", 0, 1},
        {"one too many at the start", {commit(U"甲一二")}, "RR........", "XRR", 0, 1},
        {"one too many near the end",
         {commit(U"一二三四五六七八甲九十")},
         "RRRRRRRRRR",
         "RRRRRRRRXRR",
         0,
         1},
        // The passage's last character reached, even as a wrong one, ends it.
        {"one too many before the last reads as the last wrong",
         {commit(U"一二三四五六七八九甲十")},
         "RRRRRRRRRW",
         "RRRRRRRRRW",
         0,
         0,
         1,
         0,
         1},
        {"past the end: dropped",
         {commit(U"一二三四五六七八九十甲")},
         "RRRRRRRRRR",
         "RRRRRRRRRR",
         0,
         0,
         0,
         0,
         1},
        {"a wrong character", {commit(U"一二甲四")}, "RRWR......", "RRWR", 0, 0, 1},
        {"wrong at the start", {commit(U"甲二三")}, "WRR.......", "WRR", 0, 0, 1},
        {"wrong at the end",
         {commit(U"一二三四五六七八九甲")},
         "RRRRRRRRRW",
         "RRRRRRRRRW",
         0,
         0,
         1},
        {"a swap: two wrong", {commit(U"一二四三五六")}, "RRWWRR....", "RRWWRR", 0, 0, 2},
        {"character by character as in one commit",
         {commit(U"一"), commit(U"二"), commit(U"四"), commit(U"五")},
         "RRSRR.....",
         "RRRR",
         1},
        {"a phrase after a character left out",
         {commit(U"一二"), commit(U"四五六")},
         "RRSRRR....",
         "RRRRR",
         1},
        // Until more is typed, the last character is read as the likeliest.
        {"a stranger last: wrong for now", {commit(U"一二甲")}, "RRW.......", "RRW", 0, 0, 1},
        {"the one after the next last: the next left out",
         {commit(U"一二四")},
         "RRSR......",
         "RRR",
         1},
        {"Backspace takes back a character left out",
         {commit(U"一二四"), backspace},
         "RR........",
         "RR",
         0,
         0,
         0,
         1},
        {"and the right one then counts",
         {commit(U"一二四"), backspace, commit(U"三四")},
         "RRRR......",
         "RRRR",
         0,
         0,
         0,
         1},
        {"Backspace over one too many",
         {commit(U"一二甲三"), backspace, backspace, commit(U"三")},
         "RRR.......",
         "RRR",
         0,
         0,
         0,
         2},
        {"Backspace back into the alignment, retyped",
         {commit(U"一二四五六"), backspace, backspace, backspace, commit(U"三四五六")},
         "RRRRRR....",
         "RRRRRR",
         0,
         0,
         0,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextJudge judge(passage);
        for (const Step& step : c.steps) {
            if (step.kind == Step::Backspace) {
                judge.backspace();
            } else {
                judge.inputMethod(step.text, U"");
            }
        }
        EXPECT_EQ(states(judge), c.states);
        EXPECT_EQ(typedStates(judge), c.typed);
        const TextFigures figures = judge.figures(60);
        EXPECT_EQ(figures.skipped, c.skipped);
        EXPECT_EQ(figures.extra, c.extra);
        EXPECT_EQ(figures.wrong, c.wrong);
        EXPECT_EQ(figures.corrections, c.corrections);
        EXPECT_EQ(judge.droppedPastEnd(), c.dropped);
        // The position counts right, wrong and skipped passage characters but not extras, and each
        // wrong character has exactly one entry in wrongCharacters.
        EXPECT_EQ(figures.count, static_cast<int>(judge.position()));
        EXPECT_EQ(figures.hits + figures.wrong + figures.skipped, figures.count);
        EXPECT_EQ(static_cast<int>(judge.wrongCharacters().size()), figures.wrong);
    }
}

// Long runs of each, one character at a time as an input method commits
// them and as one commit: the alignment looks far enough back to see them.
TEST(TextJudge, LongRunsLeftOutTooManyOrWrong)
{
    // 200 distinct characters from U+4E00, and 40 from U+AC00, a range the passage never reaches.
    // The strangers can therefore only align as extra or wrong.
    const std::u32string passage = run(U'\u4E00', 200);
    const std::u32string strangers = run(U'\uAC00', 40); // characters the passage lacks
    const auto part = [&](std::size_t from, std::size_t to) {
        return passage.substr(from, to - from);
    };
    struct Case {
        const char* name;
        std::u32string typed;
        std::string states;
        int skipped = 0;
        int extra = 0;
        int wrong = 0;
    };
    // In "40 left out", 40 S lie between runs of 10 and 150 R. "40 too many" inserts every
    // stranger yet leaves each passage character right. "A verse line typed twice" repeats
    // characters 20 to 29, which count as 10 extra, not as wrong.
    const std::vector<Case> cases = {
        {"40 left out", part(0, 10) + part(50, 200),
         repeated('R', 10) + repeated('S', 40) + repeated('R', 150), 40},
        {"40 too many", part(0, 10) + strangers + part(10, 200), repeated('R', 200), 0, 40},
        {"40 wrong", part(0, 10) + strangers + part(50, 200),
         repeated('R', 10) + repeated('W', 40) + repeated('R', 150), 0, 0, 40},
        {"a verse line typed twice", part(0, 30) + part(20, 30) + part(30, 200), repeated('R', 200),
         0, 10},
    };
    for (const Case& c : cases) {
        // Both feeds must give the same states and the same skipped, extra and wrong counts.
        for (const bool oneByOne : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (oneByOne ? ", one by one" : ", in one commit"));
            TextJudge judge(passage);
            if (oneByOne) {
                for (const char32_t character : c.typed) {
                    judge.inputMethod(std::u32string(1, character), U"");
                }
            } else {
                judge.inputMethod(c.typed, U"");
            }
            EXPECT_EQ(states(judge), c.states);
            const TextFigures figures = judge.figures(60);
            EXPECT_EQ(figures.skipped, c.skipped);
            EXPECT_EQ(figures.extra, c.extra);
            EXPECT_EQ(figures.wrong, c.wrong);
            // Every row ends with the passage's last 150 characters, up to index 199, so the run
            // finishes either way.
            EXPECT_TRUE(judge.isFinished());
        }
    }
}

// The run ends exactly at its total: a commit that crosses it is cut there,
// and the count and the hits never pass it.
TEST(TextJudge, ACommitCrossingTheLimitIsCutThere)
{
    struct Case {
        const char* name;
        std::vector<std::u32string> commits;
        std::string states;
        int hits;
        int dropped;
    };
    // In "a phrase across the total", 四五 fill places 3 and 4, and 六七 are dropped. In "a character
    // left out before it", 五 takes the fifth place after 四 is skipped, so there are 4 hits. In the
    // last row, reaching 六 would need a skip past the total, so 六 reads as a wrong fifth
    // character.
    const std::vector<Case> cases = {
        {"one character at a time", {U"一二三四", U"五", U"六"}, "RRRRR.....", 5, 1},
        {"a phrase across the total", {U"一二三", U"四五六七"}, "RRRRR.....", 5, 2},
        {"the whole text in one commit", {U"一二三四五六七八九十"}, "RRRRR.....", 5, 5},
        {"a character left out before it", {U"一二三", U"五六七"}, "RRRSR.....", 4, 2},
        {"a character beyond it is no skip", {U"一二三四六"}, "RRRRW.....", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextJudge judge(U"一二三四五六七八九十");
        judge.setLimit(5);
        for (const std::u32string& text : c.commits) {
            judge.inputMethod(text, U"");
        }
        EXPECT_EQ(states(judge), c.states);
        EXPECT_TRUE(judge.isFinished());
        const TextFigures figures = judge.figures(60);
        EXPECT_EQ(figures.count, 5);
        EXPECT_EQ(figures.hits, c.hits);
        EXPECT_EQ(judge.droppedPastEnd(), c.dropped);
        // accuracyPercent is dereferenced without a check, so at a count of 5 it must hold a
        // value.
        EXPECT_LE(*figures.accuracyPercent, 100.0);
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
    // 床前明月亮 gives 4 hits in 30 s, 8 per minute, and 4 of 5 is 80 percent. 12 keys over 30 s are
    // 0.40 per second, and over 5 committed characters 2.40 each. With 床前月光, the same 12 keys fall
    // on 4 committed characters, giving 3.00. An em dash means no value.
    const std::vector<Case> cases = {
        {"right and wrong", U"床前明月亮", 12, 30, "8", "80", "0.40", "2.40"},
        {"one left out costs one", U"床前月光", 12, 30, "8", "80", "0.40", "3.00"},
        {"one too many costs one", U"床前明明月", 10, 30, "8", "80", "0.33", "2.00"},
        {"nothing typed yet", U"", 0, 10, "0", "\u2014", "0.00", "\u2014"},
        {"no time yet", U"床", 2, 0, "\u2014", "100", "\u2014", "2.00"},
        {"keys not countable", U"床前", -1, 60, "2", "100", "\u2014", "\u2014"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextJudge judge(U"床前明月光");
        judge.inputMethod(c.committed, U"");
        if (c.keys < 0) {
            // The 7 keys taken first still leave both key figures without a value once
            // keysUncountable is called.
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
    // keysPerSecond is tested as a truth value: it holds a value before keysUncountable and none
    // after.
    ASSERT_TRUE(judge.figures(60).keysPerSecond);
    judge.keysUncountable();
    judge.inputMethod(U"明", U"");
    const TextFigures figures = judge.figures(60);
    EXPECT_FALSE(figures.keysPerSecond);
    EXPECT_FALSE(figures.keysPerCharacter);
    // 床前明 are all right, so hits and speed go on: 3 hits in 60 s read as "3".
    EXPECT_EQ(figures.hits, 3);
    EXPECT_EQ(figureText(figures.charactersPerMinute, 0), "3");
}

TEST(TypedText, WhiteSpaceIsTypedOnlyBetweenLatinWords)
{
    struct Case {
        const char* name;
        std::u32string text;
        std::u32string typed;
        std::vector<std::size_t> lineStarts;
    };
    // lineStarts index the typed characters, not the source. In "one two\nthree", the line break
    // becomes the space at index 7, which ends the first line, so "three" starts at 8. Blank lines
    // add no entry, so 甲\n\n\n乙 gives {0, 1}.
    const std::vector<Case> cases = {
        {"Chinese: white space is layout",
         U"  床前明月光，\r\n\t疑是\u3000地上霜。 \n",
         U"床前明月光，疑是地上霜。",
         {0, 6}},
        {"nothing but white space", U" \n\u3000", U"", {}},
        {"Latin words keep one space", U"Hello,   world\tagain", U"Hello, world again", {0}},
        {"a line break between Latin words is a space, at the line's end",
         U"one two\nthree",
         U"one two three",
         {0, 8}},
        {"none between Latin and Chinese", U"用 Qt 写 程序", U"用Qt写程序", {0}},
        {"blank lines begin no line", U"甲\n\n\n乙", U"甲乙", {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypedText typed = typedText(c.text);
        EXPECT_EQ(typed.characters, c.typed);
        EXPECT_EQ(typed.lineStarts, c.lineStarts);
    }
}

} // namespace
} // namespace kelvane
