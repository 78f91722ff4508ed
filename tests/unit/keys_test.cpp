// The key records: each key once, and the three kinds of code each named and
// placed by its own rule.
#include "engine/targets.h"
#include "keyboard/keytable.h"
#include "platform/keys.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// One number, three meanings: the same number names different things as a
// target, a press and a cap (27 is the right Ctrl as a target and a cap,
// Escape as a press; 16 is either Shift as a press, the left one as a cap).
TEST(KeyNames, EachKindOfCodeIsNamedByItsOwnRule)
{
    struct Case {
        int code;
        const char* asTarget;
        const char* asKey;
        const char* asCap;
    };
    const std::vector<Case> cases = {
        {27, "右Ctrl", "Esc", "右Ctrl"},
        {17, "左Ctrl", "Ctrl", "左Ctrl"},
        {16, "左Shift", "Shift", "左Shift"},
        {26, "右Shift", "#26", "右Shift"},
        {28, "右Alt", "#28", "右Alt"},
        {8, "退格", "退格", "退格"},
        {13, "回车", "回车", "回车"},
        {32, "空格", "空格", "空格"},
        {20, "Caps Lock", "Caps Lock", "Caps Lock"},
        {9, "#9", "Tab", "#9"},
        {0, "#0", "#0", "Tab"},
        {'A', "A", "A", "A"},
        {'a', "a", "小键盘1", "#97"},
        {'7', "7", "7", "7"},
        {';', ";", "#59", "#59"},
        {186, "#186", ";", ";"},
        {222, "#222", "'", "'"},
        {91, "[", "左Win", "左Win"},
        {93, "]", "菜单", "菜单"},
        {112, "p", "F1", "#112"},
        {37, "%", "←", "#37"},
        {200, "#200", "#200", "#200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(targetName(TargetCode{c.code}), c.asTarget);
        EXPECT_EQ(keyName(KeyCode{c.code}), c.asKey);
        EXPECT_EQ(capName(KeyCap{c.code}), c.asCap);
    }
}

// Every key once: one record per cap, every cap on the on-screen keyboard,
// each character typed by one key, and a key code shared only by the two
// sides of a modifier.
TEST(KeyRecords, EachKeyHasOneRecord)
{
    std::set<int> caps;
    std::set<char> characters;
    for (const Key& key : kKeys) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_FALSE(key.name.empty());
        if (key.cap != kNoCap) {
            EXPECT_TRUE(caps.insert(number(key.cap)).second) << "cap twice";
        } else {
            EXPECT_EQ(key.finger, -1);
            EXPECT_EQ(key.plain, 0);
        }
        for (const char c : {key.plain, key.shifted}) {
            if (c != 0) {
                EXPECT_TRUE(characters.insert(c).second) << "typed by two keys: " << c;
            }
        }
        EXPECT_GE(key.finger, -1);
        EXPECT_LT(key.finger, 8);
        const auto sameCode = std::count_if(
            kKeys.begin(), kKeys.end(), [&](const Key& other) { return other.code == key.code; });
        EXPECT_EQ(sameCode, key.side == KeySide::None ? 1 : 2);
    }
    const auto drawn = keyIndices();
    std::vector<int> drawnCaps;
    for (const KeyCap cap : drawn) {
        drawnCaps.push_back(number(cap));
    }
    EXPECT_EQ(std::vector<int>(caps.begin(), caps.end()), drawnCaps);
    for (int c = 32; c <= 126; ++c) {
        EXPECT_TRUE(characters.contains(static_cast<char>(c))) << "no key types " << c;
    }
}

// The cap a target is typed on: its own for a named key and a lit
// character, its key's otherwise (the heat map and the fingers read it).
TEST(KeyRecords, TargetsLandOnTheCapOfTheirKey)
{
    const std::vector<std::pair<int, int>> cases = {
        {'a', 'A'}, {'A', 'A'}, {'z', 'Z'}, {'5', '5'}, {'%', '5'}, {';', 186},
        {':', 186}, {'"', 222}, {'?', 191}, {'~', 192}, {'[', 219}, {8, 8},
        {13, 13},   {16, 16},   {26, 26},   {27, 27},   {28, 28},   {32, 32},
        {20, 20},   {0, -1},    {9, -1},    {127, -1},
    };
    for (const auto& [target, cap] : cases) {
        SCOPED_TRACE(target);
        EXPECT_EQ(number(keyCapOfTarget(TargetCode{target})), cap);
    }
    for (const Target& row : targets()) {
        SCOPED_TRACE(number(row.code));
        const Key* key = keyOfCap(keyCapOfTarget(row.code));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->code, row.key) << "the press that hits it is its cap's key";
    }
}

} // namespace
} // namespace kelvane
