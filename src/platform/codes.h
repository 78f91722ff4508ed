#pragma once
// The two kinds of code the practice deals in, kept apart by type: a target
// code says what is to be typed, a key code which key went down. They share
// numbers (27 is the right Ctrl as a target and Escape as a key), so one can
// never be passed where the other is expected.

namespace kelvane {

// What falls or blinks: the ASCII code of a printable character (33..126),
// Space 32, or one of the keys without a character (Backspace 8, Enter 13,
// left Shift, Ctrl, Alt 16..18, Caps Lock 20, right Shift, Ctrl, Alt 26..28).
enum class TargetCode : int {};

// A key as the judge sees it: the virtual-key code of a US keyboard (letters
// 65..90 whatever the case, digits 48..57, punctuation 186..192 and 219..222,
// Shift 16, Ctrl 17, Alt 18, Caps Lock 20, Escape 27). 0 is no key.
enum class KeyCode : int {};

constexpr int number(TargetCode code)
{
    return static_cast<int>(code);
}
constexpr int number(KeyCode code)
{
    return static_cast<int>(code);
}

inline constexpr KeyCode kNoKey{0};

} // namespace kelvane
