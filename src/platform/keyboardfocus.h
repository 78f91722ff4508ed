#pragma once
// Whether the keyboard's focus is in the main window, followed from the X
// server's own focus events in the order the server sent them, between the
// raw key presses: the toolkit learns of a focus change late (it holds a
// focus-out back for 400 ms in case a focus-in follows, and hands an
// activation on through its own queue), so keys typed in another window
// right after a switch looked like the window's, and keys typed right after
// coming back did not.

#include <cstdint>

namespace kelvane {

// The fields of an X focus event (FocusIn, FocusOut) the rule reads, with the
// protocol's values.
enum class FocusDetail : std::uint8_t {
    Ancestor = 0,
    Virtual = 1,
    Inferior = 2, // the focus moved between the window and a window inside it
    Nonlinear = 3,
    NonlinearVirtual = 4,
    Pointer = 5, // only the pointer is there; the focus is elsewhere
    PointerRoot = 6,
    None = 7,
};
enum class FocusMode : std::uint8_t {
    Normal = 0,
    Grab = 1,   // a keyboard grab began: the focus itself has not moved
    Ungrab = 2, // the grab ended
    WhileGrabbed = 3,
};

class KeyboardFocus {
public:
    explicit KeyboardFocus(bool focused = false) : m_focused(focused) {}

    // A FocusIn or FocusOut event for the main window.
    void focusIn(FocusDetail detail, FocusMode mode)
    {
        if (isMove(detail, mode)) {
            m_focused = true;
        }
    }
    void focusOut(FocusDetail detail, FocusMode mode)
    {
        if (isMove(detail, mode) && detail != FocusDetail::Inferior) {
            m_focused = false;
        }
    }
    // Keys pressed now go to the main window.
    bool isFocused() const { return m_focused; }

private:
    // A grab's start and end leave the focus where it was (the window
    // manager's shortcuts, an input method's trigger key); the pointer's own
    // notices say nothing of the keyboard.
    static bool isMove(FocusDetail detail, FocusMode mode)
    {
        return mode != FocusMode::Grab && mode != FocusMode::Ungrab &&
               detail != FocusDetail::Pointer && detail != FocusDetail::PointerRoot &&
               detail != FocusDetail::None;
    }

    bool m_focused;
};

} // namespace kelvane
