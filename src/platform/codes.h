#pragma once
// The three kinds of code the practice deals in, kept apart by type: a target
// code says what is to be typed, a key code which key went down, a key cap
// which key of the on-screen keyboard is meant. They share numbers (27 is
// the right Ctrl as a target and as a cap, Escape as a key), so one can never
// be passed where another is expected. They become plain numbers only where
// they are stored (the history's SQL binds them as the numbers they are).

namespace kelvane {

// What falls or blinks: the ASCII code of a printable character (33..126),
// Space 32, or one of the keys without a character (Backspace 8, Enter 13,
// left Shift, Ctrl, Alt 16..18, Caps Lock 20, right Shift, Ctrl, Alt 26..28).
enum class TargetCode : int {};

// A key as the judge sees it: the virtual-key code of a US keyboard (letters
// 65..90 whatever the case, digits 48..57, punctuation 186..192 and 219..222,
// Shift 16, Ctrl 17, Alt 18, Caps Lock 20, Escape 27). 0 is no key.
enum class KeyCode : int {};

// A key of the on-screen keyboard, as the key caps and the heat map number
// them: the key code, but Tab 0 and the right Shift, Ctrl and Alt 26, 27, 28
// (a press gives 16, 17, 18 for either side).
enum class KeyCap : int {};

constexpr int number(TargetCode code)
{
    return static_cast<int>(code);
}
constexpr int number(KeyCode code)
{
    return static_cast<int>(code);
}
constexpr int number(KeyCap cap)
{
    return static_cast<int>(cap);
}

inline constexpr KeyCode kNoKey{0};
inline constexpr KeyCap kNoCap{-1};

} // namespace kelvane
