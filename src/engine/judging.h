#pragma once
// Whether a key press hits the target. Key codes are the virtual-key codes of
// a US keyboard (letters 65..90, digits 48..57, punctuation 186..192 and
// 219..222); modifiers are the bits below.

namespace kelvane {

enum Modifier : int { ShiftBit = 1, CtrlBit = 2, AltBit = 4 };

inline constexpr int kKeyShift = 16;
inline constexpr int kKeyCtrl = 17;
inline constexpr int kKeyAlt = 18;
inline constexpr int kKeyCapsLock = 20;
inline constexpr int kKeyA = 65;

// Alt alone with A opens the File menu and is never judged.
inline bool isMenuShortcut(int keyCode, int modifiers)
{
    return modifiers == AltBit && keyCode == kKeyA;
}

// In the all-characters style Shift and Caps Lock only prepare the next
// character, so pressing them is not an attempt.
bool isIgnoredPress(int style, int keyCode);

// Whether the press (key code and modifier bits) is the right one for the
// target in the given display style.
bool isCorrectPress(int style, int targetCode, int keyCode, int modifiers);

// The key the general table expects for a target, or 0 when none does.
int expectedKey(int targetCode);

} // namespace kelvane
