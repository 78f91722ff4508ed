#!/usr/bin/env bash
# The main window's place on the screen: without a window manager it is
# centred at once; with one (openbox) it appears centred by its outer frame
# from the moment the frame is mapped and never moves after; a window
# manager that does not answer the frame question holds the window back a
# bounded time and the window is centred by its frame once framed. The close
# box ends the program.
source "$(dirname "$0")/lib.sh" "$1"

command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)"
export QT_LOGGING_RULES="kelvane.frame.debug=true"
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')

# Whether a rectangle "x y w h" is centred on the screen: equal margins left
# and right, above and below, to a pixel (twice the offset at most 1).
centred()
{
    local dx=$(($1 - (sw - $1 - $3))) dy=$(($2 - (sh - $2 - $4)))
    [ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ]
}
geometry_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
# What the program reports about the frame question: "ANSWER MS".
frame_report()
{
    sed -n 's/.*frame extents: \(.*\) after \([0-9]*\) ms.*/\1 \2/p' "$E2E_WORK/program.log"
}
reported() { [ -n "$(frame_report)" ]; }
# A round trip through the program: a menu opened and closed again. Whatever
# the window manager and the program sent each other before it is done.
round_trip()
{
    e2e_bar_menu 75
    xdotool key Escape
    e2e_await_menus 0
}

# 1. No window manager: nothing to ask, no wait; the window is centred.
e2e_start
report="$(frame_report)"
[ "${report% *}" = "no window manager" ] || fail "without a window manager: '$report'"
read -r x y w h < <(geometry_of "$WID")
centred "$x" "$y" "$w" "$h" || fail "without a window manager the window is at $x,$y (${w}x$h)"
kill "$E2E_PID"
e2e_reap

openbox >"$E2E_WORK/openbox.log" 2>&1 &
openbox_pid=$!
E2E_PIDS+=("$openbox_pid")
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_until 5 "openbox did not start" wm_running

# 2. With openbox: every change of a top-level window from here on, from the
# X server's own events.
xev -root -event substructure -event property >"$E2E_WORK/events.log" 2>&1 &
E2E_PIDS+=($!)
# Listening once it reports a change of a root property made for it.
xev_listens()
{
    xprop -root -f KELVANE_PROBE 8s -set KELVANE_PROBE listening
    grep -aq KELVANE_PROBE "$E2E_WORK/events.log"
}
e2e_until 5 "xev did not start" xev_listens
e2e_start
report="$(frame_report)"
[ "${report% *}" = answered ] || fail "openbox did not answer the frame question: '$report'"
frame="$(xwininfo -id "$WID" -tree | awk '/Parent window id:/{print $4}')"
frame="$(printf '0x%x' "$frame")"
extents="$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.* = //p' | tr -d ' ')"
round_trip
# The frame's geometry as each of its ConfigureNotify events left it, and
# "map" where it was mapped (xev prints one event per paragraph).
awk -v RS= -v frame="$frame" '
    /synthetic YES/ { next }
    $0 ~ "ConfigureNotify" && $0 ~ ("window " frame ",") {
        match($0, /\(-?[0-9]+,-?[0-9]+\), width [0-9]+, height [0-9]+/)
        g = substr($0, RSTART, RLENGTH); gsub(/[(),]|width |height /, " ", g)
        print "at", g
    }
    $0 ~ "MapNotify" && $0 ~ ("window " frame ",") { print "map" }
' "$E2E_WORK/events.log" >"$E2E_WORK/frame.log"
e2e_log "frame $frame (extents $extents): $(tr '\n' ';' <"$E2E_WORK/frame.log")"
first="$(awk '/^map/{print last; exit} /^at/{last=$2" "$3" "$4" "$5}' "$E2E_WORK/frame.log")"
[ -n "$first" ] || fail "the frame was never seen mapped"
moves="$(awk -v first="$first" '/^map/{mapped=1; next} mapped && $2" "$3" "$4" "$5 != first' "$E2E_WORK/frame.log")"
[ -z "$moves" ] || fail "the frame mapped at $first moved after: $moves"
read -r x y w h < <(geometry_of "$frame")
[ "$x $y $w $h" = "$first" ] || fail "the frame mapped at $first is now at $x $y $w $h"
centred "$x" "$y" "$w" "$h" || fail "the frame ${w}x$h at $x,$y is off centre on ${sw}x$sh"
[ "$(echo "$extents" | cut -d, -f3)" -gt 0 ] || fail "no title bar: frame extents $extents"

# The window manager's close request ends the program like Exit.
wmctrl -i -c "$WID"
e2e_wait_exit 2
e2e_reap
[ "$E2E_STATUS" = 0 ] || fail "the close request ended the program with status $E2E_STATUS"

# 3. A window manager that does not answer (openbox stopped while the
# program asks): the program gives up within the bound and shows the window;
# once the window manager goes on, the window is centred by its frame.
kill -STOP "$openbox_pid"
rm -f "$E2E_WORK/program.log"
(
    until grep -q "frame extents" "$E2E_WORK/program.log" 2>/dev/null; do sleep 0.02; done
    kill -CONT "$openbox_pid"
) &
E2E_PIDS+=($!)
e2e_start
report="$(frame_report)"
[ "${report% *}" = "no answer" ] || fail "with openbox stopped: '$report'"
[ "${report##* }" -le 100 ] || fail "the unanswered frame question held the window ${report##* } ms"
frame="$(xwininfo -id "$WID" -tree | awk '/Parent window id:/{print $4}')"
centred_frame() { read -r x y w h < <(geometry_of "$frame"); centred "$x" "$y" "$w" "$h"; }
e2e_until 5 "the frame was not centred once framed: $(geometry_of "$frame")" centred_frame
e2e_done
