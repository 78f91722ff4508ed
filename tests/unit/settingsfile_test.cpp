/*
 * Checks encoding and decoding of the eight-line settings file and of the one-line file for later
 * choices. Four index lines (style, key sound, level, total) are written with a blank before
 * non-negative numbers. Four tick lines follow, written as -1 for on and 0 for off, and every line
 * ends in CR LF. Decoding reads each line on its own, so a damaged line falls back to its own
 * default while the other lines keep their values.
 */
#include "settings/settingsfile.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Builds the values in the file's line order, so these positional braces rely on SettingsValues
// declaring its eight fields in that same order.
SettingsValues values(int style, int keySound, int level, int total, bool fingerHints,
                      bool errorSound, bool music, bool edition86)
{
    return {style, keySound, level, total, fingerHints, errorSound, music, edition86};
}

TEST(SettingsFile, WritesEightCrLfLinesWithSignBlankAndTicks)
{
    // The defaults show the format: a blank before each index, -1 for a tick that is on and 0 for
    // one that is off.
    EXPECT_EQ(encode(SettingsValues{}), " 0\r\n 1\r\n 2\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n");
    EXPECT_EQ(encode(values(11, 8, 19, 17, false, false, true, true)),
              " 11\r\n 8\r\n 19\r\n 17\r\n0\r\n0\r\n-1\r\n-1\r\n");
    // A list without a valid tick still gives eight lines that read back.
    EXPECT_EQ(encode(values(-1, 9, 4, 18, true, true, false, false)),
              " 0\r\n 1\r\n 4\r\n 4\r\n-1\r\n-1\r\n0\r\n0\r\n");
    // Style 4 is the separator in the style list, which decode treats the same way, so encode
    // writes the default style 0 in its place; only the first line is compared here.
    EXPECT_EQ(encode(values(4, 0, 0, 0, true, true, false, false)).substr(0, 4), " 0\r\n");
}

TEST(SettingsFile, RoundTrip)
{
    // Styles 13 and 14 come after the separator at 12, so their round trips show the drills are
    // real items and are not replaced by the default.
    const std::vector<SettingsValues> cases = {
        SettingsValues{},
        values(0, 0, 0, 0, false, false, false, false),
        values(11, 8, 19, 17, true, true, true, true),
        values(3, 4, 6, 10, false, true, false, true),
        values(5, 2, 12, 16, true, false, true, false),
        values(13, 1, 2, 4, true, true, false, false), // the radical drill
        values(14, 1, 2, 4, true, true, false, false), // the character drill
    };
    for (const SettingsValues& v : cases) {
        const std::string text = encode(v);
        SCOPED_TRACE(text);
        EXPECT_EQ(decode(text), v);
    }
}

struct DamagedCase {
    const char* what;
    std::string bytes;
    SettingsValues expected;
};

TEST(SettingsFile, DamagedLinesTakeTheirDefaults)
{
    const SettingsValues d; // defaults: 0, 1, 2, 4, on, on, off, 98
    using namespace std::string_literals;
    // Each line is parsed alone. In the huge-numbers case, the four overflowing indices and the
    // unparseable fifth and sixth lines take their defaults (0, 1, 2, 4, on, on), while the valid
    // -1 and 0 on lines seven and eight still give music on and edition86 false.
    const std::vector<DamagedCase> cases = {
        {"empty file", "", d},
        {"only a line end", "\r\n", d},
        {"first three lines", " 6\r\n 4\r\n 6\r\n", values(6, 4, 6, 4, true, true, false, false)},
        {"last line without CR LF", " 6\r\n 4\r\n 6\r\n 10\r\n0\r\n0\r\n-1\r\n-1",
         values(6, 4, 6, 10, false, false, true, true)},
        {"LF only, blanks and tabs around", "6\n\t4 \n  6\n 10\n 0 \n0\n-1\n-1\n",
         values(6, 4, 6, 10, false, false, true, true)},
        {"plus sign and leading zeros", "+6\r\n004\r\n 6\r\n 10\r\n-01\r\n0\r\n-1\r\n-1\r\n",
         values(6, 4, 6, 10, true, false, true, true)},
        {"garbage lines", "abc\r\n 4x\r\n1.5\r\n\r\nyes\r\nTrue\r\n-\r\n -1 -1\r\n", d},
        {"huge numbers",
         " 99999999999999999999\r\n 65537\r\n-2147483649\r\n 4294967300\r\n"
         "-99999999999\r\n 1e3\r\n-1\r\n 0\r\n",
         values(0, 1, 2, 4, true, true, true, false)},
        {"indices outside their lists", " 12\r\n 9\r\n 20\r\n 18\r\n-1\r\n-1\r\n0\r\n0\r\n", d},
        {"negative indices", "-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n-1\r\n0\r\n0\r\n", d},
        {"the separator as style", " 4\r\n 3\r\n 7\r\n 11\r\n-1\r\n-1\r\n0\r\n0\r\n",
         values(0, 3, 7, 11, true, true, false, false)},
        {"the separator before the drills as style",
         " 12\r\n 3\r\n 7\r\n 11\r\n-1\r\n-1\r\n0\r\n0\r\n",
         values(0, 3, 7, 11, true, true, false, false)},
        {"a style past the last drill",
         " " + std::to_string(kStyleItems) + "\r\n 3\r\n 7\r\n 11\r\n-1\r\n-1\r\n0\r\n0\r\n",
         values(0, 3, 7, 11, true, true, false, false)},
        {"ticks other than -1 and 0", " 1\r\n 2\r\n 3\r\n 5\r\n 1\r\n-2\r\n 5\r\nTrue\r\n",
         values(1, 2, 3, 5, true, true, false, false)},
        {"non-text bytes",
         "\x00\x01\r\n\xff\xfe 3\r\n 3\x00\r\n 5\r\n\x80\r\n-1\r\n-1\r\n\x1b[0\r\n"s,
         values(0, 1, 2, 5, true, true, true, false)},
        {"a byte-order mark", "\xef\xbb\xbf 6\r\n 2\r\n 3\r\n 5\r\n0\r\n0\r\n0\r\n-1\r\n",
         values(0, 2, 3, 5, false, false, false, true)},
        {"more than eight lines", " 6\r\n 2\r\n 3\r\n 5\r\n0\r\n0\r\n0\r\n-1\r\n 9\r\nmore\r\n",
         values(6, 2, 3, 5, false, false, false, true)},
        // CR, LF and CR LF each end a line, mixed in one file too; a CR
        // right before an LF is one line end with it, not an empty line.
        {"CR line ends", " 6\r 2\r 3\r 5\r0\r0\r0\r-1\r",
         values(6, 2, 3, 5, false, false, false, true)},
        {"CR line ends, the last line without one", " 6\r 2\r 3\r 5\r0\r0\r0\r-1",
         values(6, 2, 3, 5, false, false, false, true)},
        {"CR, LF and CR LF mixed", " 6\r 2\n 3\r\n 5\r0\n0\r\n0\r-1\n",
         values(6, 2, 3, 5, false, false, false, true)},
        {"an empty line between CRs", " 6\r\r 3\r 5\r0\r0\r0\r-1\r",
         values(6, 1, 3, 5, false, false, false, true)},
        {"an empty line between CR LF and CR", " 6\r\n\r 3\r 5\r0\r0\r0\r-1\r",
         values(6, 1, 3, 5, false, false, false, true)},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.bytes), c.expected);
    }
}

// Whatever was read, the next save writes all eight valid lines again.
TEST(SettingsFile, ADamagedFileIsWrittenWholeAgain)
{
    // Traced: style 4 is the separator and reads 0, x is no number and reads 1, 25 is past the
    // level list and reads 2, and the missing lines take their defaults, so the result is exactly
    // the defaults and encodes the same way.
    const std::string damaged = " 4\r\nx\r\n 25\r\n";
    EXPECT_EQ(encode(decode(damaged)), encode(SettingsValues{}));
}

} // namespace
} // namespace kelvane

namespace kelvane {
namespace {

// The later choices' file: tick lines as the eight's; anything else, and a
// line not there, reads the default.
TEST(MoreSettingsFile, TickLinesEachDamagedOneItsDefault)
{
    EXPECT_EQ(encodeMore(MoreSettingsValues{}), "0\r\n");
    EXPECT_EQ(encodeMore(MoreSettingsValues{.codeHints = true}), "-1\r\n");
    const struct {
        std::string_view bytes;
        bool codeHints;
    } cases[] = {
        {"-1\r\n", true}, {"0\r\n", false}, {" -1 \n", true},   {"-1", true},
        {"", false},      {"1\r\n", false}, {"yes\r\n", false}, {"\r\n-1\r\n", false},
    };
    // Only the first line is read, and only -1 counts as on: an empty first line before -1 gives
    // false, and 1 or yes fall back to the default, off.
    for (const auto& c : cases) {
        EXPECT_EQ(decodeMore(c.bytes).codeHints, c.codeHints) << c.bytes;
    }
    EXPECT_EQ(decodeMore(encodeMore(MoreSettingsValues{.codeHints = true})),
              MoreSettingsValues{.codeHints = true});
}

} // namespace
} // namespace kelvane
