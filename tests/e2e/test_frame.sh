#!/usr/bin/env bash
# With a window manager framing it, the main window starts centred on the
# screen by its outer frame, not by its client area; its close box ends it.
source "$(dirname "$0")/lib.sh" "$1"

command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)"
openbox >"$E2E_WORK/openbox.log" 2>&1 &
E2E_PIDS+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
e2e_until 5 "openbox did not start" wm_running

e2e_start
# The frame is known once the window manager has framed the window.
framed()
{
    extents="$(xprop -id "$WID" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')"
    [ -n "$extents" ]
}
e2e_until 5 "the window manager reported no frame" framed
IFS=, read -r left right top bottom <<<"$extents"
read -r x y < <(e2e_origin)
read -r w h < <(xwininfo -id "$WID" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')
fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
e2e_log "frame ${fw}x$fh at $fx,$fy (extents $extents) on ${sw}x$sh"
# Centred: equal margins left and right, above and below, to a pixel.
dx=$((fx - (sw - fx - fw))) dy=$((fy - (sh - fy - fh)))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "the frame is off centre by $dx,$dy (twice the offset)"
[ "$top" -gt 0 ] || fail "no title bar: frame extents $extents"

# The window manager's close request ends the program like Exit.
wmctrl -i -c "$WID"
e2e_wait_exit 2
e2e_reap
[ "$E2E_STATUS" = 0 ] || fail "the close request ended the program with status $E2E_STATUS"
e2e_done
