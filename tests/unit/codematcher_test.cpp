/*
 * Drives CodeMatcher one key at a time and checks the verdict on each key, the letters it keeps as
 * typed, and whether the code ended finished or missed. In the default mode a code that no longer
 * code continues finishes on its last letter, while a shorter one needs Space; in BySpace mode a
 * code finishes only on Space. CharacterDraw picks indices through a Random, and ScriptedRandom
 * feeds it fixed draws so that the order of picks can be checked exactly.
 */
#include "chinese/codematcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

using V = KeyVerdict;

TEST(CodeMatcher, JudgesEachKeyAgainstEveryCodeOfTheCharacter)
{
    struct Case {
        const char* name;
        std::vector<std::string> codes;
        std::string keys;
        std::vector<V> verdicts;
        std::string typed;
        bool finished;
        bool missed;
    };
    // 上 and 为 have short codes that longer ones continue, while 您 has only a full code, so the
    // cases cover both ways of finishing.
    const std::vector<std::string> shang = {"h", "hhg", "hhgg"}; // 上
    const std::vector<std::string> wei = {"o", "yl", "ylyi"};    // 为
    const std::vector<std::string> nin = {"wqin"};               // 您
    const std::vector<Case> cases = {
        {"the full code",
         shang,
         "hhgg",
         {V::Right, V::Right, V::Right, V::Finished},
         "hhgg",
         true,
         false},
        {"a one-key short code is confirmed by Space",
         shang,
         "h ",
         {V::Right, V::Finished},
         "h",
         true,
         false},
        {"a three-key short code with Space",
         shang,
         "hhg ",
         {V::Right, V::Right, V::Right, V::Finished},
         "hhg",
         true,
         false},
        {"Space after letters that are no code",
         shang,
         "hh ",
         {V::Right, V::Right, V::Wrong},
         "hh",
         false,
         true},
        {"Space before any letter is not judged",
         shang,
         " h",
         {V::NotALetter, V::Right},
         "h",
         false,
         false},
        {"a two-key short code", wei, "yl ", {V::Right, V::Right, V::Finished}, "yl", true, false},
        {"a code no other goes on from needs no Space", wei, "o", {V::Finished}, "o", true, false},
        {"a full code",
         nin,
         "wqin",
         {V::Right, V::Right, V::Right, V::Finished},
         "wqin",
         true,
         false},
        {"capitals count as letters",
         nin,
         "WQIN",
         {V::Right, V::Right, V::Right, V::Finished},
         "wqin",
         true,
         false},
        {"a wrong first key", nin, "x", {V::Wrong}, "", false, true},
        {"a wrong key halfway is not added",
         nin,
         "wqx",
         {V::Right, V::Right, V::Wrong},
         "wq",
         false,
         true},
        {"the right key after a wrong one finishes, still missed",
         nin,
         "wqxin",
         {V::Right, V::Right, V::Wrong, V::Right, V::Finished},
         "wqin",
         true,
         true},
        {"a key after the finished code",
         wei,
         "yl y",
         {V::Right, V::Right, V::Finished, V::Wrong},
         "yl",
         true,
         false},
        {"keys of no code are not judged",
         nin,
         "w1;q",
         {V::Right, V::NotALetter, V::NotALetter, V::Right},
         "wq",
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh matcher for each case, since it keeps the typed letters and the missed flag from
        // one press to the next.
        CodeMatcher matcher(c.codes);
        std::vector<V> verdicts;
        for (const char key : c.keys) {
            verdicts.push_back(matcher.press(key));
        }
        // typed keeps only accepted letters, in lower case: wqx keeps wq, and WQIN becomes wqin; a
        // Wrong verdict leaves the code missed for good, even once it is finished.
        EXPECT_EQ(verdicts, c.verdicts);
        EXPECT_EQ(matcher.typed(), c.typed);
        EXPECT_EQ(matcher.isFinished(), c.finished);
        EXPECT_EQ(matcher.isMissed(), c.missed);
    }
}

// The short-code drill: a short code is taken as an input method takes it,
// its letters then Space, even where no longer code goes on from it.
TEST(CodeMatcher, ConfirmedBySpaceAShortCodeNeedsItsSpace)
{
    struct Case {
        const char* name;
        std::string code;
        std::string keys;
        std::vector<V> verdicts;
        bool finished;
        bool missed;
    };
    const std::vector<Case> cases = {
        {"one letter, then Space", "g", "g ", {V::Right, V::Finished}, true, false},
        {"two letters, then Space", "fg", "fg ", {V::Right, V::Right, V::Finished}, true, false},
        {"the letter alone finishes nothing", "g", "g", {V::Right}, false, false},
        {"a letter past the short code is wrong",
         "g",
         "gg ",
         {V::Right, V::Wrong, V::Finished},
         true,
         true},
        {"Space before the code's end", "fg", "f ", {V::Right, V::Wrong}, false, true},
        {"a wrong key, then the code",
         "fg",
         "xfg ",
         {V::Wrong, V::Right, V::Right, V::Finished},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With one code and BySpace, Space is the only way to finish; in the gg case the extra
        // letter is Wrong, yet the Space after it still finishes, so the code is finished and
        // missed.
        CodeMatcher matcher({c.code}, CodeMatcher::Confirm::BySpace);
        std::vector<V> verdicts;
        for (const char key : c.keys) {
            verdicts.push_back(matcher.press(key));
        }
        EXPECT_EQ(verdicts, c.verdicts);
        EXPECT_EQ(matcher.isFinished(), c.finished);
        EXPECT_EQ(matcher.isMissed(), c.missed);
    }
}

TEST(CodeMatcher, ACodeAbandonedHalfwayIsAMiss)
{
    struct Case {
        const char* name;
        std::string keys;
        bool miss;
    };
    const std::vector<Case> cases = {
        {"untouched", "", false},
        {"halfway", "wq", true},
        {"after a wrong key", "x", true},
        {"finished", "wqin", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeMatcher matcher({"wqin"});
        for (const char key : c.keys) {
            matcher.press(key);
        }
        // abandon counts a miss when letters were typed or a key was wrong but the code was not
        // finished; an untouched code is no miss, and isMissed gives the same answer afterwards.
        EXPECT_EQ(matcher.abandon(), c.miss);
        EXPECT_EQ(matcher.isMissed(), c.miss);
    }
}

// Answers the draws a test scripts, then 0.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::vector<double> draws) : m_draws(std::move(draws)) {}
    // Past the end of the script it answers 0.0, the bottom of the range, so a test with an empty
    // script still draws predictably.
    double next() override { return m_next < m_draws.size() ? m_draws[m_next++] : 0.0; }

private:
    std::vector<double> m_draws;
    std::size_t m_next = 0;
};

TEST(CharacterDraw, NeverTheSameTwiceRunning)
{
    // Every draw 0: the first character, then the one after the last.
    ScriptedRandom random({});
    CharacterDraw draw(3, random);
    std::vector<std::size_t> drawn;
    for (int i = 0; i < 5; ++i) {
        drawn.push_back(draw.next());
    }
    // With three characters, the first draw gives 0; after that each draw picks the first of the
    // two others, so the picks alternate 0 and 1 and 2 never comes.
    EXPECT_EQ(drawn, (std::vector<std::size_t>{0, 1, 0, 1, 0}));
    // The top of the range reaches the last character.
    ScriptedRandom high({0.999, 0.999});
    CharacterDraw other(3, high);
    EXPECT_EQ(other.next(), 2u);
    EXPECT_EQ(other.next(), 1u); // of the two others, the last
}

TEST(CharacterDraw, AMissedCharacterComesBackAfterThreeOthers)
{
    ScriptedRandom random({0.0, 0.5, 0.9, 0.5, 0.0, 0.9, 0.5, 0.0});
    CharacterDraw draw(100, random);
    const std::size_t missed = draw.next();
    draw.missed(missed);
    draw.missed(missed); // missed again before it came back: once
    std::vector<std::size_t> next;
    for (int i = 0; i < 6; ++i) {
        next.push_back(draw.next());
    }
    // The missed index is held back for three other picks, then comes fourth, and only once, even
    // though missed was called twice.
    EXPECT_EQ(next[3], missed);
    EXPECT_NE(next[0], missed);
    EXPECT_NE(next[1], missed);
    EXPECT_NE(next[2], missed);
    EXPECT_NE(next[4], missed);
    EXPECT_NE(next[5], missed);
}

TEST(CharacterDraw, ASetOfOneOrNone)
{
    ScriptedRandom random({0.7, 0.7});
    CharacterDraw one(1, random);
    // With one character there is no other to pick, so 0 comes every time.
    EXPECT_EQ(one.next(), 0u);
    EXPECT_EQ(one.next(), 0u);
    CharacterDraw none(0, random);
    // An empty set still answers 0 and does not fail.
    EXPECT_EQ(none.next(), 0u);
    none.missed(5); // outside the set: nothing comes back
    EXPECT_EQ(none.next(), 0u);
}

} // namespace
} // namespace kelvane
