#pragma once
// The US keyboard layout, written once: which key and Shift state type each
// printable character. Key codes are virtual-key codes (letters 65..90,
// digits 48..57, punctuation 186..192 and 219..222). Plain data without Qt:
// the judge, the on-screen keyboard, the finger table and the key mapping all
// read it.

#include <array>

namespace kelvane {

struct UsKey {
    char plain;   // the character without Shift
    char shifted; // the character with Shift
    int keyCode;
};

// The digit and punctuation keys; letters are their capitals' codes.
inline constexpr std::array<UsKey, 21> kUsSymbolKeys{{
    {'1', '!', '1'},  {'2', '@', '2'}, {'3', '#', '3'},  {'4', '$', '4'}, {'5', '%', '5'},
    {'6', '^', '6'},  {'7', '&', '7'}, {'8', '*', '8'},  {'9', '(', '9'}, {'0', ')', '0'},
    {'`', '~', 192},  {'-', '_', 189}, {'=', '+', 187},  {'[', '{', 219}, {']', '}', 221},
    {'\\', '|', 220}, {';', ':', 186}, {'\'', '"', 222}, {',', '<', 188}, {'.', '>', 190},
    {'/', '?', 191},
}};

struct UsStroke {
    int keyCode = 0; // 0: no key types this character
    bool shift = false;
    friend constexpr bool operator==(const UsStroke&, const UsStroke&) = default;
};

// The key and Shift state that type a printable character (33..126); no key
// for anything else.
constexpr UsStroke usStroke(int code)
{
    if (code >= 'A' && code <= 'Z') {
        return {code, true};
    }
    if (code >= 'a' && code <= 'z') {
        return {code - ('a' - 'A'), false};
    }
    for (const UsKey& key : kUsSymbolKeys) {
        if (code == key.plain) {
            return {key.keyCode, false};
        }
        if (code == key.shifted) {
            return {key.keyCode, true};
        }
    }
    return {};
}

// The key of an unshifted punctuation character (` - = [ ] \ ; ' , . /), or 0.
constexpr int usPunctuationKey(int code)
{
    const UsStroke stroke = usStroke(code);
    return !stroke.shift && stroke.keyCode > 'Z' ? stroke.keyCode : 0;
}

} // namespace kelvane
