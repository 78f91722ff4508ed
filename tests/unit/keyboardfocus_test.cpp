/*
 * Checks that KeyboardFocus follows the X focus events it is fed. Each case starts a fresh tracker
 * in a given state, applies focusIn or focusOut calls with the event's detail and mode in order,
 * and compares isFocused() at the end. No state carries over between cases.
 */
#include "platform/keyboardfocus.h"

#include <vector>

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// The keys of a switch count by the X server's focus events as they come,
// in both directions: none typed into another window right after leaving,
// every one typed right after coming back.
struct Event {
    // in chooses focusIn or focusOut, and detail and mode are passed through as given.
    bool in;
    FocusDetail detail;
    FocusMode mode;
};

TEST(KeyboardFocus, FollowsTheServersFocusEventsGrabsAndPointerNoticesLeaveIt)
{
    using D = FocusDetail;
    using M = FocusMode;
    struct Case {
        const char* what;
        bool focusedAtStart;
        std::vector<Event> events;
        bool focused;
    };
    // The table sets these rules. A focus-out in Grab mode keeps the window focused until a
    // WhileGrabbed focus-out follows. An Ungrab focus-in does not focus it. Pointer details never
    // change the state. An Inferior move counts as staying inside the window. An Ancestor
    // focus-out drops the focus.
    const Case cases[] = {
        {"nothing happened", true, {}, true},
        {"another window activated", true, {{false, D::Nonlinear, M::Normal}}, false},
        {"the window activated", false, {{true, D::Nonlinear, M::Normal}}, true},
        {"away and back at once",
         true,
         {{false, D::Nonlinear, M::Normal}, {true, D::Nonlinear, M::Normal}},
         true},
        {"back and away at once",
         false,
         {{true, D::Nonlinear, M::Normal}, {false, D::NonlinearVirtual, M::Normal}},
         false},
        {"a window manager's shortcut grabs the keyboard",
         true,
         {{false, D::Nonlinear, M::Grab}},
         true},
        {"the shortcut switched away while grabbing",
         true,
         {{false, D::Nonlinear, M::Grab}, {false, D::Nonlinear, M::WhileGrabbed}},
         false},
        {"the grab ends elsewhere", false, {{true, D::Nonlinear, M::Ungrab}}, false},
        {"the focus moves inside the window", true, {{false, D::Inferior, M::Normal}}, true},
        {"back from a window inside it", false, {{true, D::Inferior, M::Normal}}, true},
        {"only the pointer passes", false, {{true, D::Pointer, M::Normal}}, false},
        {"only the pointer leaves", true, {{false, D::Pointer, M::Normal}}, true},
        {"the focus reverts to the root", true, {{false, D::Ancestor, M::Normal}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyboardFocus focus(c.focusedAtStart);
        for (const Event& e : c.events) {
            if (e.in) {
                focus.focusIn(e.detail, e.mode);
            } else {
                focus.focusOut(e.detail, e.mode);
            }
        }
        EXPECT_EQ(focus.isFocused(), c.focused);
    }
}

} // namespace
} // namespace kelvane
