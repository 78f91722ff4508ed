/*
 * Text and colour rules for the history window, with no Qt and no state: CSV quoting, menu
 * captions without access keys, and a green-to-red heat scale computed in HSV.
 */
#include "history/historytable.h"

#include <algorithm>
#include <cmath>

namespace kelvane {

std::string csvField(std::string_view text)
{
    // Example: a"b becomes "a""b"; text without any of the four characters comes back unchanged.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string csvLine(std::span<const std::string> fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += csvField(fields[i]);
    }
    line += "\r\n";
    return line;
}

std::string plainCaption(std::string_view caption)
{
    std::string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c != '&') {
            plain += c;
            continue;
        }
        if (i + 1 < caption.size() && caption[i + 1] == '&') {
            plain += '&';
            ++i;
            continue;
        }
        // "(&B)" goes whole; a lone "&" before a letter goes alone.
        if (!plain.empty() && plain.back() == '(' && i + 2 < caption.size() &&
            caption[i + 2] == ')') {
            plain.pop_back();
            i += 2;
        }
    }
    return plain;
}

std::uint32_t heatColor(double t)
{
    if (!(t > 0)) { // also NaN
        t = 0;
    }
    t = std::min(t, 1.0);
    // Hue from 120° (green) down to 0° (red) at constant saturation and
    // value: yellow lies halfway, and every step reads as warmer.
    const double hue = 120.0 * (1.0 - t);
    constexpr double value = 0.92;
    constexpr double saturation = 0.72;
    const double chroma = value * saturation;
    // Worked values: t = 0 gives hue 120, x = 0, so 0x42EB42; t = 0.5 gives hue 60, x = chroma, so
    // red and green are both 0.92, a yellow; t = 1 gives 0xEB4242.
    const double x = chroma * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double m = value - chroma;
    double r = 0;
    double g = 0;
    if (hue < 60) {
        r = chroma;
        g = x;
    } else {
        r = x;
        g = chroma;
    }
    const auto byte = [](double v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
    };
    // Blue is always m, the floor of every channel: 0.2576, or byte 66.
    return byte(r + m) << 16 | byte(g + m) << 8 | byte(m);
}

} // namespace kelvane
