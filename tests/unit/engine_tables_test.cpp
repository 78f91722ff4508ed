/*
 * Checks the fixed tables behind the drills: which target codes each display style draws, the
 * window title built from a style's caption, each target's falling caption and spoken name, and
 * how a key press with its modifier bits is judged against a target. Expected sets are written as
 * ascending int lists, and styleSet's output is turned into ints and compared with them in order.
 */
#include "engine/judging.h"
#include "engine/stylesets.h"

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Both ends are included, so range(48, 57) gives the ten codes of '0' to '9'; from above to gives
// an empty list.
std::vector<int> range(int from, int to)
{
    std::vector<int> codes;
    for (int c = from; c <= to; ++c) {
        codes.push_back(c);
    }
    return codes;
}

// Merging through a std::set sorts ascending and drops duplicates, so join({digits, upper}) is
// 48..57 followed by 65..90, whatever order the parts come in.
std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::set<int> all;
    for (const auto& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return {all.begin(), all.end()};
}

// Unwraps each TargetCode with number() so EXPECT_EQ compares and prints plain int lists.
std::vector<int> numbers(const std::vector<TargetCode>& codes)
{
    std::vector<int> result;
    for (TargetCode code : codes) {
        result.push_back(number(code));
    }
    return result;
}

constexpr TargetCode target(int code)
{
    return TargetCode{code};
}
constexpr KeyCode key(int code)
{
    return KeyCode{code};
}

// The codes that styles 3, 9 and 10 add to digits and letters: the nine long-name control codes
// checked in LongNameCodesAreTheControlKeys, plus space (32) and the unshifted punctuation 39, 44
// to 47, 59, 61, 91 to 93 and 96.
const std::vector<int> kExtras{8,  13, 16, 17, 18, 20, 26, 27, 28, 32, 39,
                               44, 45, 46, 47, 59, 61, 91, 92, 93, 96};

TEST(StyleSets, EachStyleDrawsExactlyItsSet)
{
    const auto digits = range(48, 57);
    const auto upper = range(65, 90);
    const auto lower = range(97, 122);
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, join({digits, upper})},
        {1, upper},
        {2, digits},
        {3, join({digits, upper, kExtras})},
        {5, join({digits, upper})},
        {6, join({digits, lower})},
        {7, upper},
        {8, digits},
        {9, join({digits, upper, kExtras})},
        {10, join({digits, lower, kExtras})},
        {11, range(33, 126)},
        {13, upper}, // the radical drill: the keys of the radicals
        {14, upper}, // the character drill: the keys of the codes
        // No style checked (or a damaged one): the all-characters set.
        {-1, range(33, 126)},
        {4, range(33, 126)},
        {12, range(33, 126)},
    };
    for (const auto& [style, expected] : cases) {
        SCOPED_TRACE(style);
        // The comparison is order-sensitive, so styleSet must yield its codes in ascending order,
        // not just the right members; styles -1, 4 and 12 must fall back to every printable code
        // 33..126.
        EXPECT_EQ(numbers(styleSet(style)), expected);
    }
}

TEST(StyleSets, TitlesCutPrefixAndAcceleratorByCharacter)
{
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Kelvane-字母和数字"},
        {1, "Kelvane-26个字母"},
        {2, "Kelvane-10个数字"},
        {3, "Kelvane-全部按键"},
        {5, "Kelvane-数字和字母(大写显示)"},
        {6, "Kelvane-数字和字母(小写显示)"},
        {7, "Kelvane-26个字母"},
        {8, "Kelvane-10个数字"},
        {9, "Kelvane-全部按键(大写显示)"},
        {10, "Kelvane-全部按键(小写显示)"},
        {11, "Kelvane-全部字符"},
        {13, "Kelvane-五笔字根练习"},
        {14, "Kelvane-五笔单字练习"},
    };
    for (const auto& [style, title] : cases) {
        SCOPED_TRACE(style);
        // kDisplayStyles is indexed by the style number, so this also pins each style's position
        // in that table.
        EXPECT_EQ(styleTitle(kDisplayStyles[style].caption), title);
    }
    // "short" loses all its characters to the cut and leaves only the prefix; the two Chinese
    // captions lose the "(&Z)" accelerator, which works only if the cut counts characters rather
    // than UTF-8 bytes.
    EXPECT_EQ(styleTitle("short"), "Kelvane-");
    EXPECT_EQ(styleTitle("练习(&Z)"), "Kelvane-练习");
    EXPECT_EQ(styleTitle("显示键盘(&Z)"), "Kelvane-显示键盘");
}

TEST(StyleSets, EveryDrawableTargetHasACaptionAndASpokenName)
{
    for (TargetCode code : drawableCodes()) {
        SCOPED_TRACE(number(code));
        EXPECT_FALSE(fallingCaption(code).empty());
        const std::string name = spokenName(code);
        ASSERT_FALSE(name.empty());
        // Usable as a file name on every system the program runs on.
        EXPECT_EQ(name.find_first_of("/\\:*?\"<>|"), std::string::npos);
    }
    // Codes 0 and 9 are never drawn and get an empty spoken name instead of a placeholder.
    EXPECT_EQ(spokenName(target(0)), "");
    EXPECT_EQ(spokenName(target(9)), "");
}

TEST(StyleSets, FallingCaptionsAndSpokenNames)
{
    struct Case {
        int code;
        const char* caption;
        const char* spoken;
    };
    // A capital and its small letter share one spoken name ("a"), while & and ' fall with
    // full-width captions.
    const std::vector<Case> cases = {
        {55, "7.", "7"},
        {65, "A", "a"},
        {97, "a", "a"},
        {38, "＆", "and"},
        {39, "＇", "撇号"},
        {95, "—", "下划线"},
        {8, "退格", "退格"},
        {13, "回车", "回车"},
        {20, "Caps", "Caps Lock"},
        {16, "左Shift", "左Shift"},
        {28, "右Alt", "右Alt"},
        {32, "空格", "空格"},
        {124, "|", "竖线"},
        {64, "@", "at"},
        {126, "~", "波浪线"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(fallingCaption(target(c.code)), c.caption);
        EXPECT_EQ(spokenName(target(c.code)), c.spoken);
    }
}

TEST(StyleSets, LongNameCodesAreTheControlKeys)
{
    std::vector<int> longNames;
    for (int code = 0; code <= 126; ++code) {
        if (isLongNameCode(target(code))) {
            longNames.push_back(code);
        }
    }
    // Scanning every code up to 126 proves that only the nine control codes of kExtras count as
    // long names, and none of the punctuation does.
    EXPECT_EQ(longNames, (std::vector<int>{8, 13, 16, 17, 18, 20, 26, 27, 28}));
}

TEST(Judging, GeneralTableIgnoresModifiers)
{
    struct Case {
        int target;
        int key;
    };
    // Small letters are judged on the capital's key code (97 to 65), codes 26, 27 and 28 on keys
    // 16, 17 and 18, and punctuation on key codes above 185.
    const std::vector<Case> cases = {
        {48, 48},  {57, 57},  {65, 65},  {90, 90},  {97, 65},  {122, 90}, {8, 8},
        {13, 13},  {16, 16},  {17, 17},  {18, 18},  {20, 20},  {32, 32},  {26, 16},
        {27, 17},  {28, 18},  {96, 192}, {45, 189}, {61, 187}, {92, 220}, {91, 219},
        {93, 221}, {59, 186}, {39, 222}, {44, 188}, {46, 190}, {47, 191},
    };
    for (int style : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "style " << style << " target " << c.target);
            // The sets 1, 2 and 4 and the full set 7 show that no modifier bit changes the verdict
            // in the general styles.
            for (int modifiers : {0, 1, 2, 4, 7}) {
                EXPECT_TRUE(isCorrectPress(style, target(c.target), key(c.key), modifiers));
            }
            // The neighbouring key code must fail, so a match is exact rather than a range.
            EXPECT_FALSE(isCorrectPress(style, target(c.target), key(c.key + 1), 0));
        }
    }
    // Shifted characters and never-drawn codes have no key in the general table.
    for (int code : {33, 58, 64, 123, 126, 0, 9}) {
        SCOPED_TRACE(code);
        for (int k = 0; k < 256; ++k) {
            EXPECT_FALSE(isCorrectPress(0, target(code), key(k), 1));
        }
    }
}

TEST(Judging, AllCharactersStyleNeedsTheExactShiftState)
{
    struct Case {
        int target;
        int key;
        bool shift;
    };
    const std::vector<Case> cases = {
        {33, 49, true},   {34, 222, true},  {35, 51, true},   {36, 52, true},   {37, 53, true},
        {38, 55, true},   {39, 222, false}, {40, 57, true},   {41, 48, true},   {42, 56, true},
        {43, 187, true},  {44, 188, false}, {45, 189, false}, {46, 190, false}, {47, 191, false},
        {48, 48, false},  {57, 57, false},  {58, 186, true},  {59, 186, false}, {60, 188, true},
        {61, 187, false}, {62, 190, true},  {63, 191, true},  {64, 50, true},   {65, 65, true},
        {90, 90, true},   {91, 219, false}, {92, 220, false}, {93, 221, false}, {94, 54, true},
        {95, 189, true},  {96, 192, false}, {97, 65, false},  {122, 90, false}, {123, 219, true},
        {124, 220, true}, {125, 221, true}, {126, 192, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // In style 11 the Shift state is part of the stroke: only the listed Shift state is right,
        // and adding Ctrl or Alt fails too.
        const int right = c.shift ? ShiftBit : 0;
        const TargetCode t = target(c.target);
        EXPECT_TRUE(isCorrectPress(11, t, key(c.key), right));
        EXPECT_FALSE(isCorrectPress(11, t, key(c.key), c.shift ? 0 : ShiftBit));
        EXPECT_FALSE(isCorrectPress(11, t, key(c.key), right | CtrlBit));
        EXPECT_FALSE(isCorrectPress(11, t, key(c.key), right | AltBit));
    }
    // Every printable target has exactly one right stroke.
    for (int code = 33; code <= 126; ++code) {
        int strokes = 0;
        for (int k = 0; k < 256; ++k) {
            for (int modifiers = 0; modifiers < 8; ++modifiers) {
                strokes += isCorrectPress(11, target(code), key(k), modifiers) ? 1 : 0;
            }
        }
        EXPECT_EQ(strokes, 1) << "target " << code;
    }
}

TEST(Judging, ShiftAndCapsLockAreNotAttemptsInTheAllCharactersStyleOnly)
{
    // Shift (16) and Caps Lock (20) are passed over only in style 11, where they help form a
    // stroke; Ctrl and Alt still count there, and Shift or Caps Lock counts in styles 0 and 9.
    EXPECT_TRUE(isIgnoredPress(11, key(16)));
    EXPECT_TRUE(isIgnoredPress(11, key(20)));
    EXPECT_FALSE(isIgnoredPress(11, key(17)));
    EXPECT_FALSE(isIgnoredPress(11, key(18)));
    EXPECT_FALSE(isIgnoredPress(0, key(16)));
    EXPECT_FALSE(isIgnoredPress(9, key(20)));
}

TEST(Judging, AltAOnlyOpensTheMenu)
{
    // Only Alt alone with key 65 opens the menu: adding Shift, dropping Alt or pressing 66 does
    // not.
    EXPECT_TRUE(isMenuShortcut(key(65), AltBit));
    EXPECT_FALSE(isMenuShortcut(key(65), AltBit | ShiftBit));
    EXPECT_FALSE(isMenuShortcut(key(65), 0));
    EXPECT_FALSE(isMenuShortcut(key(66), AltBit));
}

} // namespace
} // namespace kelvane
