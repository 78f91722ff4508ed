/*
 * Checks the Wubi key mnemonic table of both editions. mnemonicEntry must give exactly 25 entries,
 * one for each letter A..Y. Each entry starts with a zone digit, a position digit, the letter and
 * a blank, and any other code gets an empty entry. mnemonicSoundName is expected to return that
 * three-character prefix.
 */
#include "chinese/editions.h"
#include "chinese/mnemonics.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

const Edition kEditions[] = {Edition::E86, Edition::E98};

// Every letter A..Y has one entry per edition whose first three characters
// are zone, position and the letter itself, then a blank; the 1..5 zone and
// position pairs are all used once.
TEST(Mnemonics, TwentyFiveEntriesNamedByZonePositionAndLetter)
{
    for (Edition edition : kEditions) {
        SCOPED_TRACE(edition == Edition::E86 ? "86" : "98");
        std::set<std::string> names;
        int filled = 0;
        // An ASSERT returns from the whole test, so one entry outside A..Y, or one of five bytes
        // or fewer, ends it.
        for (int code = 0; code < 256; ++code) {
            const std::string_view entry = mnemonicEntry(edition, code);
            if (entry.empty()) {
                continue;
            }
            ++filled;
            SCOPED_TRACE(code);
            ASSERT_GE(code, 'A');
            ASSERT_LE(code, 'Y');
            // A size above 4 makes indexes 0..3 safe to read and leaves text after the blank.
            ASSERT_GT(entry.size(), 4u);
            EXPECT_GE(entry[0], '1');
            EXPECT_LE(entry[0], '5');
            EXPECT_GE(entry[1], '1');
            EXPECT_LE(entry[1], '5');
            EXPECT_EQ(entry[2], static_cast<char>(code));
            EXPECT_EQ(entry[3], ' ');
            EXPECT_EQ(entry.find(','), std::string_view::npos) << "commas are full-width";
            names.insert(std::string(mnemonicSoundName(entry)));
        }
        EXPECT_EQ(filled, 25);
        // 25 distinct prefixes from 25 entries means every zone-position pair from 11 to 55 is
        // used exactly once.
        EXPECT_EQ(names.size(), 25u);
        EXPECT_EQ(mnemonicEntry(edition, 'Z'), "");
        EXPECT_EQ(mnemonicEntry(edition, 'g'), "");
        EXPECT_EQ(mnemonicEntry(edition, '1'), "");
        EXPECT_EQ(mnemonicEntry(edition, -1), "");
        EXPECT_EQ(mnemonicEntry(edition, 256), "");
        EXPECT_EQ(mnemonicEntry(edition, 0x738B), ""); // a character beyond the table
    }
}

struct EntryCase {
    char key;
    std::string_view edition86;
    std::string_view edition98;
};

TEST(Mnemonics, EntriesOfBothEditions)
{
    const EntryCase cases[] = {
        {'G', "11G 王旁青头兼五一", "11G 王旁青头五夫一"},
        {'S', "14S 木丁西", "14S 木丁西甫一四里"},
        {'A', "15A 工戈草头右筐七", "15A 工戈草头右筐七"},
        {'J', "22J 日早两竖与虫依", "22J 日早两竖与虫依"},
        {'Q', "35Q 金勺缺点无尾鱼，犬旁留义儿一点夕，氏无七", "35Q 金夕鸟儿反犬边鱼"},
        {'X', "55X 慈母无心弓和匕，幼无力", "55X 幺母贯头弓和匕"},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(mnemonicEntry(Edition::E86, c.key), c.edition86);
        EXPECT_EQ(mnemonicEntry(Edition::E98, c.key), c.edition98);
    }
    // Only A and J read the same in both editions.
    for (const MnemonicRow& row : kMnemonicRows) {
        const bool same = row.edition86 == row.edition98;
        EXPECT_EQ(same, row.key == 'A' || row.key == 'J') << row.key;
    }
    EXPECT_EQ(mnemonicSoundName("11G 王旁青头兼五一"), "11G");
}

} // namespace
} // namespace kelvane
