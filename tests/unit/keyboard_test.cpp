/*
 * Checks the static keyboard tables against expectations written out by hand. It covers which cap
 * each target code lights, the labels and lines that draw the on-screen panel, the finger that
 * strikes each target, the US layout's key-and-Shift stroke for each printable character, and the
 * five-tick blink cycle. Most tests build an expected map from scratch and then sweep a range of
 * codes wider than the table, so any code left out of the map must come back as -1 or kNoCap. The
 * label tests share findLabel and Rect to look up a cap and compare the rectangles of labels.
 */
#include "engine/stylesets.h"
#include "keyboard/fingers.h"
#include "keyboard/keytable.h"
#include "platform/uslayout.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Wraps a plain int as a TargetCode, so the sweeps below can loop over ints.
constexpr TargetCode target(int code)
{
    return TargetCode{code};
}

// Which key each target lights; every code not listed lights nothing.
std::map<int, int> keyForTarget()
{
    // Digits 48..57, capitals 65..90 and the listed control codes light the cap with their own
    // number. The punctuation codes light a different key number: for example 96, the backquote,
    // lights 192.
    std::map<int, int> keys;
    for (int code = 48; code <= 57; ++code) {
        keys[code] = code;
    }
    for (int code = 65; code <= 90; ++code) {
        keys[code] = code;
    }
    for (int code : {8, 13, 16, 17, 18, 20, 32, 26, 27, 28}) {
        keys[code] = code;
    }
    const std::vector<std::pair<int, int>> symbols = {
        {96, 192}, {45, 189}, {61, 187}, {92, 220}, {91, 219}, {93, 221},
        {59, 186}, {39, 222}, {44, 188}, {46, 190}, {47, 191},
    };
    for (const auto& [code, key] : symbols) {
        keys[code] = key;
    }
    return keys;
}

TEST(KeyTable, TargetLightsItsKey)
{
    const auto expected = keyForTarget();
    // The sweep runs from -3 to 260, so negative codes and codes above the table are checked too.
    // Any code absent from the map must give -1: for example 97 ('a') is not a key, so it expects
    // -1.
    for (int code = -3; code <= 260; ++code) {
        SCOPED_TRACE(code);
        const auto it = expected.find(code);
        EXPECT_EQ(number(keyIndexForTarget(target(code))), it == expected.end() ? -1 : it->second);
    }
    // Symbols that share a code with a key index never reach that key.
    EXPECT_EQ(keyIndexForTarget(target(91)), KeyCap{219}); // "[", not the left Windows key
    EXPECT_EQ(keyIndexForTarget(target(92)), KeyCap{220}); // backslash, not the right Windows key
    EXPECT_EQ(keyIndexForTarget(target(93)), KeyCap{221}); // "]", not the Menu key
    EXPECT_EQ(keyIndexForTarget(target(97)), kNoCap);      // "a"
    EXPECT_EQ(keyIndexForTarget(target(33)), kNoCap);      // "!"
    EXPECT_EQ(keyIndexForTarget(target(123)), kNoCap);     // "{"
}

// Scans the labels in order and returns the first one with this part and index, or nullptr when
// there is none.
const KeyLabel* findLabel(KeyPart part, int index)
{
    for (const KeyLabel& label : keyLabels()) {
        if (label.part == part && label.index == index) {
            return &label;
        }
    }
    return nullptr;
}

TEST(KeyTable, SixtyOneKeysMadeOfEightySevenLabels)
{
    std::map<KeyPart, int> counts;
    std::set<std::pair<KeyPart, int>> seen;
    for (const KeyLabel& label : keyLabels()) {
        ++counts[label.part];
        // insert reports false for a repeated (part, index) pair, so any key given two labels of
        // the same part fails here.
        EXPECT_TRUE(seen.insert({label.part, label.index}).second)
            << "two labels for key " << label.index;
    }
    // 61 caps plus 12 lower and 14 upper symbols make the 87 labels of the test name.
    EXPECT_EQ(counts[KeyPart::Cap], 61);
    EXPECT_EQ(counts[KeyPart::LowerSymbol], 12);
    EXPECT_EQ(counts[KeyPart::UpperSymbol], 14);

    // 14 listed codes, 10 digits, 26 letters, 7 codes from 186 to 192 and 4 from 219 to 222 make
    // 61 indices, one per cap.
    std::vector<int> expected = {0, 8, 13, 16, 17, 18, 20, 26, 27, 28, 32, 91, 92, 93};
    for (int i = 48; i <= 57; ++i) {
        expected.push_back(i);
    }
    for (int i = 65; i <= 90; ++i) {
        expected.push_back(i);
    }
    for (int i = 186; i <= 192; ++i) {
        expected.push_back(i);
    }
    for (int i = 219; i <= 222; ++i) {
        expected.push_back(i);
    }
    // The expected list is sorted, and vectors compare element by element, so keyIndices() must
    // also return its caps in ascending order.
    std::sort(expected.begin(), expected.end());
    std::vector<int> indices;
    for (const KeyCap cap : keyIndices()) {
        indices.push_back(number(cap));
    }
    EXPECT_EQ(indices, expected);

    // Every symbol label belongs to a key that has a cap.
    for (const KeyLabel& label : keyLabels()) {
        EXPECT_NE(findLabel(KeyPart::Cap, label.index), nullptr) << label.index;
    }
    // Index 9 (the virtual-key code of Tab) has no label: Tab is 0.
    EXPECT_EQ(findLabel(KeyPart::Cap, 9), nullptr);
}

TEST(KeyTable, EveryKeyboardTargetLightsAKeyWithACap)
{
    // ASSERT_NE returns from the whole test. The first target with no key therefore ends it,
    // because looking up a cap for -1 would mean nothing.
    for (int style : {0, 1, 2, 3}) {
        for (TargetCode code : styleSet(style)) {
            SCOPED_TRACE(testing::Message() << "style " << style << ", target " << number(code));
            const int key = number(keyIndexForTarget(code));
            ASSERT_NE(key, -1);
            EXPECT_NE(findLabel(KeyPart::Cap, key), nullptr);
        }
    }
}

TEST(KeyTable, LetterAndDigitCapsShowTheirCharacter)
{
    // Only digits and capitals are checked. Each of their captions is a space followed by the
    // character: code 65 expects " A".
    for (int code = 0; code <= 126; ++code) {
        const bool isCharKey = (code >= 48 && code <= 57) || (code >= 65 && code <= 90);
        if (!isCharKey) {
            continue;
        }
        const KeyLabel* cap = findLabel(KeyPart::Cap, number(keyIndexForTarget(target(code))));
        ASSERT_NE(cap, nullptr) << code;
        EXPECT_EQ(std::string(cap->caption), std::string(" ") + static_cast<char>(code));
    }
}

// Both ends are inclusive, so a label whose right edge equals kKeyPanelWidth still counts as
// inside.
bool inside(int x, int y)
{
    return x >= 0 && y >= 0 && x <= kKeyPanelWidth && y <= kKeyPanelHeight;
}

TEST(KeyTable, GeometryLiesInsideThePanel)
{
    for (const KeyLabel& label : keyLabels()) {
        SCOPED_TRACE(label.index);
        EXPECT_GT(label.width, 0);
        EXPECT_GT(label.height, 0);
        EXPECT_TRUE(inside(label.left, label.top));
        EXPECT_TRUE(inside(label.left + label.width, label.top + label.height));
        EXPECT_GT(label.points, 0);
    }
    // There are exactly ten lines, stored in index order, and only the last one (index 9) is two
    // pixels wide.
    ASSERT_EQ(keyLines().size(), 10u);
    for (std::size_t i = 0; i < keyLines().size(); ++i) {
        const KeyLine& line = keyLines()[i];
        EXPECT_EQ(line.index, static_cast<int>(i));
        EXPECT_TRUE(inside(line.x1, line.y1));
        EXPECT_TRUE(inside(line.x2, line.y2));
        EXPECT_EQ(line.widthPixels, i == 9 ? 2 : 1);
    }
}

// The rectangles are half-open, so two caps that merely touch do not overlap. For example,
// {0,0,10,10} and {10,0,20,10} fail the test 10 < 10.
struct Rect {
    int left, top, right, bottom; // right and bottom exclusive
    bool overlaps(const Rect& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool contains(const Rect& o) const
    {
        return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }
};

Rect rectOf(const KeyLabel& l)
{
    return {l.left, l.top, l.left + l.width, l.top + l.height};
}

TEST(KeyTable, CapsDoNotOverlapAndSymbolsSitOnTheirCap)
{
    std::vector<const KeyLabel*> caps;
    for (const KeyLabel& label : keyLabels()) {
        if (label.part == KeyPart::Cap) {
            caps.push_back(&label);
        }
    }
    // j starts after i, so each pair of caps is compared once.
    for (std::size_t i = 0; i < caps.size(); ++i) {
        for (std::size_t j = i + 1; j < caps.size(); ++j) {
            EXPECT_FALSE(rectOf(*caps[i]).overlaps(rectOf(*caps[j])))
                << caps[i]->index << " and " << caps[j]->index;
        }
    }
    for (const KeyLabel& label : keyLabels()) {
        // The upper part of Enter stands beside the caps, inside the outline.
        if (label.part == KeyPart::Cap ||
            (label.part == KeyPart::UpperSymbol && label.index == 13)) {
            continue;
        }
        EXPECT_TRUE(rectOf(*findLabel(KeyPart::Cap, label.index)).contains(rectOf(label)))
            << label.index;
    }
}

// The finger table as taught: the characters of each finger, then the
// control keys it strikes.
struct FingerRow {
    const char* characters;
    std::vector<int> controlKeys;
};

TEST(Fingers, EveryTargetHasItsFinger)
{
    // A row's position is the finger number expected for its characters and control codes.
    // Characters that need Shift share the row of their key.
    const std::vector<FingerRow> rows = {
        {"~`!1QqAaZz", {20, 16, 17, 18}},
        {"@2WwSsXx", {}},
        {"#3EeDdCc", {}},
        {"$4RFV%5TGBrtfgvb", {}},
        {"^6YHN&7UJMyuhjmn", {}},
        {"*8IK<,ik", {}},
        {"(9OL>.ol", {}},
        {")0Pp:;?/-_{[\"'+=}]|\\", {8, 13, 26, 27, 28}},
    };
    std::map<int, int> expected;
    for (int finger = 0; finger < static_cast<int>(rows.size()); ++finger) {
        for (const char* c = rows[finger].characters; *c != '\0'; ++c) {
            // Characters are stored by their char value, so 'Q' becomes 81. If a character or code
            // appears in two rows, emplace fails and the test stops.
            ASSERT_TRUE(expected.emplace(*c, finger).second) << *c;
        }
        for (int code : rows[finger].controlKeys) {
            ASSERT_TRUE(expected.emplace(code, finger).second) << code;
        }
    }
    // Codes absent from the rows expect -1. Space (32) is one of them.
    for (int code = -2; code <= 200; ++code) {
        SCOPED_TRACE(code);
        const auto it = expected.find(code);
        EXPECT_EQ(fingerForTarget(target(code)), it == expected.end() ? -1 : it->second);
    }
    EXPECT_EQ(fingerForTarget(target(32)), -1); // Space: the thumbs have no button
}

TEST(Fingers, EveryDrawableTargetButSpaceHasAFinger)
{
    for (TargetCode code : drawableCodes()) {
        SCOPED_TRACE(number(code));
        if (code == target(32)) {
            EXPECT_EQ(fingerForTarget(code), -1);
        } else {
            EXPECT_GE(fingerForTarget(code), 0);
            EXPECT_LT(fingerForTarget(code), kFingerCount);
        }
    }
}

TEST(Fingers, ShiftedCharactersAreCapitalsAndSymbolsWithoutAKeyOfTheirOwn)
{
    // A printable character needs Shift when it is a capital, or when it is
    // neither a small letter nor the unshifted legend of a key.
    for (int code = 0; code <= 130; ++code) {
        SCOPED_TRACE(code);
        const bool printable = code >= 33 && code <= 126;
        const bool capital = code >= 65 && code <= 90;
        const bool small = code >= 97 && code <= 122;
        // '%' (37) is printable, neither capital nor small, and has no cap of its own, so it
        // expects Shift. '/' (47) lights 191, so it does not.
        const bool expected =
            printable && (capital || (!small && keyIndexForTarget(target(code)) == kNoCap));
        EXPECT_EQ(isShiftedCharacter(target(code)), expected);
    }
    for (int code : {65, 63, 33, 126, 95, 34}) {
        EXPECT_TRUE(isShiftedCharacter(target(code))) << code;
    }
    for (int code : {47, 97, 39, 49, 32, 13, 16}) {
        EXPECT_FALSE(isShiftedCharacter(target(code))) << code;
    }
}

// The US layout is the one source of keys: every printable character has
// exactly one key and Shift state, and no two characters share both.
TEST(UsLayout, EachPrintableCharacterHasItsOwnStroke)
{
    std::map<std::pair<int, bool>, int> typedBy;
    for (int code = 33; code <= 126; ++code) {
        SCOPED_TRACE(code);
        // Each printable character from 33 to 126 must map to a nonzero key code.
        const UsStroke stroke = usStroke(code);
        ASSERT_NE(stroke.keyCode, 0);
        EXPECT_TRUE(typedBy.emplace(std::pair{stroke.keyCode, stroke.shift}, code).second)
            << "shares its stroke with " << typedBy[{stroke.keyCode, stroke.shift}];
    }
    // Control codes, space, DEL and codes out of range all give a default-constructed UsStroke.
    for (int code : {0, 8, 13, 32, 127, 200, -1}) {
        EXPECT_EQ(usStroke(code), UsStroke{}) << code;
    }
    struct Case {
        int code;
        UsStroke stroke;
    };
    const std::vector<Case> cases = {
        {'a', {65, false}},  {'Z', {90, true}},  {'5', {'5', false}}, {'%', {'5', true}},
        {'`', {192, false}}, {'~', {192, true}}, {'"', {222, true}},  {'/', {191, false}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usStroke(c.code), c.stroke) << c.code;
    }
    // usPunctuationKey returns a key only for unshifted punctuation and 0 for everything else.
    EXPECT_EQ(usPunctuationKey(';'), 186);
    EXPECT_EQ(usPunctuationKey(':'), 0) << "shifted";
    EXPECT_EQ(usPunctuationKey('1'), 0) << "a digit, not punctuation";
    EXPECT_EQ(usPunctuationKey('a'), 0) << "a letter, not punctuation";
}

TEST(BlinkPhaseRule, TwoLitTicksThenThreeLitAndTwoDark)
{
    BlinkPhase phase;
    // No run counting: held at 0 (which would read as lit, but nothing is
    // lit without a run).
    for (int i = 0; i < 3; ++i) {
        phase.advance(false);
        EXPECT_EQ(phase.value, 0);
    }
    // Traced from a fresh phase: ticks 1 and 2 (values 1, 2) are lit and values 3 and 4 are dark.
    // After that, every cycle of five is lit at 0, 1, 2 and dark at 3, 4.
    const std::vector<int> values = {1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1};
    const std::vector<bool> lit = {true, true,  false, false, true, true,
                                   true, false, false, true,  true};
    for (std::size_t i = 0; i < values.size(); ++i) {
        phase.advance(true);
        EXPECT_EQ(phase.value, values[i]) << "tick " << i + 1;
        EXPECT_EQ(phase.isLit(), lit[i]) << "tick " << i + 1;
    }
    // Stop in the middle of a lit spell: back to 0 at once.
    phase.advance(false);
    EXPECT_EQ(phase.value, 0);
}

} // namespace
} // namespace kelvane
