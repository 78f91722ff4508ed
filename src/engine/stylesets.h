#pragma once
// What a display style draws and shows, read from the style and target
// tables: the set a run draws from, the window title, and the texts shown for
// a target (its falling caption and the name of its spoken recording).

#include "engine/targets.h"
#include "window/displaystyles.h"
#include "window/windowdescription.h"

#include <string>
#include <string_view>
#include <vector>

namespace kelvane {

inline constexpr int kStyleCount = kStyleItems;
inline constexpr int kDefaultStyle = kDesignedStyle;

// With no style ticked (only a damaged settings file leaves none) a run draws
// every printable character and judges by key alone.
inline constexpr DisplayStyle kNoStyle{
    .caption = "", .kind = StyleKind::Separator, .set = CharacterSet::AllCharacters};

// True for every item of the style menu but the separator.
bool isSelectableStyle(int style);
// Whether the keyboard panel shows: the keyboard styles, the Wubi drills
// among them.
bool isKeyboardStyle(int style);

// The record a run follows for a fengge1 index: its row when it is a style,
// kNoStyle for the separator or an index outside the list.
const DisplayStyle& practiceStyle(int style);

// Whether `code` may be drawn in `style`.
bool isInStyleSet(int style, TargetCode code);

// The members of the style's set in ascending order.
std::vector<TargetCode> styleSet(int style);

// "Kelvane-" followed by the caption without its five-character prefix
// ("显示键盘-", "下落字符-") and its four-character accelerator suffix, counted
// in characters; a drill's caption has no prefix ("五笔字根练习(&Z)").
std::string styleTitle(std::string_view caption);

// Whether the target's caption falls in the smaller font.
bool isLongNameCode(TargetCode code);

// The caption the falling label shows for a target code.
std::string fallingCaption(TargetCode code);

// File name of the target's spoken name below 声音/字符声音, or "" for codes
// that are never drawn.
std::string spokenName(TargetCode code);

// Every code that any style can draw, ascending.
std::vector<TargetCode> drawableCodes();

} // namespace kelvane
