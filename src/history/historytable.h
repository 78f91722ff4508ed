#pragma once
// Plain rules of the 成绩记录 window, with no Qt: CSV fields and lines as
// RFC 4180 writes them, the heat map's colour scale.

#include "platform/keys.h"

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

// The names the window gives targets, keys and caps are the key records'
// (platform/keys.h: targetName, keyName, capName); which cap a target is
// typed on is keyCapOfTarget (engine/targets.h).

} // namespace kelvane
