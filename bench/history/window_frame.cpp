// Runs a command that makes a running program open a window (a key press
// sent to it, say) and reports, in milliseconds from the command's exec,
// when the window with the given title is mapped and when the first drawing
// reaches it (the X server's damage report).
//
// Usage: bench_window_frame TITLE COMMAND [ARGUMENTS...]
// Prints "map_ms=M frame_ms=F"; fails after 30 s without that window. Needs
// a display without a window manager, where top-level windows are children
// of the root window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The window's _NET_WM_NAME, else its WM_NAME.
std::string titleOf(Display* display, Window window)
{
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && type == utf8) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    if (title.empty()) {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name != nullptr) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

int ignoreErrors(Display*, XErrorEvent*)
{
    return 0; // a window may be gone by the time it is asked about
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const std::string wanted = argv[1];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        std::perror("exec");
        _exit(127);
    }

    // Every new top-level window is watched for damage from its creation,
    // before anything can be drawn in it; the one with the title decides.
    std::set<Window> created;
    Window shown = None;
    double mapMs = -1;
    double frameMs = -1;
    bool reaped = false;
    while (frameMs < 0) {
        // The command ends once it has sent what it sends.
        if (!reaped && waitpid(child, nullptr, WNOHANG) == child) {
            reaped = true;
        }
        if (millisecondsSince(start) > 30000) {
            std::fprintf(stderr, "no window titled %s was drawn within 30 s\n", argv[1]);
            return 1;
        }
        if (XPending(display) == 0) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(display), &readable);
            timeval tick{0, 20000};
            select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &tick);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            created.insert(event.xcreatewindow.window);
            XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            XSync(display, False);
        } else if (event.type == MapNotify && shown == None &&
                   created.count(event.xmap.window) != 0 &&
                   titleOf(display, event.xmap.window) == wanted) {
            mapMs = millisecondsSince(start);
            shown = event.xmap.window;
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto* damage = reinterpret_cast<XDamageNotifyEvent*>(&event);
            if (damage->drawable == shown && shown != None) {
                frameMs = millisecondsSince(start);
            }
            XDamageSubtract(display, damage->damage, None, None);
        }
    }
    std::printf("map_ms=%.1f frame_ms=%.1f\n", mapMs, frameMs);
    std::fflush(stdout);
    if (!reaped) {
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);
    return 0;
}
