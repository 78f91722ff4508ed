#pragma once
// The frame a window manager is going to put around a top-level window,
// asked before the window is mapped, so that the window can be placed by its
// outer frame from its first appearance instead of being moved once framed.

#include <QMargins>
#include <chrono>
#include <optional>

class QWidget;

namespace kelvane {

// How the last frameBeforeMapping went; for the log and the tests.
enum class FrameAnswer {
    NotAsked,        // not an X11 session (the offscreen platform, Wayland)
    NoWindowManager, // nobody to ask: the window will have no frame
    NotSupported,    // a window manager that does not take the question
    Answered,
    NoAnswer, // a window manager that did not answer in time
};

struct FrameQuery {
    FrameAnswer answer = FrameAnswer::NotAsked;
    std::optional<QMargins> margins; // left, top, right, bottom; set when answered
    std::chrono::milliseconds waited{0};
};

// Makes `window` native (not shown) and asks the window manager for the
// extents of the frame it will get (_NET_REQUEST_FRAME_EXTENTS), waiting at
// most `patience` for the answer (_NET_FRAME_EXTENTS on the window).
FrameQuery frameBeforeMapping(QWidget& window, std::chrono::milliseconds patience);

} // namespace kelvane
