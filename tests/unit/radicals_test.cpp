// The radical tables against the rhymes, the installed 86 code table and the
// level rule; and the draw that brings a missed radical back.
#include "chinese/editions.h"
#include "chinese/mnemonics.h"
#include "chinese/radicals.h"
#include "engine/radicaldraw.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

const Edition kEditions[] = {Edition::E86, Edition::E98};

const char* name(Edition edition)
{
    return edition == Edition::E86 ? "86" : "98";
}

// Number of code points in UTF-8 text.
int codePoints(std::string_view text)
{
    int count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The clauses of a mnemonic entry: the text after "11G " split at the
// full-width commas.
std::set<std::string> clauses(std::string_view entry)
{
    std::set<std::string> result;
    std::string_view rest = entry.substr(4);
    const std::string_view comma = "，";
    for (;;) {
        const std::size_t at = rest.find(comma);
        result.insert(std::string(rest.substr(0, at)));
        if (at == std::string_view::npos) {
            return result;
        }
        rest = rest.substr(at + comma.size());
    }
}

TEST(RadicalTable, EveryRadicalIsOneCharacterOnItsKeyWithinItsRhyme)
{
    for (Edition edition : kEditions) {
        SCOPED_TRACE(name(edition));
        const auto table = radicals(edition);
        std::set<std::string_view> seen;
        std::string keysInOrder;
        for (const Radical& radical : table) {
            SCOPED_TRACE(std::string(radical.glyph));
            EXPECT_EQ(codePoints(radical.glyph), 1);
            EXPECT_TRUE(seen.insert(radical.glyph).second) << "listed twice";
            ASSERT_NE(kZoneKeys.find(radical.key), std::string_view::npos);
            EXPECT_TRUE(
                clauses(mnemonicEntry(edition, radical.key)).contains(std::string(radical.rhyme)))
                << "not a clause of " << mnemonicEntry(edition, radical.key);
            if (keysInOrder.empty() || keysInOrder.back() != radical.key) {
                keysInOrder += radical.key;
            }
        }
        // Each key's radicals lie together, the keys in zone order, all 25.
        EXPECT_EQ(keysInOrder, kZoneKeys);
    }
}

// The zone order of the drill is the order of the rhymes.
TEST(RadicalTable, ZoneKeysFollowTheRhymes)
{
    ASSERT_EQ(kZoneKeys.size(), kMnemonicRows.size());
    for (std::size_t i = 0; i < kMnemonicRows.size(); ++i) {
        EXPECT_EQ(kZoneKeys[i], kMnemonicRows[i].key);
        // The entry's zone digit and the zone the drill teaches agree.
        EXPECT_EQ(kMnemonicRows[i].edition86[0], static_cast<char>('1' + i / kKeysPerZone));
    }
}

// A key's first radical, the one level 1 drills, is named by the key's
// rhyme in so many characters.
TEST(RadicalTable, EachKeyStartsWithARadicalItsRhymeNames)
{
    for (Edition edition : kEditions) {
        SCOPED_TRACE(name(edition));
        char previous = 0;
        for (const Radical& radical : radicals(edition)) {
            if (radical.key == previous) {
                continue;
            }
            previous = radical.key;
            const std::string_view entry = mnemonicEntry(edition, radical.key);
            EXPECT_NE(entry.substr(4).find(radical.glyph), std::string_view::npos)
                << radical.key << ": " << radical.glyph << " first, rhyme " << entry;
        }
    }
}

// The distribution's 86 table: "字<TAB>code<TAB>weight" after the "..." line.
// Codes beginning with z are its look-up entries (z is the wildcard key),
// never a character's code.
std::map<std::string, std::vector<std::string>> installed86Codes()
{
    std::map<std::string, std::vector<std::string>> codes;
    std::ifstream file("/usr/share/rime-data/wubi86.dict.yaml");
    std::string line;
    bool body = false;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!body) {
            body = line == "...";
            continue;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos || line.starts_with('#')) {
            continue;
        }
        const std::size_t tab2 = line.find('\t', tab + 1);
        const std::string text = line.substr(0, tab);
        const std::string code =
            line.substr(tab + 1, tab2 == std::string::npos ? std::string::npos : tab2 - tab - 1);
        if (!code.empty() && code[0] != 'z') {
            codes[text].push_back(code);
        }
    }
    return codes;
}

TEST(RadicalTable, Installed86CodesBeginWithTheRadicalsKey)
{
    if (!std::ifstream("/usr/share/rime-data/wubi86.dict.yaml")) {
        GTEST_SKIP() << "no /usr/share/rime-data/wubi86.dict.yaml (package rime-data-wubi)";
    }
    const auto codes = installed86Codes();
    ASSERT_GT(codes.size(), 5000u) << "the table was not read";
    int checked = 0;
    for (const Radical& radical : radicals(Edition::E86)) {
        const auto found = codes.find(std::string(radical.glyph));
        if (found == codes.end()) {
            continue; // not a character of the table
        }
        ++checked;
        const char key = static_cast<char>(radical.key - 'A' + 'a');
        for (const std::string& code : found->second) {
            EXPECT_EQ(code[0], key)
                << radical.glyph << " is " << code << ", listed on " << radical.key;
        }
    }
    EXPECT_GT(checked, 100);
}

TEST(RadicalLevels, GrowZoneByZoneFromTheKeyRadicalsToEveryRadical)
{
    for (Edition edition : kEditions) {
        SCOPED_TRACE(name(edition));
        const auto table = radicals(edition);
        auto keysOf = [&](const std::vector<int>& drilled) {
            std::string keys;
            for (int i : drilled) {
                if (keys.find(table[static_cast<std::size_t>(i)].key) == std::string::npos) {
                    keys += table[static_cast<std::size_t>(i)].key;
                }
            }
            return keys;
        };
        // Level 1: the five key radicals of zone 1, one a key.
        const std::vector<int> first = drilledRadicals(edition, 1);
        ASSERT_EQ(first.size(), 5u);
        EXPECT_EQ(keysOf(first), "GFDSA");
        for (int i : first) {
            const Radical& radical = table[static_cast<std::size_t>(i)];
            EXPECT_NE(mnemonicEntry(edition, radical.key).find(radical.glyph),
                      std::string_view::npos);
        }
        // Level 4 finishes zone 1, level 5 adds zone 2's key radicals.
        const std::vector<int> fourth = drilledRadicals(edition, 4);
        EXPECT_EQ(keysOf(fourth), "GFDSA");
        EXPECT_EQ(drilledRadicals(edition, 5).size(), fourth.size() + 5);
        EXPECT_EQ(keysOf(drilledRadicals(edition, 5)), "GFDSAHJKLM");
        // The top level drills every radical; beyond it, and below 1, clamp.
        EXPECT_EQ(drilledRadicals(edition, 20).size(), table.size());
        EXPECT_EQ(drilledRadicals(edition, 99), drilledRadicals(edition, 20));
        EXPECT_EQ(drilledRadicals(edition, 0), first);
        // Each level drills all the one before it did, and more.
        for (int level = 2; level <= 20; ++level) {
            const std::vector<int> before = drilledRadicals(edition, level - 1);
            const std::vector<int> now = drilledRadicals(edition, level);
            SCOPED_TRACE(level);
            EXPECT_GT(now.size(), before.size());
            EXPECT_TRUE(std::includes(now.begin(), now.end(), before.begin(), before.end()));
        }
    }
}

TEST(RadicalDraw, AMissedRadicalComesBackAsTheThirdDrawnAfterIt)
{
    RadicalDraw draw;
    const auto drilled = drilledRadicals(Edition::E86, 20);
    const int missed = draw.next(Edition::E86, 20, 0.5);
    draw.missed(Edition::E86, missed);
    draw.missed(Edition::E86, missed); // a second miss of it changes nothing
    const int other = draw.next(Edition::E86, 20, 0.0);
    EXPECT_EQ(other, drilled.front());
    EXPECT_EQ(draw.next(Edition::E86, 20, 0.999), drilled.back());
    EXPECT_EQ(draw.next(Edition::E86, 20, 0.0), missed);
    EXPECT_EQ(draw.next(Edition::E86, 20, 0.0), drilled.front()) << "it comes back once";

    // Missing every radical, the learner still meets new ones (a third of
    // the draws at least): those coming back wait for two new radicals each.
    draw.reset();
    std::vector<int> shown;
    for (int i = 0; i < 30; ++i) {
        const int index = draw.next(Edition::E86, 20, (i + 0.5) / 30);
        shown.push_back(index);
        draw.missed(Edition::E86, index);
    }
    const std::set<int> distinct(shown.begin(), shown.end());
    EXPECT_GE(distinct.size(), 10u) << "the missed radicals crowd out the new ones";

    // A new run, or another edition, forgets it.
    draw.missed(Edition::E86, missed);
    draw.reset();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draw.next(Edition::E86, 20, 0.0), drilled.front());
    }
    draw.missed(Edition::E86, missed);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draw.next(Edition::E98, 20, 0.0), drilledRadicals(Edition::E98, 20).front());
    }
}

} // namespace
} // namespace kelvane
