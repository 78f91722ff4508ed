#pragma once
// The display styles, the set of targets each may draw, and the texts shown
// for a target: its falling caption and the name of its spoken recording.

#include "window/windowdescription.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

enum class StyleKind { Keyboard, Separator, Falling };

struct DisplayStyle {
    std::string_view caption; // menu caption, UTF-8
    StyleKind kind;
};

inline constexpr int kStyleCount = kStyleItems;
inline constexpr int kDefaultStyle = kDesignedStyle;
inline constexpr int kAllCharactersStyle = 11;

inline constexpr std::array<DisplayStyle, kStyleCount> kDisplayStyles{{
    {kStyleCaptions[0], StyleKind::Keyboard},
    {kStyleCaptions[1], StyleKind::Keyboard},
    {kStyleCaptions[2], StyleKind::Keyboard},
    {kStyleCaptions[3], StyleKind::Keyboard},
    {kStyleCaptions[4], StyleKind::Separator},
    {kStyleCaptions[5], StyleKind::Falling},
    {kStyleCaptions[6], StyleKind::Falling},
    {kStyleCaptions[7], StyleKind::Falling},
    {kStyleCaptions[8], StyleKind::Falling},
    {kStyleCaptions[9], StyleKind::Falling},
    {kStyleCaptions[10], StyleKind::Falling},
    {kStyleCaptions[11], StyleKind::Falling},
}};

// True for 0..3 and 5..11.
bool isSelectableStyle(int style);
bool isKeyboardStyle(int style);

// Whether `code` may be drawn in `style`. A style outside the selectable ones
// (no style checked) draws from the set of the all-characters style.
bool isInStyleSet(int style, int code);

// The members of the style's set in ascending order.
std::vector<int> styleSet(int style);

// "Kelvane-" followed by the caption without its five-character prefix and
// its four-character accelerator suffix, counted in characters.
std::string styleTitle(std::string_view caption);

// Backspace, Enter, Caps Lock and the six modifiers: their captions are long,
// so they fall in a smaller font over a narrower range.
bool isLongNameCode(int code);

// The caption the falling label shows for a target code.
std::string fallingCaption(int code);

// File name of the target's spoken name below 声音/字符声音, or "" for codes
// that are never drawn.
std::string spokenName(int code);

// Every code that any style can draw (0..126 filtered by the union of sets).
std::vector<int> drawableCodes();

} // namespace kelvane
