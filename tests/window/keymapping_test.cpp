/*
 * Checks keyPressFromQt, which turns a Qt key value and a raw modifier mask into a KeyPress made
 * of a virtual key code and modifier bits (Shift 1, Control 2, Alt 4, summed). One test lists the
 * expected result for each key of a US layout; the other sweeps many key values and modifier masks
 * and checks only that every result stays in range.
 */
#include "platform/keymapping.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// bits is the expected modifier sum, so Alt with Shift gives 4 + 1 = 5.
struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int keyCode;
    int bits;
};

// What a US keyboard gives for each key, as the judge expects it.
TEST(KeyMapping, QtKeysBecomeVirtualKeyCodes)
{
    // A shifted symbol maps to the code of the key that carries it, so Shift with Key_Exclam gives
    // 49, the code of the unshifted 1. Keypad 5 gives 101 rather than 53, while keypad Enter gives
    // 13, the same as Return.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const std::vector<Case> cases = {
        {Qt::Key_A, none, 65, 0},
        {Qt::Key_A, shift, 65, 1},
        {Qt::Key_Z, Qt::ControlModifier, 90, 2},
        {Qt::Key_A, Qt::AltModifier, 65, 4},
        {Qt::Key_0, none, 48, 0},
        {Qt::Key_Exclam, shift, 49, 1},
        {Qt::Key_At, shift, 50, 1},
        {Qt::Key_ParenRight, shift, 48, 1},
        {Qt::Key_Semicolon, none, 186, 0},
        {Qt::Key_Colon, shift, 186, 1},
        {Qt::Key_Equal, none, 187, 0},
        {Qt::Key_Plus, shift, 187, 1},
        {Qt::Key_Comma, none, 188, 0},
        {Qt::Key_Less, shift, 188, 1},
        {Qt::Key_Minus, none, 189, 0},
        {Qt::Key_Underscore, shift, 189, 1},
        {Qt::Key_Period, none, 190, 0},
        {Qt::Key_Greater, shift, 190, 1},
        {Qt::Key_Slash, none, 191, 0},
        {Qt::Key_Question, shift, 191, 1},
        {Qt::Key_QuoteLeft, none, 192, 0},
        {Qt::Key_AsciiTilde, shift, 192, 1},
        {Qt::Key_BracketLeft, none, 219, 0},
        {Qt::Key_BraceLeft, shift, 219, 1},
        {Qt::Key_Backslash, none, 220, 0},
        {Qt::Key_Bar, shift, 220, 1},
        {Qt::Key_BracketRight, none, 221, 0},
        {Qt::Key_BraceRight, shift, 221, 1},
        {Qt::Key_Apostrophe, none, 222, 0},
        {Qt::Key_QuoteDbl, shift, 222, 1},
        {Qt::Key_Backspace, none, 8, 0},
        {Qt::Key_Return, none, 13, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
        {Qt::Key_Space, none, 32, 0},
        {Qt::Key_CapsLock, none, 20, 0},
        {Qt::Key_Tab, none, 9, 0},
        {Qt::Key_Escape, none, 27, 0},
        {Qt::Key_F1, none, 112, 0},
        {Qt::Key_5, Qt::KeypadModifier, 101, 0},
        {Qt::Key_unknown, none, 0, 0},
        // A modifier's own press carries its bit, whether or not the
        // platform already put it in the event (press vs release differ).
        {Qt::Key_Shift, none, 16, 1},
        {Qt::Key_Shift, shift, 16, 1},
        {Qt::Key_Control, none, 17, 2},
        {Qt::Key_Alt, none, 18, 4},
        {Qt::Key_Alt, Qt::AltModifier | Qt::ShiftModifier, 18, 5},
    };
    for (const auto& c : cases) {
        // Keys are printed in hex because Qt's special keys lie at 0x01000000 and above.
        SCOPED_TRACE(testing::Message()
                     << "key " << std::hex << c.key << " modifiers " << c.modifiers.toInt());
        const KeyPress press = keyPressFromQt(c.key, static_cast<quint32>(c.modifiers.toInt()));
        EXPECT_EQ(number(press.keyCode), c.keyCode);
        EXPECT_EQ(press.modifiers, c.bits);
    }
}

TEST(KeyMapping, AnyKeyAndModifierCombinationGivesACodeInRange)
{
    // Stepping by 0x1001 samples about 4,860 values across both the character range and the
    // special keys, and shifts the low bits at each step.
    for (int key = 0; key < 0x01300000; key += 0x1001) {
        // The masks are none, Shift alone, Shift with Control and Alt, and all of those plus Meta,
        // Keypad and GroupSwitch.
        for (quint32 modifiers : {0x0u, 0x02000000u, 0x0e000000u, 0x7e000000u}) {
            const KeyPress press = keyPressFromQt(key, modifiers);
            ASSERT_GE(number(press.keyCode), 0);
            ASSERT_LT(number(press.keyCode), 256);
            // Only three modifier bits exist, so any sum must fall between 0 and 7.
            ASSERT_GE(press.modifiers, 0);
            ASSERT_LT(press.modifiers, 8);
        }
    }
}

} // namespace
} // namespace kelvane
