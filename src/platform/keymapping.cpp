#include "platform/keymapping.h"

#include "platform/uslayout.h"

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
    if (keypad) {
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // Qt names the keys of printable characters by their ASCII codes (small
    // letters have no key value of their own): the US layout says which key
    // types each, with or without Shift.
    if (key > Qt::Key_Space && key <= Qt::Key_AsciiTilde && !(key >= 'a' && key <= 'z')) {
        if (const int code = usStroke(key).keyCode) {
            return code;
        }
    }
    switch (key) {
    // Dead keys of international layouts, on the keys of their characters.
    case Qt::Key_Dead_Grave:
    case Qt::Key_Dead_Tilde:
        return 192;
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
    int code = 0;
#ifdef Q_OS_WIN
    if (nativeVirtualKey != 0 && nativeVirtualKey < 256) {
        code = static_cast<int>(nativeVirtualKey);
        // Windows reports the sided modifier codes; the program knows one of each.
        if (code == 160 || code == 161) {
            code = 16;
        } else if (code == 162 || code == 163) {
            code = 17;
        } else if (code == 164 || code == 165) {
            code = 18;
        }
    } else {
        code = keyCodeFromQt(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    }
#else
    Q_UNUSED(nativeVirtualKey);
    code = keyCodeFromQt(qtKey, modifiers.testFlag(Qt::KeypadModifier));
#endif
    press.keyCode = KeyCode{code};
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
    if (code == 16) {
        press.modifiers |= 1;
    } else if (code == 17) {
        press.modifiers |= 2;
    } else if (code == 18) {
        press.modifiers |= 4;
    }
    return press;
}

} // namespace kelvane
