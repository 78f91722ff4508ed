#pragma once
// The US keyboard layout as the judge and the key mapping ask it: which key
// and Shift state type each printable character, read from the key records
// (platform/keys.h). Plain data without Qt.

#include "platform/keys.h"

namespace kelvane {

struct UsStroke {
    int keyCode = 0; // 0: no key types this character
    bool shift = false;
    friend constexpr bool operator==(const UsStroke&, const UsStroke&) = default;
};

// The key and Shift state that type a printable character (33..126); no key
// for anything else.
constexpr UsStroke usStroke(int code)
{
    if (code < 33 || code > 126) {
        return {};
    }
    const KeyStroke stroke = keyStrokeOf(static_cast<char>(code));
    return stroke.code != kNoKey ? UsStroke{number(stroke.code), stroke.shift} : UsStroke{};
}

// The key of an unshifted punctuation character (` - = [ ] \ ; ' , . /), or 0.
constexpr int usPunctuationKey(int code)
{
    const UsStroke stroke = usStroke(code);
    return !stroke.shift && stroke.keyCode > 'Z' ? stroke.keyCode : 0;
}

} // namespace kelvane
