/*
 * Checks the text layer the drills read and show: a strict UTF-8 decoder that refuses malformed
 * bytes and round-trips whatever it accepts, a prefix cutter that stops before a split character,
 * and the Chinese messages. Each message must hold the thing the user has to act on, such as a
 * package name, a path or a menu route, and must stay on one line.
 */
#include "chinese/messages.h"
#include "chinese/utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(StrictUtf8, RefusesWhatIsNotWellFormed)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"ASCII", "abc", true},
        {"Chinese", "中文", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"a lone continuation byte", "\x80", false},
        {"cut after the lead byte", "\xE4\xB8", false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"GB18030 for 中文", "\xD6\xD0\xCE\xC4", false},
    };
    // Each case is judged on its own, and its name shows in the failure through the trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto decoded = decodeUtf8(c.bytes);
        EXPECT_EQ(decoded.has_value(), c.valid);
        // An accepted string must encode back to the very same bytes, so decoding neither drops
        // nor rewrites anything; refused cases never reach encodeUtf8.
        if (decoded) {
            EXPECT_EQ(encodeUtf8(*decoded), c.bytes);
        }
    }
}

TEST(StrictUtf8, APrefixEndsOnACharacterBoundary)
{
    // One ASCII byte, then a three-byte character at bytes 1 to 3, then a four-byte one at bytes 4
    // to 7, eight bytes in all.
    const std::string text = "a中\xF0\x9F\x98\x80";
    struct Case {
        std::size_t cutAt;
        std::size_t kept;
    };
    // A cut inside a character drops its started bytes: cutting at 2 or 3 keeps only 1, cutting at
    // 5 or 7 keeps 4, and only the full 8 keeps the last character.
    for (const Case c : std::vector<Case>{{1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {7, 4}, {8, 8}}) {
        SCOPED_TRACE(c.cutAt);
        EXPECT_EQ(completeUtf8Prefix(std::string_view(text).substr(0, c.cutAt)), c.kept);
    }
}

TEST(ChineseMessages, AreOneLineAndNameWhatToDo)
{
    const std::vector<std::pair<std::string, std::string>> messages = {
        {packageMissingMessage(kCharacterDrill, kWubiPackage), "rime-data-wubi"},
        {packageMissingMessage(kTextDrill, kPoemPackage), "fortunes-zh"},
        {noCodeTableMessage(kCharacterDrill, wubiEdition(Edition::E98)),
         "选项 → 选择口诀版次 → 86版"},
        {tableUnreadableMessage("/x/wubi86.dict.yaml"), "/x/wubi86.dict.yaml"},
        {tableFaultMessage(TableFault::NoHeaderEnd, "/t"), "rime-data-wubi"},
        {tableFaultMessage(TableFault::UnknownColumns, "/t"), "rime-data-wubi"},
        {tableFaultMessage(TableFault::NoCharacters, "/t"), "rime-data-wubi"},
        {tableFaultMessage(TableFault::MostLinesDamaged, "/t"), "rime-data-wubi"},
        {tableFaultMessage(TableFault::MissingKeys, "/t"), "截断"},
        {poemsUnreadableMessage("/p/tang300"), "/p/tang300"},
        {poemFaultMessage(PoemFault::NoPoems, "/p"), "fortunes-zh"},
        {poemFaultMessage(PoemFault::MostEntriesDamaged, "/p"), "fortunes-zh"},
        {importMessage(ImportProblem::Unreadable, "a.txt"), "a.txt"},
        {importMessage(ImportProblem::Empty, "a.txt"), "空"},
        {importMessage(ImportProblem::Binary, "a.txt"), "不是文本"},
        {importMessage(ImportProblem::Encoding, "a.txt"), "GB18030"},
        {importCutMessage(1024 * 1024), "1 MB"},
    };
    // Each message must contain its expected fragment and no newline, whatever the problem or path
    // given.
    for (const auto& [message, names] : messages) {
        SCOPED_TRACE(message);
        EXPECT_NE(message.find(names), std::string::npos);
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

} // namespace
} // namespace kelvane
