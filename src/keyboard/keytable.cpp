#include "keyboard/keytable.h"

#include "engine/targets.h"

#include <algorithm>
#include <array>

namespace kelvane {
namespace {

// The panel's own font, used by labels without a font of their own.
constexpr double kPanelPoints = 10.5;

// Key rows: tops, and the size of an ordinary key.
constexpr int kRow1 = 2040;
constexpr int kRow2 = 2520;
constexpr int kRow3 = 3000;
constexpr int kRow4 = 3480;
constexpr int kRow5 = 3960;
constexpr int kKeyWidth = 435;
constexpr int kKeyHeight = 375;

constexpr KeyLabel cap(int index, const char* caption, int left, int top, int width, double points,
                       bool bold)
{
    return {KeyPart::Cap, index, caption, left, top, width, kKeyHeight, points, bold, true};
}

// A letter or digit key: a blank and the character, 15 pt bold.
constexpr KeyLabel charKey(int index, const char* caption, int left, int top)
{
    return cap(index, caption, left, top, kKeyWidth, 15, true);
}

// A blank key whose legend, if any, is drawn by other labels or lines.
constexpr KeyLabel plainKey(int index, int left, int top, int width = kKeyWidth)
{
    return cap(index, " ", left, top, width, kPanelPoints, false);
}

constexpr KeyLabel lower(int index, const char* caption, int left, int top, int width, int height,
                         double points, bool bold)
{
    return {KeyPart::LowerSymbol, index, caption, left, top, width, height, points, bold, false};
}

constexpr KeyLabel upper(int index, const char* caption, int left, int top, int width, int height,
                         double points, bool bold)
{
    return {KeyPart::UpperSymbol, index, caption, left, top, width, height, points, bold, false};
}

// Shifted symbol of a digit key: 10 twips right of and below the cap's
// top-left corner.
constexpr KeyLabel digitSymbol(int index, const char* caption, int capLeft, double points)
{
    return upper(index, caption, capLeft + 10, kRow1 + 10, 135, 195, points, false);
}

constexpr std::array kLabels{
    // Row 1.
    plainKey(192, 60, kRow1),
    charKey(49, " 1", 540, kRow1),
    charKey(50, " 2", 1020, kRow1),
    charKey(51, " 3", 1500, kRow1),
    charKey(52, " 4", 1980, kRow1),
    charKey(53, " 5", 2460, kRow1),
    charKey(54, " 6", 2940, kRow1),
    charKey(55, " 7", 3420, kRow1),
    charKey(56, " 8", 3900, kRow1),
    charKey(57, " 9", 4380, kRow1),
    charKey(48, " 0", 4860, kRow1),
    cap(189, "", 5340, kRow1, kKeyWidth, 15, true),
    cap(187, "+", 5820, kRow1, kKeyWidth, 10.5, true),
    cap(220, "|", 6300, kRow1, kKeyWidth, 9, true),
    plainKey(8, 6780, kRow1),
    // Row 2.
    cap(0, "Tab", 60, kRow2, 675, 15, true),
    charKey(81, " Q", 780, kRow2),
    charKey(87, " W", 1260, kRow2),
    charKey(69, " E", 1740, kRow2),
    charKey(82, " R", 2220, kRow2),
    charKey(84, " T", 2700, kRow2),
    charKey(89, " Y", 3180, kRow2),
    charKey(85, " U", 3660, kRow2),
    charKey(73, " I", 4140, kRow2),
    charKey(79, " O", 4620, kRow2),
    charKey(80, " P", 5100, kRow2),
    cap(219, "{", 5580, kRow2, kKeyWidth, kPanelPoints, false),
    cap(221, "}", 6060, kRow2, kKeyWidth, kPanelPoints, false),
    // Row 3; the lower part of Enter has no border of its own: the lines
    // draw the outline of the whole L-shaped key.
    cap(20, "Caps", 60, kRow3, 795, 14.25, true),
    charKey(65, " A", 900, kRow3),
    charKey(83, " S", 1380, kRow3),
    charKey(68, " D", 1860, kRow3),
    charKey(70, " F", 2340, kRow3),
    charKey(71, " G", 2820, kRow3),
    charKey(72, " H", 3300, kRow3),
    charKey(74, " J", 3780, kRow3),
    charKey(75, " K", 4260, kRow3),
    charKey(76, " L", 4740, kRow3),
    cap(186, "", 5220, kRow3, kKeyWidth, 12, true),
    cap(222, "", 5700, kRow3, kKeyWidth, kPanelPoints, false),
    KeyLabel{KeyPart::Cap, 13, "Enter", 6195, 3015, 985, 330, 12, true, false},
    // Row 4.
    cap(16, " Shift", 60, kRow4, 1035, 14.25, true),
    charKey(90, " Z", 1140, kRow4),
    charKey(88, " X", 1620, kRow4),
    charKey(67, " C", 2100, kRow4),
    charKey(86, " V", 2580, kRow4),
    charKey(66, " B", 3060, kRow4),
    charKey(78, " N", 3540, kRow4),
    charKey(77, " M", 4020, kRow4),
    cap(188, "<", 4500, kRow4, kKeyWidth, 9, true),
    cap(190, ">", 4980, kRow4, kKeyWidth, 9, true),
    cap(191, "?", 5460, kRow4, kKeyWidth, 9, true),
    cap(26, " Shift", 5940, kRow4, 1275, 14.25, true),
    // Row 5.
    cap(17, "Ctrl", 60, kRow5, 675, 14.25, true),
    plainKey(91, 780, kRow5),
    cap(18, "Alt", 1260, kRow5, 675, 12, true),
    plainKey(32, 1980, kRow5, 3195),
    cap(28, "Alt", 5220, kRow5, kKeyWidth, 12, true),
    plainKey(92, 5700, kRow5),
    plainKey(93, 6180, kRow5),
    cap(27, "Ctrl", 6660, kRow5, 555, 10.5, true),

    // Lower symbols.
    lower(8, "←", 6900, 2160, 195, 135, 12, false),
    lower(13, "←", 6900, 3060, 195, 135, 12, false),
    lower(186, ";", 5400, 3060, 195, 255, 12, true),
    lower(187, "=", 6000, 2160, 195, 195, 10.5, true),
    lower(188, ",", 4680, 3540, 195, 255, 10.5, true),
    lower(190, ".", 5160, 3540, 195, 195, 10.5, true),
    lower(191, "/", 5700, 3600, 135, 195, 7.5, false),
    lower(192, "`", 120, 2280, 195, 75, 15.75, true),
    lower(219, "[", 5760, 2680, 195, 195, 9, true),
    lower(220, "\\", 6480, 2160, 195, 195, 10.5, false),
    lower(221, "]", 6240, 2680, 195, 195, 9, true),
    lower(222, "", 5940, 3240, 75, 75, 12, true),

    // Upper symbols; the upper part of Enter is an empty one.
    upper(13, "", 6540, 2530, 665, 495, kPanelPoints, false),
    digitSymbol(48, ")", 4860, kPanelPoints),
    digitSymbol(49, "!", 540, 10.5),
    digitSymbol(50, "@", 1020, 10.5),
    digitSymbol(51, "#", 1500, 10.5),
    digitSymbol(52, "$", 1980, 10.5),
    digitSymbol(53, "%", 2460, 10.5),
    digitSymbol(54, "^", 2940, 15.75),
    digitSymbol(55, "＆", 3420, 7.5),
    digitSymbol(56, "*", 3900, 10.5),
    digitSymbol(57, "(", 4380, kPanelPoints),
    upper(186, ":", 5230, 3010, 195, 195, 10.5, true),
    upper(192, "~", 120, 2100, 255, 135, 10.5, true),
    upper(222, "\"", 5720, 3020, 195, 195, 12, false),
};

constexpr std::array kLines{
    KeyLine{0, 6540, 2520, 7200, 2520, 1}, // Enter: top edge
    KeyLine{1, 6180, 3000, 6180, 3360, 1}, // Enter: left edge of the lower part
    KeyLine{2, 6540, 2520, 6540, 3000, 1}, // Enter: left edge of the upper part
    KeyLine{3, 6180, 3000, 6540, 3000, 1}, // Enter: step between the parts
    KeyLine{4, 6180, 3360, 7200, 3360, 1}, // Enter: bottom edge
    KeyLine{5, 5400, 2100, 5580, 2100, 1}, // minus key: underscore
    KeyLine{6, 7200, 2520, 7200, 3360, 1}, // Enter: right edge
    KeyLine{7, 5460, 2280, 5580, 2280, 1}, // minus key: hyphen
    KeyLine{8, 7080, 2700, 7080, 3180, 1}, // Enter: stroke of the arrow
    KeyLine{9, 6000, 3240, 5940, 3300, 2}, // quote key: apostrophe
};

constexpr int countPart(KeyPart part)
{
    int n = 0;
    for (const KeyLabel& label : kLabels) {
        n += label.part == part ? 1 : 0;
    }
    return n;
}
static_assert(countPart(KeyPart::Cap) == kKeyCount);

constexpr std::array<int, kKeyCount> sortedCapIndices()
{
    std::array<int, kKeyCount> indices{};
    std::size_t n = 0;
    for (const KeyLabel& label : kLabels) {
        if (label.part == KeyPart::Cap) {
            indices[n++] = label.index;
        }
    }
    std::sort(indices.begin(), indices.end());
    return indices;
}

constexpr std::array kKeyIndices = sortedCapIndices();

} // namespace

std::span<const KeyLabel> keyLabels()
{
    return kLabels;
}
std::span<const KeyLine> keyLines()
{
    return kLines;
}
std::span<const int> keyIndices()
{
    return kKeyIndices;
}

int keyIndexForTarget(TargetCode code)
{
    const Target* target = findTarget(code);
    return target != nullptr ? target->lights : -1;
}

} // namespace kelvane
