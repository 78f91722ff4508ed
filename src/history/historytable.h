#pragma once
// Plain rules of the 成绩记录 window, with no Qt: CSV fields and lines as
// RFC 4180 writes them, the heat map's colour scale, which key of the
// on-screen keyboard a target or a pressed key belongs to, and the names
// the window gives keys.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvane {

// One field: as it is, unless it holds a comma, a double quote, a carriage
// return or a line feed; then in double quotes, each double quote doubled.
std::string csvField(std::string_view text);
// The fields joined by commas, ended by CR LF.
std::string csvLine(std::span<const std::string> fields);

// A menu caption as text: without its access key, "显示键盘-26个字母(&B)"
// reads "显示键盘-26个字母"; "&&" stands for one "&".
std::string plainCaption(std::string_view caption);

// The heat map's colour for `t` in [0, 1] (clamped): green at 0 through
// yellow to red at 1, as 0xRRGGBB.
std::uint32_t heatColor(double t);
// Keys never shown in the range.
inline constexpr std::uint32_t kHeatNeutralColor = 0xD8D8D8;
// Miss rate drawn full red: a key missed one time in four needs practice as
// much as one missed every time.
inline constexpr double kFullRedMissRate = 0.25;

// Key index (as the key table numbers the 61 keys) a target code is typed
// on: small letters and shifted characters on their key, the named keys on
// themselves; -1 for none.
int keyOfTarget(int code);

// The name the window gives a target code (a character code or a named
// key's code): the character itself, or "空格", "Enter", "Shift"...;
// "#code" when there is none.
std::string targetName(int code);
// The name of a key by its key code (the code a press is judged by and the
// key table's index: letters 65..90, digits, punctuation 186..222, Shift
// 16...): its unshifted character, or a name.
std::string keyCodeName(int keyCode);

} // namespace kelvane
