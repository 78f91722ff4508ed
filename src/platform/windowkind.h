#pragma once
// What an X window manager is told a top-level window is, beyond what the
// toolkit's window flags say.

class QWidget;

namespace kelvane {

// Makes `window` native and, on X11 while it is not shown, describes it as
// an ordinary top-level window (_NET_WM_WINDOW_TYPE_NORMAL alone) that task
// bars and pagers leave out (_NET_WM_STATE_SKIP_TASKBAR and _SKIP_PAGER,
// added to the states already asked for; the toolkit keeps them as it maps
// the window). For a borderless window of the program's own: the toolkit
// names a tool window a utility window, which weston's X window manager
// places where it likes rather than where the window asks to be, and puts
// KDE's override type first for any borderless window, which openbox takes
// for a window the user may not move. Elsewhere nothing is done.
void describeAsOrdinaryWindow(QWidget& window);

} // namespace kelvane
