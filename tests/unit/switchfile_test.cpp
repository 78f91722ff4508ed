/*
 * Checks readNewsSwitch, which pulls bytes through a reader callable taking (buffer, capacity) and
 * returning a count, and decides a true/false switch from the file's first non-blank line.
 * StringReader and Generator stand in for the file. They serve bytes in fixed pieces or as a huge
 * stream, and both total the capacity asked of them, so a test can bound how far the reader went.
 * Each text is read whole, one byte at a time and three bytes at a time, so a line split across
 * calls must decide the same way. newsSwitchText writes the two forms, and the tests read them
 * back.
 */
#include "news/switchfile.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Serves `text` at most `piece` bytes per call and counts what was asked for.
struct StringReader {
    std::string text;
    std::size_t piece = std::string::npos;
    std::size_t offset = 0;
    std::size_t requested = 0;

    std::size_t operator()(char* buffer, std::size_t capacity)
    {
        // The full capacity is added even when fewer bytes remain, so requested measures what the
        // reader asked for, not what it got.
        requested += capacity;
        // Once offset reaches the end of text, n is 0, which is how the end of the file is
        // reported. For "True\r\n" with piece 3, the calls return "Tru", then "e\r\n", then 0.
        const std::size_t n = std::min({capacity, piece, text.size() - offset});
        std::memcpy(buffer, text.data() + offset, n);
        offset += n;
        return n;
    }
};

bool readText(const std::string& text, std::size_t piece)
{
    StringReader reader{text, piece};
    // std::ref hands over the reader itself, so offset and requested advance in this object and
    // not in a copy.
    return readNewsSwitch(std::ref(reader));
}

struct SwitchCase {
    const char* name;
    std::string text;
    bool checked;
};

TEST(NewsSwitch, FirstNonBlankLineDecides)
{
    // Blanks are spaces, CR and LF, but not tabs. The first other line switches on when it is
    // exactly "True" or begins with a number equal to 1, with blanks allowed around it, as in
    // "1abc", "1.0" and "  1  ". "10", "true" and " True" fail. The strings given an explicit
    // length keep their NUL bytes.
    const std::vector<SwitchCase> cases = {
        {"True", "True", true},
        {"True with CR LF", "True\r\n", true},
        {"True with LF", "True\n", true},
        {"one", "1\r\n", true},
        {"one point zero", "1.0\r\n", true},
        {"one with blanks around", "  1  \r\n", true},
        {"one and text", "1abc\r\n", true},
        {"lower case true", "true\r\n", false},
        {"True with a trailing blank", "True \r\n", false},
        {"True with a leading blank", " True\r\n", false},
        {"False", "False\r\n", false},
        {"zero", "0\r\n", false},
        {"ten", "10\r\n", false},
        {"blank lines first", "\r\n   \r\n\n  \nTrue\r\n", true},
        {"blank lines then one", "\n \r\n1", true},
        {"True on a later line", "False\r\nTrue\r\n", false},
        {"one on a later line", "x\n1\n", false},
        {"empty file", "", false},
        {"only blank lines", "  \r\n\r\n \n", false},
        {"a tab is not blank", "\t\nTrue\n", false},
        {"binary garbage", std::string("\x00\xff\xfeTrue\x01\n1\n", 11), false},
        {"NUL after True", std::string("True\x00\n", 6), false},
        {"long number line", std::string(1000, '1') + "\n", false},
        {"long line starting with one", "1." + std::string(5000, '0') + "\n", true},
        {"long blank run then True", std::string(3000, ' ') + "\nTrue\n", true},
    };
    for (const SwitchCase& c : cases) {
        // npos serves each request whole, while pieces of 1 and 3 split "True" and its CR LF
        // across calls.
        for (const std::size_t piece : {std::string::npos, std::size_t{1}, std::size_t{3}}) {
            SCOPED_TRACE(std::string(c.name) + ", piece " + std::to_string(piece));
            EXPECT_EQ(readText(c.text, piece), c.checked);
        }
    }
}

TEST(NewsSwitch, WrittenTextReadsBack)
{
    EXPECT_EQ(newsSwitchText(true), "True\r\n");
    EXPECT_EQ(newsSwitchText(false), "False\r\n");
    for (const bool checked : {true, false}) {
        EXPECT_EQ(readText(newsSwitchText(checked), std::string::npos), checked);
    }
}

// A huge file costs no more than its first line or the read limit.
TEST(NewsSwitch, StopsReadingEarly)
{
    // 100 MiB, that is 104857600 bytes, far beyond any bound checked below, so passing shows the
    // read stopped early.
    constexpr std::size_t kHuge = 100u * 1024 * 1024;
    struct Generator {
        std::string head;
        char fill;
        std::size_t served = 0;
        std::size_t requested = 0;
        std::size_t operator()(char* buffer, std::size_t capacity)
        {
            requested += capacity;
            // Serves head first and fill after it, until kHuge bytes have gone out; every call
            // after that returns 0.
            const std::size_t n = std::min(capacity, kHuge - served);
            for (std::size_t i = 0; i < n; ++i) {
                const std::size_t at = served + i;
                buffer[i] = at < head.size() ? head[at] : fill;
            }
            served += n;
            return n;
        }
    };
    struct HugeCase {
        const char* name;
        std::string head;
        char fill;
        bool checked;
        std::size_t maxRequested;
    };
    // maxRequested bounds the total capacity asked for. A decided or overlong first line must stop
    // within 1024, while a stream of blanks may go on to kSwitchReadLimit before giving false.
    const std::vector<HugeCase> cases = {
        {"True, then junk", "True\r\n", 'x', true, 1024},
        {"one line without end", "", '1', false, 1024},
        {"blank lines only", "", '\n', false, kSwitchReadLimit},
        {"blanks only", "", ' ', false, kSwitchReadLimit},
    };
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Generator generator{c.head, c.fill};
        EXPECT_EQ(readNewsSwitch(std::ref(generator)), c.checked);
        EXPECT_LE(generator.requested, c.maxRequested);
    }
}

TEST(NewsSwitch, ReaderThatFailsOrOverreportsIsSafe)
{
    EXPECT_FALSE(readNewsSwitch(ReadSome{}));
    // A reader claiming more than it was asked for is held to the buffer.
    std::size_t calls = 0;
    const bool checked = readNewsSwitch([&calls](char* buffer, std::size_t capacity) {
        std::memset(buffer, '1', capacity);
        // The first two calls report four times the capacity, and the third reports 0, which ends
        // the input.
        return ++calls < 3 ? capacity * 4 : std::size_t{0};
    });
    EXPECT_FALSE(checked); // a run of ones is far from 1
}

} // namespace
} // namespace kelvane
