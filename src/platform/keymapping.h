#pragma once
// Turns a Qt key event into the key code and modifier bits the practice
// engine judges: virtual-key codes of a US keyboard (letters 65..90 whatever
// the case, digits 48..57, punctuation 186..192 and 219..222, Shift 16,
// Ctrl 17, Alt 18, Caps Lock 20) and the bits 1 Shift, 2 Ctrl, 4 Alt.

#include "platform/codes.h"

#include <QtGlobal>

namespace kelvane {

struct KeyPress {
    KeyCode keyCode = kNoKey;
    int modifiers = 0;
    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// `qtKey` is a Qt::Key value and `qtModifiers` a Qt::KeyboardModifiers
// value. Works from the Qt key on every platform (events made by tests carry
// no native codes); on Windows a non-zero native virtual key is taken as is.
KeyPress keyPressFromQt(int qtKey, quint32 qtModifiers, quint32 nativeVirtualKey = 0);

} // namespace kelvane
