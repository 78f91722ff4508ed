/*
 * Holds the on-screen keyboard as constant tables built at compile time. These are each key cap,
 * lower symbol and upper symbol label with its twip position, size, font size and weight, plus the
 * segments for what labels cannot draw: the outline of the L-shaped Enter key, the minus key's two
 * strokes and the quote key's apostrophe. Static assertions cross-check the caps against the key
 * records of platform/keys.h, so a table out of step with those records fails to build. Read-only
 * spans expose the tables and a sorted list of cap indices, and keyIndexForTarget maps a practice
 * target to the cap it lights.
 */
#include "keyboard/keytable.h"

#include "engine/targets.h"
#include "platform/keys.h"

#include <algorithm>
#include <array>

namespace kelvane {
namespace {

// The panel's own font, used by labels without a font of their own.
constexpr double kPanelPoints = 10.5;

// Key rows: tops, and the size of an ordinary key.
constexpr int kRow1 = 2040;
// Rows are 480 twips apart: 2040, 2520, 3000, 3480, 3960. Many symbol labels use literal tops
// rather than these constants, so moving a row means moving them too, e.g. the row-2 bracket keys'
// lower symbols at top 2680, which is 160 below kRow2.
constexpr int kRow2 = 2520;
// Row 3 also holds the lower part of Enter: its cap starts at top 3015 and is 330 high, so it
// covers 3015..3345. That lies inside the segments drawn at y 3000 (the step) and y 3360 (the
// bottom edge), and its left, 6195, is 15 right of the lower part's left edge line at x 6180.
constexpr int kRow3 = 3000;
// Row 4 runs from the left Shift at 60 (1035 wide, ending at 1095) to the right Shift at 5940
// (1275 wide, ending at 7215). The seven letter caps start at 1140, 45 after the left Shift ends,
// and step by 480.
constexpr int kRow4 = 3480;
// Row 5 mixes widths: the cap at index 32 runs from 1980 for 3195 twips to 5175, which is 45 short
// of the right Alt at 5220, the same 45-twip gap that ordinary keys leave.
constexpr int kRow5 = 3960;
// Ordinary keys step 480 twips, so a width of 435 leaves a 45-twip gap: the digit caps start at
// 540, 1020, 1500 and so on, and 540 + 435 = 975 ends 45 before 1020.
constexpr int kKeyWidth = 435;
// With rows 480 apart, a height of 375 leaves 105 twips between rows: a row-1 cap ends at 2040 +
// 375 = 2415, and row 2 starts at 2520.
constexpr int kKeyHeight = 375;

// Caps first, then lower and upper symbols: later labels lie above earlier
// ones. A letter or digit cap shows a blank and its character, 15 pt bold; a
// blank cap's legend, if any, is drawn by other labels or lines. A digit
// key's shifted symbol sits 10 twips right of and below its cap's corner.
// clang-format off
constexpr auto kLabels = std::to_array<KeyLabel>({
    // Row 1.
    {.part = KeyPart::Cap,         .index = 192, .caption = " ",      .left = 60,        .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    {.part = KeyPart::Cap,         .index = 49,  .caption = " 1",     .left = 540,       .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 50,  .caption = " 2",     .left = 1020,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 51,  .caption = " 3",     .left = 1500,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 52,  .caption = " 4",     .left = 1980,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 53,  .caption = " 5",     .left = 2460,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 54,  .caption = " 6",     .left = 2940,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 55,  .caption = " 7",     .left = 3420,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 56,  .caption = " 8",     .left = 3900,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 57,  .caption = " 9",     .left = 4380,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 48,  .caption = " 0",     .left = 4860,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 189, .caption = "",       .left = 5340,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 187, .caption = "+",      .left = 5820,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 10.5,         .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 220, .caption = "|",      .left = 6300,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = 9,            .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 8,   .caption = " ",      .left = 6780,      .top = kRow1,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    // Row 2.
    {.part = KeyPart::Cap,         .index = 0,   .caption = "Tab",    .left = 60,        .top = kRow2,      .width = 675,       .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 81,  .caption = " Q",     .left = 780,       .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 87,  .caption = " W",     .left = 1260,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 69,  .caption = " E",     .left = 1740,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 82,  .caption = " R",     .left = 2220,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 84,  .caption = " T",     .left = 2700,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 89,  .caption = " Y",     .left = 3180,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 85,  .caption = " U",     .left = 3660,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 73,  .caption = " I",     .left = 4140,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 79,  .caption = " O",     .left = 4620,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 80,  .caption = " P",     .left = 5100,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 219, .caption = "{",      .left = 5580,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    {.part = KeyPart::Cap,         .index = 221, .caption = "}",      .left = 6060,      .top = kRow2,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    // Row 3; the lower part of Enter has no border of its own: the lines
    // draw the outline of the whole L-shaped key.
    {.part = KeyPart::Cap,         .index = 20,  .caption = "Caps",   .left = 60,        .top = kRow3,      .width = 795,       .height = kKeyHeight, .points = 14.25,        .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 65,  .caption = " A",     .left = 900,       .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 83,  .caption = " S",     .left = 1380,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 68,  .caption = " D",     .left = 1860,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 70,  .caption = " F",     .left = 2340,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 71,  .caption = " G",     .left = 2820,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 72,  .caption = " H",     .left = 3300,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 74,  .caption = " J",     .left = 3780,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 75,  .caption = " K",     .left = 4260,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 76,  .caption = " L",     .left = 4740,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 186, .caption = "",       .left = 5220,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = 12,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 222, .caption = "",       .left = 5700,      .top = kRow3,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    {.part = KeyPart::Cap,         .index = 13,  .caption = "Enter",  .left = 6195,      .top = 3015,       .width = 985,       .height = 330,        .points = 12,           .bold = true},
    // Row 4.
    {.part = KeyPart::Cap,         .index = 16,  .caption = " Shift", .left = 60,        .top = kRow4,      .width = 1035,      .height = kKeyHeight, .points = 14.25,        .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 90,  .caption = " Z",     .left = 1140,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 88,  .caption = " X",     .left = 1620,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 67,  .caption = " C",     .left = 2100,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 86,  .caption = " V",     .left = 2580,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 66,  .caption = " B",     .left = 3060,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 78,  .caption = " N",     .left = 3540,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 77,  .caption = " M",     .left = 4020,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 15,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 188, .caption = "<",      .left = 4500,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 9,            .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 190, .caption = ">",      .left = 4980,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 9,            .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 191, .caption = "?",      .left = 5460,      .top = kRow4,      .width = kKeyWidth, .height = kKeyHeight, .points = 9,            .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 26,  .caption = " Shift", .left = 5940,      .top = kRow4,      .width = 1275,      .height = kKeyHeight, .points = 14.25,        .bold = true, .border = true},
    // Row 5.
    {.part = KeyPart::Cap,         .index = 17,  .caption = "Ctrl",   .left = 60,        .top = kRow5,      .width = 675,       .height = kKeyHeight, .points = 14.25,        .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 91,  .caption = " ",      .left = 780,       .top = kRow5,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    {.part = KeyPart::Cap,         .index = 18,  .caption = "Alt",    .left = 1260,      .top = kRow5,      .width = 675,       .height = kKeyHeight, .points = 12,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 32,  .caption = " ",      .left = 1980,      .top = kRow5,      .width = 3195,      .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    {.part = KeyPart::Cap,         .index = 28,  .caption = "Alt",    .left = 5220,      .top = kRow5,      .width = kKeyWidth, .height = kKeyHeight, .points = 12,           .bold = true, .border = true},
    {.part = KeyPart::Cap,         .index = 92,  .caption = " ",      .left = 5700,      .top = kRow5,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    {.part = KeyPart::Cap,         .index = 93,  .caption = " ",      .left = 6180,      .top = kRow5,      .width = kKeyWidth, .height = kKeyHeight, .points = kPanelPoints,               .border = true},
    {.part = KeyPart::Cap,         .index = 27,  .caption = "Ctrl",   .left = 6660,      .top = kRow5,      .width = 555,       .height = kKeyHeight, .points = 10.5,         .bold = true, .border = true},

    // Lower symbols.
    {.part = KeyPart::LowerSymbol, .index = 8,   .caption = "←",      .left = 6900,      .top = 2160,       .width = 195,       .height = 135,        .points = 12},
    {.part = KeyPart::LowerSymbol, .index = 13,  .caption = "←",      .left = 6900,      .top = 3060,       .width = 195,       .height = 135,        .points = 12},
    {.part = KeyPart::LowerSymbol, .index = 186, .caption = ";",      .left = 5400,      .top = 3060,       .width = 195,       .height = 255,        .points = 12,           .bold = true},
    {.part = KeyPart::LowerSymbol, .index = 187, .caption = "=",      .left = 6000,      .top = 2160,       .width = 195,       .height = 195,        .points = 10.5,         .bold = true},
    {.part = KeyPart::LowerSymbol, .index = 188, .caption = ",",      .left = 4680,      .top = 3540,       .width = 195,       .height = 255,        .points = 10.5,         .bold = true},
    {.part = KeyPart::LowerSymbol, .index = 190, .caption = ".",      .left = 5160,      .top = 3540,       .width = 195,       .height = 195,        .points = 10.5,         .bold = true},
    {.part = KeyPart::LowerSymbol, .index = 191, .caption = "/",      .left = 5700,      .top = 3600,       .width = 135,       .height = 195,        .points = 7.5},
    {.part = KeyPart::LowerSymbol, .index = 192, .caption = "`",      .left = 120,       .top = 2280,       .width = 195,       .height = 75,         .points = 15.75,        .bold = true},
    {.part = KeyPart::LowerSymbol, .index = 219, .caption = "[",      .left = 5760,      .top = 2680,       .width = 195,       .height = 195,        .points = 9,            .bold = true},
    {.part = KeyPart::LowerSymbol, .index = 220, .caption = "\\",     .left = 6480,      .top = 2160,       .width = 195,       .height = 195,        .points = 10.5},
    {.part = KeyPart::LowerSymbol, .index = 221, .caption = "]",      .left = 6240,      .top = 2680,       .width = 195,       .height = 195,        .points = 9,            .bold = true},
    {.part = KeyPart::LowerSymbol, .index = 222, .caption = "",       .left = 5940,      .top = 3240,       .width = 75,        .height = 75,         .points = 12,           .bold = true},

    // Upper symbols; the upper part of Enter is an empty one.
    {.part = KeyPart::UpperSymbol, .index = 13,  .caption = "",       .left = 6540,      .top = 2530,       .width = 665,       .height = 495,        .points = kPanelPoints},
    {.part = KeyPart::UpperSymbol, .index = 48,  .caption = ")",      .left = 4860 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = kPanelPoints},
    {.part = KeyPart::UpperSymbol, .index = 49,  .caption = "!",      .left = 540 + 10,  .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 10.5},
    {.part = KeyPart::UpperSymbol, .index = 50,  .caption = "@",      .left = 1020 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 10.5},
    {.part = KeyPart::UpperSymbol, .index = 51,  .caption = "#",      .left = 1500 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 10.5},
    {.part = KeyPart::UpperSymbol, .index = 52,  .caption = "$",      .left = 1980 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 10.5},
    {.part = KeyPart::UpperSymbol, .index = 53,  .caption = "%",      .left = 2460 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 10.5},
    {.part = KeyPart::UpperSymbol, .index = 54,  .caption = "^",      .left = 2940 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 15.75},
    {.part = KeyPart::UpperSymbol, .index = 55,  .caption = "＆",     .left = 3420 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 7.5},
    {.part = KeyPart::UpperSymbol, .index = 56,  .caption = "*",      .left = 3900 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = 10.5},
    {.part = KeyPart::UpperSymbol, .index = 57,  .caption = "(",      .left = 4380 + 10, .top = kRow1 + 10, .width = 135,       .height = 195,        .points = kPanelPoints},
    {.part = KeyPart::UpperSymbol, .index = 186, .caption = ":",      .left = 5230,      .top = 3010,       .width = 195,       .height = 195,        .points = 10.5,         .bold = true},
    {.part = KeyPart::UpperSymbol, .index = 192, .caption = "~",      .left = 120,       .top = 2100,       .width = 255,       .height = 135,        .points = 10.5,         .bold = true},
    {.part = KeyPart::UpperSymbol, .index = 222, .caption = "\"",     .left = 5720,      .top = 3020,       .width = 195,       .height = 195,        .points = 12},
});
// clang-format on

// clang-format off
constexpr auto kLines = std::to_array<KeyLine>({
    {.index = 0, .x1 = 6540, .y1 = 2520, .x2 = 7200, .y2 = 2520, .widthPixels = 1}, // Enter: top edge
    {.index = 1, .x1 = 6180, .y1 = 3000, .x2 = 6180, .y2 = 3360, .widthPixels = 1}, // Enter: left edge of the lower part
    {.index = 2, .x1 = 6540, .y1 = 2520, .x2 = 6540, .y2 = 3000, .widthPixels = 1}, // Enter: left edge of the upper part
    {.index = 3, .x1 = 6180, .y1 = 3000, .x2 = 6540, .y2 = 3000, .widthPixels = 1}, // Enter: step between the parts
    {.index = 4, .x1 = 6180, .y1 = 3360, .x2 = 7200, .y2 = 3360, .widthPixels = 1}, // Enter: bottom edge
    {.index = 5, .x1 = 5400, .y1 = 2100, .x2 = 5580, .y2 = 2100, .widthPixels = 1}, // minus key: underscore
    {.index = 6, .x1 = 7200, .y1 = 2520, .x2 = 7200, .y2 = 3360, .widthPixels = 1}, // Enter: right edge
    {.index = 7, .x1 = 5460, .y1 = 2280, .x2 = 5580, .y2 = 2280, .widthPixels = 1}, // minus key: hyphen
    {.index = 8, .x1 = 7080, .y1 = 2700, .x2 = 7080, .y2 = 3180, .widthPixels = 1}, // Enter: stroke of the arrow
    {.index = 9, .x1 = 6000, .y1 = 3240, .x2 = 5940, .y2 = 3300, .widthPixels = 2}, // quote key: apostrophe
});
// clang-format on

constexpr int countPart(KeyPart part)
{
    // A plain loop, so the count can be evaluated at compile time for the assertion below.
    int n = 0;
    for (const KeyLabel& label : kLabels) {
        n += label.part == part ? 1 : 0;
    }
    return n;
}
// The table as written has 61 caps (15, 13, 13, 12 and 8 per row), so adding or removing a cap
// fails the build until kKeyCount changes with it.
static_assert(countPart(KeyPart::Cap) == kKeyCount);

// Collects the cap indices in table order, then sorts them ascending, so the result runs 0, 8, 13,
// 16, ... up to 222. constexpr std::sort needs C++20. A duplicated index would stay in the list
// twice, in adjacent places.
constexpr std::array<KeyCap, kKeyCount> sortedCapIndices()
{
    // Sized by kKeyCount, which the assertion above ties to the number of cap entries, so the loop
    // fills it exactly; in constant evaluation a write past the end would stop compilation.
    std::array<int, kKeyCount> indices{};
    std::size_t n = 0;
    for (const KeyLabel& label : kLabels) {
        if (label.part == KeyPart::Cap) {
            indices[n++] = label.index;
        }
    }
    std::sort(indices.begin(), indices.end());
    std::array<KeyCap, kKeyCount> caps{};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        // Each sorted index is wrapped in a KeyCap; the array order is the ascending order that
        // keyIndices() hands out.
        caps[i] = KeyCap{indices[i]};
    }
    return caps;
}

// Evaluated once at compile time; both keyIndices() and the record check below read this one
// array.
constexpr std::array kKeyIndices = sortedCapIndices();

// Every cap drawn is a key record's cap, and every record with a cap is
// drawn.
constexpr bool capsAreTheKeyRecords()
{
    // Counts the key records that carry a cap, those whose cap is not kNoCap.
    std::size_t withCap = 0;
    for (const Key& key : kKeys) {
        withCap += key.cap != kNoCap ? 1 : 0;
    }
    // A drawn cap with no record makes keyIndexOfCap answer negative, and the check fails at once.
    for (const KeyCap cap : kKeyIndices) {
        if (keyIndexOfCap(cap) < 0) {
            return false;
        }
    }
    // Requires exactly as many records with a cap as drawn caps, so an extra record carrying a cap
    // that no label draws fails the check.
    return withCap == kKeyIndices.size();
}
// Checked at compile time, so an edit to the label table or to the key records that breaks the
// match stops the build with this message.
static_assert(capsAreTheKeyRecords(), "a key cap without its key record, or a record not drawn");

} // namespace

// The spans view the static tables directly, so they stay valid for the whole program. buildKeys
// creates one label per entry in span order, which is what stacks later labels above earlier ones.
std::span<const KeyLabel> keyLabels()
{
    return kLabels;
}
// KeyLines paints these segments in this order, each with its own pen width: every segment is 1
// pixel wide except the apostrophe, which is 2.
std::span<const KeyLine> keyLines()
{
    return kLines;
}
// Ascending cap indices, 61 of them as the table stands.
std::span<const KeyCap> keyIndices()
{
    return kKeyIndices;
}

// Reads the cap a target lights from its target record. highlightTick compares the number of this
// cap with every key label's index, so only the labels of that cap (the cap and its symbols) take
// the highlight colour.
KeyCap keyIndexForTarget(TargetCode code)
{
    // A code with no target record yields kNoCap.
    const Target* target = findTarget(code);
    return target != nullptr ? target->lights : kNoCap;
}

} // namespace kelvane
