#pragma once
// Whether a key press hits the target, by the judging rule of the display
// style (see Judging) and the key and Shift state of the target's record.
// Modifiers are the bits below.

#include "platform/codes.h"

namespace kelvane {

enum Modifier : int { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

inline constexpr KeyCode kKeyShift{16};
inline constexpr KeyCode kKeyCtrl{17};
inline constexpr KeyCode kKeyAlt{18};
inline constexpr KeyCode kKeyCapsLock{20};
inline constexpr KeyCode kKeyA{65};

// Alt alone with A opens the File menu and is never judged.
inline bool isMenuShortcut(KeyCode keyCode, int modifiers)
{
    return modifiers == AltBit && keyCode == kKeyA;
}

// Where the style judges the Shift state, Shift and Caps Lock only prepare
// the next character, so pressing them is not an attempt.
bool isIgnoredPress(int style, KeyCode keyCode);

// Whether the press (key code and modifier bits) is the right one for the
// target in the given display style.
bool isCorrectPress(int style, TargetCode targetCode, KeyCode keyCode, int modifiers);

// The key that hits a target where the key alone is judged, or kNoKey when
// none does (shifted symbols, codes never drawn).
KeyCode expectedKey(TargetCode targetCode);

// Whether the style judges the Shift state along with the key.
bool judgesShift(int style);

} // namespace kelvane
