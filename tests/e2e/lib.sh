#!/usr/bin/env bash
# Shared steps of the end-to-end tests: a private Xvfb display, a copy of the
# program folder under a path with blanks and non-ASCII characters, the real
# program started in it, screenshots and pixels in client coordinates.
#
# Usage in a test script:
#   source "$(dirname "$0")/lib.sh" "$1"      # $1: the built executable
#   e2e_start                                 # starts the program, sets WID
#   e2e_pixel 120 144                         # "r,g,b" at a client pixel
#   e2e_until 5 "what failed" COMMAND ...     # waits for a condition
#   e2e_done                                  # prints the closing line
#
# Nothing waits a fixed time: every step waits for what it needs to see (a
# window, an open or closed menu, a pixel, a file, a caption on the
# accessibility bus), polling it briefly.

set -euo pipefail

E2E_EXE="$(readlink -f "$1")"
E2E_NAME="$(basename "$0" .sh)"
E2E_WORK="$(mktemp -d "/tmp/kelvane-e2e.XXXXXX")"
E2E_FOLDER="$E2E_WORK/程序 folder (copy)"
E2E_SHOTS="${E2E_SHOTS:-$E2E_WORK}"
E2E_PIDS=()
E2E_PID=""
WID=""
E2E_FAILED=0

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

fail()
{
    e2e_log "FAIL: $*"
    E2E_FAILED=1
    if [ -n "${DISPLAY:-}" ]; then
        import -window root "$E2E_WORK/failure.png" 2>/dev/null || true
        e2e_log "screenshot: $E2E_WORK/failure.png"
    fi
    exit 1
}

e2e_cleanup()
{
    local pid
    if [ -n "${E2E_LAUNCHER:-}" ]; then
        kill "$E2E_LAUNCHER" 2>/dev/null || true
    fi
    for pid in "${E2E_PIDS[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    if [ "$E2E_FAILED" = 0 ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$E2E_WORK"
    fi
}
trap e2e_cleanup EXIT

# A copy of the built program folder; the tests change it freely.
# e2e_fresh_folder puts a new copy in its place between two starts.
e2e_fresh_folder()
{
    rm -rf "$E2E_FOLDER"
    cp -a "$(dirname "$E2E_EXE")" "$E2E_FOLDER"
}
e2e_fresh_folder
E2E_PROGRAM="$E2E_FOLDER/$(basename "$E2E_EXE")"

# A display of our own: Xvfb picks a free number and tells it, so parallel
# runs never share a display. -noreset: when the last client leaves (a
# program ended before the next starts) the server would reset and refuse
# connections for a moment.
e2e_fifo="$E2E_WORK/displayfd"
mkfifo "$e2e_fifo"
Xvfb -displayfd 3 -noreset -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$e2e_fifo" >/dev/null 2>&1 &
E2E_PIDS+=($!)
read -r -t 20 e2e_display <"$e2e_fifo" || fail "Xvfb did not start"
export DISPLAY=":$e2e_display"
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not answer"
unset QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
# A program folder that cannot be written sends the choices to the user's
# configuration folder: never the real one.
export XDG_CONFIG_HOME="$E2E_WORK/config"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
[ "$SDL_AUDIODRIVER" = offscreen ] && export SDL_AUDIODRIVER=dummy

# A session bus of our own, whatever the desktop runs: never the user's, and
# never one started for the program behind its back. Without an address the
# bus library starts a session bus for the first one to ask (an input-method
# plugin, the accessibility bridge) through dbus-launch where dbus-x11 is
# installed, and that bus outlives the program (strace, following the
# program's children, then waits for it). This one starts no service by
# itself (session_bus.conf) and ends with the test. Where dbus-daemon is not
# installed the address names a socket that is not there: asking fails at
# once and starts nothing.
E2E_BUS="$E2E_WORK/session_bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_BUS"
if command -v dbus-daemon >/dev/null; then
    dbus-daemon --config-file="$(dirname "${BASH_SOURCE[0]}")/session_bus.conf" --nofork \
        --address="$DBUS_SESSION_BUS_ADDRESS" >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    for _ in $(seq 250); do
        [ -S "$E2E_BUS" ] && break
        sleep 0.02
    done
    [ -S "$E2E_BUS" ] || fail "the session bus did not start"
fi

# Runs COMMAND ... until it succeeds, polling every 20 ms for at most $1
# seconds; fails with the message $2 when the time is up.
e2e_until()
{
    local limit="$1" what="$2"
    shift 2
    local deadline=$(($(date +%s%N) + ${limit%.*} * 1000000000))
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || fail "$what"
        sleep 0.02
    done
}

# Number of open pop-up menus: the program's windows that bypass the window
# manager (the news window and the main window do not).
e2e_menus()
{
    local n=0 w
    for w in $(xdotool search --onlyvisible --class . 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && n=$((n + 1))
    done
    echo "$n"
}
e2e_menus_are() { [ "$(e2e_menus)" = "$1" ]; }
# Waits until exactly $1 menus are open (0: every menu has closed).
e2e_await_menus() { e2e_until 5 "not $1 menu(s) open, but $(e2e_menus)" e2e_menus_are "$1"; }

# Reading a file shows in its access time where the file system records it
# (relatime and strictatime do, noatime does not): e2e_mark_unread FILE
# before a start, then e2e_await_read FILE waits until the program has read
# it. Where reads leave no trace, e2e_await_read waits for nothing.
e2e_mark_unread() { touch -a -d @0 "$1"; }
e2e_was_read() { [ "$(stat -c %X "$1")" -gt 0 ]; }
e2e_await_read()
{
    if [ -z "${E2E_ATIME:-}" ]; then
        echo probe >"$E2E_WORK/atime-probe"
        e2e_mark_unread "$E2E_WORK/atime-probe"
        cat "$E2E_WORK/atime-probe" >/dev/null
        E2E_ATIME=no
        e2e_was_read "$E2E_WORK/atime-probe" && E2E_ATIME=yes
        [ "$E2E_ATIME" = yes ] || e2e_log "reads leave no access time here: not waiting for them"
    fi
    [ "$E2E_ATIME" = yes ] || return 0
    e2e_until 5 "the program did not read $1" e2e_was_read "$1"
}

# Whether client pixel $1 $2 shows "r,g,b" $3.
e2e_pixel_is() { [ "$(e2e_pixel "$1" "$2")" = "$3" ]; }

# Starts the program (extra arguments run before it, e.g. "unshare -n") and
# waits for its window; sets E2E_PID and WID.
e2e_start()
{
    (cd "$E2E_WORK" && exec "$@" "$E2E_PROGRAM") >"$E2E_WORK/program.log" 2>&1 &
    E2E_PID=$!
    E2E_PIDS+=("$E2E_PID")
    WID=""
    for _ in $(seq 200); do
        WID="$(xdotool search --name '^Kelvane 8\.00$' 2>/dev/null | head -n 1 || true)"
        [ -n "$WID" ] && break
        kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended at start: $(cat "$E2E_WORK/program.log")"
        sleep 0.05
    done
    [ -n "$WID" ] || fail "no window titled 'Kelvane 8.00' appeared"
    # Wait until it is mapped and painted: the level value label of the
    # statistics panel shows white (it is white from the first frame on).
    e2e_until 10 "the window was not mapped" eval 'xwininfo -id "$WID" 2>/dev/null | grep -q IsViewable'
    e2e_until 10 "the window was not painted" e2e_pixel_is 121 145 "255,255,255"
    xdotool windowfocus --sync "$WID" 2>/dev/null || true
}

# The accessibility bus on the test's session bus, so that tests read
# captions and buttons as a screen reader would (panel.py, dialog.py).
# Returns 1 where its pieces (dbus-daemon, at-spi2-core, python3-pyatspi)
# are not installed.
e2e_accessibility_bus()
{
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -S "$E2E_BUS" ] && [ -x "$launcher" ] &&
        /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || return 1
    # Asked to end, the launcher takes its own bus with it.
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    E2E_LAUNCHER=$!
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Client-area origin of the window in screen pixels: "x y".
e2e_origin()
{
    xwininfo -id "$WID" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

e2e_shot()
{
    import -window root "$1"
}

# "r,g,b" of a client pixel, from a fresh screenshot (or from file $3).
e2e_pixel()
{
    local shot="${3:-}"
    if [ -z "$shot" ]; then
        shot="$E2E_WORK/pixel.png"
        e2e_shot "$shot"
    fi
    read -r ox oy < <(e2e_origin)
    convert "$shot" -format "%[fx:int(255*p{$((ox + $1)),$((oy + $2))}.r)],%[fx:int(255*p{$((ox + $1)),$((oy + $2))}.g)],%[fx:int(255*p{$((ox + $1)),$((oy + $2))}.b)]" info:
}

# Moves the pointer to a client pixel and clicks (button 1 left, 3 right).
e2e_click()
{
    read -r ox oy < <(e2e_origin)
    xdotool mousemove --sync $((ox + $1)) $((oy + $2)) click "${3:-1}"
}

# Opens a menu from its label on the menu bar (x 20 File, 75 Options, 140
# Help) and waits until it is open.
e2e_bar_menu()
{
    # Away first: a synchronous move to where the pointer already is would
    # wait for a motion that never comes.
    xdotool mousemove 0 0
    e2e_click "$1" 8
    e2e_await_menus 1
}

# The File menu by Alt+A at the pointer, then its item by access key $1.
e2e_file_item()
{
    xdotool key alt+a
    e2e_await_menus 1
    xdotool key "$1"
    e2e_await_menus 0
}

# Waits up to $1 seconds for the program to end; fails otherwise.
e2e_wait_exit()
{
    local limit=$(( $1 * 20 ))
    for _ in $(seq "$limit"); do
        kill -0 "$E2E_PID" 2>/dev/null || return 0
        sleep 0.05
    done
    fail "the program did not end within $1 s"
}

# After the program ended: its exit status in E2E_STATUS (128 + the signal
# number when a signal ended it, e.g. 134 for an abort, 139 for a crash).
e2e_reap()
{
    E2E_STATUS=0
    wait "$E2E_PID" 2>/dev/null || E2E_STATUS=$?
}

e2e_done()
{
    e2e_log "passed"
}
