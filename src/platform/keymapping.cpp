#include "platform/keymapping.h"

#include <Qt>

namespace kelvane {
namespace {

int keyCodeFromQt(int key, bool keypad)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return key; // Qt's letter keys share the virtual-key codes 65..90
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return keypad ? 96 + (key - Qt::Key_0) : key;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return 112 + (key - Qt::Key_F1);
    }
    switch (key) {
    // Shifted characters of the number row on a US keyboard.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    case Qt::Key_Asterisk:
        return keypad ? 106 : '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    // Punctuation keys, unshifted and shifted.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
        return keypad ? 110 : 190;
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
        return keypad ? 111 : 191;
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_Dead_Grave:
    case Qt::Key_Dead_Tilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
    case Qt::Key_Dead_Acute:
    case Qt::Key_Dead_Diaeresis:
        return 222;
    // Editing and modifier keys.
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
        return 91;
    case Qt::Key_Super_R:
        return 92;
    case Qt::Key_Menu:
        return 93;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0; // a key without a code still counts as a (wrong) press
    }
}

} // namespace

KeyPress keyPressFromQt(int qtKey, quint32 qtModifiers, quint32 nativeVirtualKey)
{
    const auto modifiers = Qt::KeyboardModifiers::fromInt(static_cast<int>(qtModifiers));
    KeyPress press;
#ifdef Q_OS_WIN
    if (nativeVirtualKey != 0 && nativeVirtualKey < 256) {
        press.keyCode = static_cast<int>(nativeVirtualKey);
        // Windows reports the sided modifier codes; the program knows one of each.
        if (press.keyCode == 160 || press.keyCode == 161) {
            press.keyCode = 16;
        } else if (press.keyCode == 162 || press.keyCode == 163) {
            press.keyCode = 17;
        } else if (press.keyCode == 164 || press.keyCode == 165) {
            press.keyCode = 18;
        }
    } else {
        press.keyCode = keyCodeFromQt(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    }
#else
    Q_UNUSED(nativeVirtualKey);
    press.keyCode = keyCodeFromQt(qtKey, modifiers.testFlag(Qt::KeypadModifier));
#endif
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        press.modifiers |= 1;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        press.modifiers |= 2;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        press.modifiers |= 4;
    }
    // A modifier key's own press carries its bit, whether or not the
    // platform has already added it to the event's modifiers.
    if (press.keyCode == 16) {
        press.modifiers |= 1;
    } else if (press.keyCode == 17) {
        press.modifiers |= 2;
    } else if (press.keyCode == 18) {
        press.modifiers |= 4;
    }
    return press;
}

} // namespace kelvane
