#pragma once
// Every key the program knows, one record each: its cap on the on-screen
// keyboard, the key code a press of it gives, the characters it types on a
// US layout, the finger that strikes it and its name. The key table, the
// finger hints, the targets' keys and Shift, the key mapping, the heat map
// and the history's names all read these records. Plain data without Qt.

#include "platform/codes.h"

#include <array>
#include <string>
#include <string_view>

namespace kelvane {

// Shift, Ctrl and Alt are on the keyboard twice: a press gives the same code
// for either, the caps are two.
enum class KeySide { None, Left, Right };

struct Key {
    KeyCap cap;            // kNoCap: not on the on-screen keyboard
    KeyCode code;          // what a press of it gives
    std::string_view name; // as a press is named: "Shift", "Esc", "A", ";", "退格"
    KeySide side = KeySide::None;
    char plain = 0;   // the character it types without Shift, 0 none
    char shifted = 0; // and with Shift
    int finger = -1;  // 0 left little .. 3 left index, 4 right index .. 7 right little; -1 thumbs
};

// clang-format off
inline constexpr auto kKeys = std::to_array<Key>({
    // Row 1.
    {KeyCap{192}, KeyCode{192}, "`",         KeySide::None,  '`',  '~', 0},
    {KeyCap{49},  KeyCode{49},  "1",         KeySide::None,  '1',  '!', 0},
    {KeyCap{50},  KeyCode{50},  "2",         KeySide::None,  '2',  '@', 1},
    {KeyCap{51},  KeyCode{51},  "3",         KeySide::None,  '3',  '#', 2},
    {KeyCap{52},  KeyCode{52},  "4",         KeySide::None,  '4',  '$', 3},
    {KeyCap{53},  KeyCode{53},  "5",         KeySide::None,  '5',  '%', 3},
    {KeyCap{54},  KeyCode{54},  "6",         KeySide::None,  '6',  '^', 4},
    {KeyCap{55},  KeyCode{55},  "7",         KeySide::None,  '7',  '&', 4},
    {KeyCap{56},  KeyCode{56},  "8",         KeySide::None,  '8',  '*', 5},
    {KeyCap{57},  KeyCode{57},  "9",         KeySide::None,  '9',  '(', 6},
    {KeyCap{48},  KeyCode{48},  "0",         KeySide::None,  '0',  ')', 7},
    {KeyCap{189}, KeyCode{189}, "-",         KeySide::None,  '-',  '_', 7},
    {KeyCap{187}, KeyCode{187}, "=",         KeySide::None,  '=',  '+', 7},
    {KeyCap{220}, KeyCode{220}, "\\",        KeySide::None,  '\\', '|', 7},
    {KeyCap{8},   KeyCode{8},   "退格",      KeySide::None,  0,    0,   7},
    // Row 2.
    {KeyCap{0},   KeyCode{9},   "Tab",       KeySide::None,  0,    0,   0},
    {KeyCap{81},  KeyCode{81},  "Q",         KeySide::None,  'q',  'Q', 0},
    {KeyCap{87},  KeyCode{87},  "W",         KeySide::None,  'w',  'W', 1},
    {KeyCap{69},  KeyCode{69},  "E",         KeySide::None,  'e',  'E', 2},
    {KeyCap{82},  KeyCode{82},  "R",         KeySide::None,  'r',  'R', 3},
    {KeyCap{84},  KeyCode{84},  "T",         KeySide::None,  't',  'T', 3},
    {KeyCap{89},  KeyCode{89},  "Y",         KeySide::None,  'y',  'Y', 4},
    {KeyCap{85},  KeyCode{85},  "U",         KeySide::None,  'u',  'U', 4},
    {KeyCap{73},  KeyCode{73},  "I",         KeySide::None,  'i',  'I', 5},
    {KeyCap{79},  KeyCode{79},  "O",         KeySide::None,  'o',  'O', 6},
    {KeyCap{80},  KeyCode{80},  "P",         KeySide::None,  'p',  'P', 7},
    {KeyCap{219}, KeyCode{219}, "[",         KeySide::None,  '[',  '{', 7},
    {KeyCap{221}, KeyCode{221}, "]",         KeySide::None,  ']',  '}', 7},
    // Row 3.
    {KeyCap{20},  KeyCode{20},  "Caps Lock", KeySide::None,  0,    0,   0},
    {KeyCap{65},  KeyCode{65},  "A",         KeySide::None,  'a',  'A', 0},
    {KeyCap{83},  KeyCode{83},  "S",         KeySide::None,  's',  'S', 1},
    {KeyCap{68},  KeyCode{68},  "D",         KeySide::None,  'd',  'D', 2},
    {KeyCap{70},  KeyCode{70},  "F",         KeySide::None,  'f',  'F', 3},
    {KeyCap{71},  KeyCode{71},  "G",         KeySide::None,  'g',  'G', 3},
    {KeyCap{72},  KeyCode{72},  "H",         KeySide::None,  'h',  'H', 4},
    {KeyCap{74},  KeyCode{74},  "J",         KeySide::None,  'j',  'J', 4},
    {KeyCap{75},  KeyCode{75},  "K",         KeySide::None,  'k',  'K', 5},
    {KeyCap{76},  KeyCode{76},  "L",         KeySide::None,  'l',  'L', 6},
    {KeyCap{186}, KeyCode{186}, ";",         KeySide::None,  ';',  ':', 7},
    {KeyCap{222}, KeyCode{222}, "'",         KeySide::None,  '\'', '"', 7},
    {KeyCap{13},  KeyCode{13},  "回车",      KeySide::None,  0,    0,   7},
    // Row 4.
    {KeyCap{16},  KeyCode{16},  "Shift",     KeySide::Left,  0,    0,   0},
    {KeyCap{90},  KeyCode{90},  "Z",         KeySide::None,  'z',  'Z', 0},
    {KeyCap{88},  KeyCode{88},  "X",         KeySide::None,  'x',  'X', 1},
    {KeyCap{67},  KeyCode{67},  "C",         KeySide::None,  'c',  'C', 2},
    {KeyCap{86},  KeyCode{86},  "V",         KeySide::None,  'v',  'V', 3},
    {KeyCap{66},  KeyCode{66},  "B",         KeySide::None,  'b',  'B', 3},
    {KeyCap{78},  KeyCode{78},  "N",         KeySide::None,  'n',  'N', 4},
    {KeyCap{77},  KeyCode{77},  "M",         KeySide::None,  'm',  'M', 4},
    {KeyCap{188}, KeyCode{188}, ",",         KeySide::None,  ',',  '<', 5},
    {KeyCap{190}, KeyCode{190}, ".",         KeySide::None,  '.',  '>', 6},
    {KeyCap{191}, KeyCode{191}, "/",         KeySide::None,  '/',  '?', 7},
    {KeyCap{26},  KeyCode{16},  "Shift",     KeySide::Right, 0,    0,   7},
    // Row 5.
    {KeyCap{17},  KeyCode{17},  "Ctrl",      KeySide::Left,  0,    0,   0},
    {KeyCap{91},  KeyCode{91},  "左Win",     KeySide::None,  0,    0,  -1},
    {KeyCap{18},  KeyCode{18},  "Alt",       KeySide::Left,  0,    0,   0},
    {KeyCap{32},  KeyCode{32},  "空格",      KeySide::None,  ' ',  0,  -1},
    {KeyCap{28},  KeyCode{18},  "Alt",       KeySide::Right, 0,    0,   7},
    {KeyCap{92},  KeyCode{92},  "右Win",     KeySide::None,  0,    0,  -1},
    {KeyCap{93},  KeyCode{93},  "菜单",      KeySide::None,  0,    0,  -1},
    {KeyCap{27},  KeyCode{17},  "Ctrl",      KeySide::Right, 0,    0,   7},
    // Keys the on-screen keyboard leaves out (function keys and the keypad
    // are named by keyName's ranges).
    {kNoCap,      KeyCode{27},  "Esc"},
    {kNoCap,      KeyCode{19},  "Pause"},
    {kNoCap,      KeyCode{33},  "PageUp"},
    {kNoCap,      KeyCode{34},  "PageDown"},
    {kNoCap,      KeyCode{35},  "End"},
    {kNoCap,      KeyCode{36},  "Home"},
    {kNoCap,      KeyCode{37},  "←"},
    {kNoCap,      KeyCode{38},  "↑"},
    {kNoCap,      KeyCode{39},  "→"},
    {kNoCap,      KeyCode{40},  "↓"},
    {kNoCap,      KeyCode{45},  "Insert"},
    {kNoCap,      KeyCode{46},  "Delete"},
    {kNoCap,      KeyCode{144}, "NumLock"},
    {kNoCap,      KeyCode{145}, "ScrollLock"},
});
// clang-format on

// The index of a cap's record in kKeys, or -1. The tables checked at compile
// time use indices and codes, not pointers: a sanitizing build cannot
// compare a pointer into a constant table at compile time.
constexpr int keyIndexOfCap(KeyCap cap)
{
    if (cap == kNoCap) {
        return -1;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i].cap == cap) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The record of a cap, or nullptr.
constexpr const Key* keyOfCap(KeyCap cap)
{
    const int index = keyIndexOfCap(cap);
    return index < 0 ? nullptr : &kKeys[static_cast<std::size_t>(index)];
}

// The first record of a key code (the left one of a pair), or nullptr.
constexpr const Key* keyOfCode(KeyCode code)
{
    for (const Key& key : kKeys) {
        if (key.code == code) {
            return &key;
        }
    }
    return nullptr;
}

// The key that types a character (US layout) and whether with Shift, or
// nullptr when no key does.
struct KeyStroke {
    const Key* key = nullptr;
    bool shift = false;
    KeyCode code = kNoKey; // the key's code, kNoKey when no key types it
};
constexpr KeyStroke keyStrokeOf(char c)
{
    if (c == 0) {
        return {};
    }
    for (const Key& key : kKeys) {
        if (key.plain == c) {
            return {&key, false, key.code};
        }
        if (key.shifted == c) {
            return {&key, true, key.code};
        }
    }
    return {};
}

// The three kinds of code, each named by its own rule.

// A press: the key's name, without a side (the press gives none): "Shift",
// "Esc", "A", "F5", "小键盘7"; "#code" for a code no key has.
inline std::string keyName(KeyCode code)
{
    if (const Key* key = keyOfCode(code)) {
        return std::string(key->name);
    }
    const int n = number(code);
    if (n >= 96 && n <= 105) {
        return "小键盘" + std::to_string(n - 96);
    }
    if (n >= 106 && n <= 111) {
        static constexpr std::array<std::string_view, 6> kPad{"*", "+", "Enter", "-", ".", "/"};
        return "小键盘" + std::string(kPad[static_cast<std::size_t>(n - 106)]);
    }
    if (n >= 112 && n <= 135) {
        return "F" + std::to_string(n - 111);
    }
    return "#" + std::to_string(n);
}

// A cap of the on-screen keyboard: its key's name, with its side where the
// key is there twice: "左Shift", "右Ctrl", "A", "退格"; "#index" for none.
inline std::string capName(KeyCap cap)
{
    const Key* key = keyOfCap(cap);
    if (key == nullptr) {
        return "#" + std::to_string(number(cap));
    }
    const std::string side = key->side == KeySide::Left    ? "左"
                             : key->side == KeySide::Right ? "右"
                                                           : "";
    return side + std::string(key->name);
}

// A target: the character itself ("a", "A", ";"), else the cap of the key
// it names ("退格", "空格", "右Ctrl"); "#code" for a code no target has.
inline std::string targetName(TargetCode code)
{
    const int n = number(code);
    if (n >= 33 && n <= 126) {
        return std::string(1, static_cast<char>(n));
    }
    if (n > 0 && n < 33 && keyOfCap(KeyCap{n}) != nullptr) {
        return capName(KeyCap{n}); // a named target's code is its cap
    }
    return "#" + std::to_string(n);
}

} // namespace kelvane
