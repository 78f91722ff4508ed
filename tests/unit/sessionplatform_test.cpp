/*
 * Checks preferredPlatform, which gives "xcb;wayland" when Wayland is named by either
 * WAYLAND_DISPLAY or the session type while an X display is also set, and an empty string in each
 * other case below, including any case where the user has already named a platform.
 */
#include "platform/sessionplatform.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

// Through X wherever X is there to place the windows, unless the user chose.
TEST(SessionPlatform, WaylandWithXRunsThroughXUnlessTheUserChose)
{
    struct Case {
        const char* what;
        SessionEnvironment session;
        std::string_view expected;
    };
    // Each session lists, in order, WAYLAND_DISPLAY, the session type, the X display and the
    // user's own platform choice; an empty third field means there is no XWayland, so Wayland
    // stays native.
    const Case cases[] = {
        {"Wayland desktop with XWayland", {"wayland-0", "wayland", ":0", ""}, "xcb;wayland"},
        {"WAYLAND_DISPLAY alone names Wayland", {"wayland-1", "", ":1", ""}, "xcb;wayland"},
        {"the session type alone names Wayland", {"", "wayland", ":0", ""}, "xcb;wayland"},
        {"without XWayland: native", {"wayland-0", "wayland", "", ""}, ""},
        {"the user's wayland", {"wayland-0", "wayland", ":0", "wayland"}, ""},
        {"the user's xcb", {"wayland-0", "wayland", ":0", "xcb"}, ""},
        {"the user's offscreen", {"wayland-0", "", ":0", "offscreen"}, ""},
        {"an X session", {"", "x11", ":0", ""}, ""},
        {"X without a session type", {"", "", ":0", ""}, ""},
        {"no display at all", {"", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(preferredPlatform(c.session), c.expected);
    }
}

} // namespace
} // namespace kelvane
