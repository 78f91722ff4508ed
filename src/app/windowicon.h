#pragma once
// The window's icon: every size of the installed icon theme, read from its
// file when the window system asks, and handed over after the first frame.

class QWidget;

namespace kelvane {

// Hands `window` the program's icon once the frame being drawn is done.
void setIconAfterThisFrame(QWidget& window);

} // namespace kelvane
