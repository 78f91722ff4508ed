#pragma once
// Which windowing platform the program asks the toolkit for. A native
// Wayland client may not place its own windows, and the program places
// both of its windows itself (the main window centred, the news window in
// the bottom-right corner): on a Wayland desktop that also serves X
// (XWayland), it runs through X.

#include <string_view>

namespace kelvane {

// The session's environment, as far as the choice goes; an empty value
// counts as unset.
struct SessionEnvironment {
    std::string_view waylandDisplay; // WAYLAND_DISPLAY
    std::string_view sessionType;    // XDG_SESSION_TYPE
    std::string_view xDisplay;       // DISPLAY
    std::string_view userPlatform;   // QT_QPA_PLATFORM: the user's own choice
};

// The toolkit's platform list: X first on a Wayland desktop with X beside
// it (Wayland should X not answer), unless the user chose a platform; an
// empty view leaves the choice to the toolkit (an X session, Wayland
// without X, or the user's choice).
constexpr std::string_view preferredPlatform(const SessionEnvironment& session)
{
    const bool wayland = !session.waylandDisplay.empty() || session.sessionType == "wayland";
    if (wayland && !session.xDisplay.empty() && session.userPlatform.empty()) {
        return "xcb;wayland";
    }
    return {};
}

} // namespace kelvane
