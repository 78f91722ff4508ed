// Starts a program and reports, in milliseconds from its exec, when its
// window with the given title is mapped and when the first drawing reaches
// that window (the X server's damage report): the window shown, and the
// window shown with its content.
//
// Usage: bench_first_frame [--sound FIFO | --sender] TITLE PROGRAM [ARGUMENTS...]
// Prints "map_ms=M frame_ms=F" and kills the program. Needs a display
// without a window manager, where top-level windows are children of the
// root window. With --sound, FIFO is where the program's sound goes (SDL's
// disk audio driver, SDL_DISKAUDIOFILE): it also waits, at most 5 s after
// the drawing, for the first sample that is not silence, and adds
// "sound_ms=S" (-1 when none came). With --sender, PROGRAM makes a program
// already running open the window (a key press sent to it, say): it may end
// before the window is drawn, and is waited for instead of killed; the
// probe gives up 30 s after its exec.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <sys/select.h>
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
    int first = 1;
    int sound = -1;
    bool sender = false;
    if (argc > 1 && std::strcmp(argv[1], "--sender") == 0) {
        sender = true;
        first = 2;
    } else if (argc > 2 && std::strcmp(argv[1], "--sound") == 0) {
        // Opened for writing too, so it never reads as ended between the
        // times the program opens and closes its device.
        sound = open(argv[2], O_RDWR | O_NONBLOCK);
        if (sound < 0) {
            std::perror(argv[2]);
            return 2;
        }
        first = 3;
    }
    if (argc - first < 2) {
        std::fprintf(stderr, "usage: %s [--sound FIFO | --sender] TITLE PROGRAM [ARGUMENTS...]\n",
                     argv[0]);
        return 2;
    }
    const std::string wanted = argv[first];
    char** program = argv + first + 1;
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
        if (sound >= 0) {
            close(sound);
        }
        execvp(program[0], program);
        std::perror("exec");
        _exit(127);
    }

    // Every new top-level window is watched for damage from its creation,
    // before anything can be drawn in it; the one with the title decides.
    std::set<Window> created;
    Window shown = None;
    double mapMs = -1;
    double frameMs = -1;
    double soundMs = -1;
    // Reads what reached the speaker so far; notes the first sound.
    std::int16_t samples[4096];
    std::size_t pending = 0; // bytes of a sample cut at the end of a read
    const auto readSound = [&] {
        for (;;) {
            const ssize_t got =
                read(sound, reinterpret_cast<char*>(samples) + pending, sizeof samples - pending);
            if (got <= 0) {
                return;
            }
            const std::size_t bytes = pending + static_cast<std::size_t>(got);
            for (std::size_t i = 0; i < bytes / 2 && soundMs < 0; ++i) {
                if (samples[i] != 0) {
                    soundMs = millisecondsSince(start);
                }
            }
            pending = bytes % 2;
            if (pending != 0) {
                reinterpret_cast<char*>(samples)[0] = reinterpret_cast<char*>(samples)[bytes - 1];
            }
        }
    };
    const auto done = [&] {
        if (frameMs < 0) {
            return false;
        }
        return sound < 0 || soundMs >= 0 || millisecondsSince(start) - frameMs > 5000;
    };
    bool ended = false;
    while (!done()) {
        if (sound >= 0) {
            readSound();
        }
        if (!ended && waitpid(child, nullptr, WNOHANG) == child) {
            ended = true;
            if (!sender) {
                std::fprintf(stderr, "%s ended before drawing its window\n", program[0]);
                return 1;
            }
        }
        if (sender && millisecondsSince(start) > 30000) {
            std::fprintf(stderr, "no window titled %s was drawn within 30 s\n", wanted.c_str());
            return 1;
        }
        if (XPending(display) == 0) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(ConnectionNumber(display), &readable);
            if (sound >= 0) {
                FD_SET(sound, &readable);
            }
            timeval tick{0, 20000};
            select(std::max(ConnectionNumber(display), sound) + 1, &readable, nullptr, nullptr,
                   &tick);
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
            if (damage->drawable == shown && shown != None && frameMs < 0) {
                frameMs = millisecondsSince(start);
            }
            XDamageSubtract(display, damage->damage, None, None);
        }
    }
    if (sound >= 0) {
        std::printf("map_ms=%.1f frame_ms=%.1f sound_ms=%.1f\n", mapMs, frameMs, soundMs);
    } else {
        std::printf("map_ms=%.1f frame_ms=%.1f\n", mapMs, frameMs);
    }
    std::fflush(stdout);
    if (!ended) {
        if (!sender) {
            kill(child, SIGKILL);
        }
        waitpid(child, nullptr, 0);
    }
    XCloseDisplay(display);
    return 0;
}
