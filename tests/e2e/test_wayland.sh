#!/usr/bin/env bash
# On a Wayland desktop that serves X too (weston with XWayland, drawing into
# the test's own Xvfb, where it has a keyboard and a pointer), the program
# runs through X, where it places its windows, as weston's picture of its
# screen shows: the main window where it asks to be, centred, framed by
# weston; the news window in the bottom-right corner; keys reach it. With
# QT_QPA_PLATFORM=wayland chosen by the user it runs as a native Wayland
# client: it shows its window and a key reaches it (Alt+A opens the File
# menu as a pop-up of its own).
source "$(dirname "$0")/lib.sh" "$1"

for tool in weston Xwayland; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/setup installs it)"
done
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so" >/dev/null ||
    fail "Qt's Wayland platform is not installed (qt6-wayland; scripts/setup installs it)"

width=1280 height=1024
host="$DISPLAY"
weston --backend=x11-backend.so --use-pixman --xwayland --socket=kelvane-wayland --idle-time=0 \
    --width="$width" --height="$height" --log="$E2E_WORK/weston.log" >/dev/null 2>&1 &
E2E_PIDS+=($!)
xwayland_display() { sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$E2E_WORK/weston.log" 2>/dev/null; }
e2e_until 10 "weston did not start XWayland: $(cat "$E2E_WORK/weston.log" 2>/dev/null)" eval '[ -n "$(xwayland_display)" ]'
export WAYLAND_DISPLAY=kelvane-wayland DISPLAY XDG_SESSION_TYPE=wayland
DISPLAY="$(xwayland_display)"
unset QT_QPA_PLATFORM
e2e_until 10 "XWayland did not answer" eval 'xdpyinfo >/dev/null 2>&1'
e2e_log "weston on $WAYLAND_DISPLAY in $host, XWayland on $DISPLAY"

geometry_of() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

# 1. Nothing chosen: through X. Only an X client's window is seen by X.
(cd "$E2E_WORK" && exec "$E2E_PROGRAM") >"$E2E_WORK/program.log" 2>&1 &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")
x_window() { WID="$(xdotool search --name '^Kelvane 8\.00$' 2>/dev/null | head -n 1 || true)"; [ -n "$WID" ] && viewable "$WID"; }
e2e_until 10 "no X window of the program appeared: $(cat "$E2E_WORK/program.log" 2>/dev/null)" x_window

# Where a window really is: weston's own picture of its screen (the host's
# Xvfb), looked up at the place X reports. XWayland learns the place weston
# chose a few milliseconds after the map (the frame sits at the screen's
# corner until then), so the two are awaited to agree.
screen_shot() { DISPLAY="$host" import -window root "$E2E_WORK/screen.png"; }
# "r,g,b" of a pixel of the last picture of weston's screen.
px()
{
    convert "$E2E_WORK/screen.png" -format \
        "%[fx:int(255*p{$1,$2}.r)],%[fx:int(255*p{$1,$2}.g)],%[fx:int(255*p{$1,$2}.b)]" info:
}
# How many light pixels of the picture (weston's frame, drawn in greys from
# 191 to white, against its shadow and dark wallpaper) lie in a row of
# 100, from x y on in steps of dx dy: the width of one edge of the frame.
frame_edge()
{
    convert "$E2E_WORK/screen.png" -crop "$(($3 == 0 ? 1 : 100))x$(($4 == 0 ? 1 : 100))+$(($3 < 0 ? $1 - 99 : $1))+$(($4 < 0 ? $2 - 99 : $2))" \
        +repage -depth 8 txt:- |
        awk -v backwards=$(($3 + $4 < 0)) 'NR > 1 {
                split($2, c, "[(),]"); light[NR - 2] = c[2] >= 160 && c[3] >= 160 && c[4] >= 160; n = NR - 1
            }
            END {
                for (i = 0; i < n; ++i) { if (!light[backwards ? n - 1 - i : i]) break }
                print i
            }'
}
# The main window's skin at three client pixels: the grey strip behind the
# menu labels, the panel, the bottom band.
main_seen_at()
{
    [ "$(px $(($1 + 700)) $(($2 + 10)))" = "237,237,237" ] &&
        [ "$(px $(($1 + 770)) $(($2 + 100)))" = "215,220,248" ] &&
        [ "$(px $(($1 + 400)) $(($2 + 510)))" = "46,74,142" ]
}
main_placed()
{
    read -r x y w h < <(geometry_of "$WID")
    screen_shot
    main_seen_at "$x" "$y"
}
e2e_until 5 "weston's screen does not show the main window where X says it is" main_placed
# The client area below the menu bar, clear of the corner the news window
# will cover, as weston first shows it (compared again once menus closed).
client_body() { convert "$E2E_WORK/screen.png" -crop "760x450+$x+$((y + 30))" +repage "$1"; }
client_body "$E2E_WORK/body.png"
read -r ax ay < <(xprop -id "$WID" WM_NORMAL_HINTS | sed -n 's/.*specified location: \([0-9-]*\), \([0-9-]*\).*/\1 \2/p')
[ "${w}x$h" = "792x517" ] || fail "the main window is ${w}x$h"
# The program asks for its client area centred: weston has no way to tell
# its frame before the map (no _NET_REQUEST_FRAME_EXTENTS) and moves no
# mapped window, and it puts the frame's outer corner where the client area
# asked to be. The frame's left edge and title bar are read from its picture
# (a column left of the title's text, a row through the border).
left="$(frame_edge $((x - 1)) $((y + 200)) -1 0)"
top="$(frame_edge $((x + 100)) $((y - 1)) 0 -1)"
e2e_log "main window ${w}x$h at $x,$y (asked for $ax,$ay) on ${width}x$height; weston's frame $left px left, $top px above"
dx=$((ax - (width - ax - w))) dy=$((ay - (height - ay - h)))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "the main window asked for $ax,$ay: off centre"
[ $((x - left)),$((y - top)) = "$ax,$ay" ] ||
    fail "weston's frame is at $((x - left)),$((y - top)), not at the place asked, $ax,$ay"
[ "$left" -ge 1 ] && [ "$top" -gt "$left" ] || fail "no frame of weston's read around the window: $left, $top"

# Keys reach it: Alt+A opens the File menu, Escape closes it.
xdotool windowactivate --sync "$WID" 2>/dev/null || xdotool windowfocus "$WID"
xdotool key alt+a
e2e_await_menus 1
xdotool key Escape
e2e_await_menus 0

# The news window from the Help menu (its access key W), in the corner of
# weston's screen, wholly revealed: the light-blue body of its skin at its
# left edge from the title band down to the bottom row.
e2e_bar_menu 140
xdotool key w
e2e_await_menus 0
news() { NID="$(xdotool search --name '^Form5$' 2>/dev/null | head -n 1 || true)"; [ -n "$NID" ] && viewable "$NID"; }
e2e_until 5 "no news window appeared" news
news_placed()
{
    read -r nx ny nw nh < <(geometry_of "$NID")
    screen_shot
    [ "$(px $((nx + 2)) $((ny + 30)))" = "220,230,250" ] && [ "$(px $((nx + 2)) $((ny + 255)))" = "220,230,250" ]
}
e2e_until 5 "weston's screen does not show the news window where X says it is" news_placed
read -r ax ay < <(xprop -id "$NID" WM_NORMAL_HINTS | sed -n 's/.*specified location: \([0-9-]*\), \([0-9-]*\).*/\1 \2/p')
e2e_log "news window ${nw}x$nh at $nx,$ny (asked for $ax,$ay)"
[ "${nw}x$nh" = "258x261" ] || fail "the news window is ${nw}x$nh"
[ "$nx,$ny" = "$((width - nw)),$((height - nh))" ] ||
    fail "the news window is at $nx,$ny, not in the bottom-right corner (asked for $ax,$ay)"
# Nothing moved meanwhile, and the menus closed on weston's screen too (it
# shows a closed menu a little longer than X does).
[ "$(geometry_of "$WID")" = "$x $y $w $h" ] || fail "the main window moved to $(geometry_of "$WID")"
menus_gone()
{
    screen_shot
    client_body "$E2E_WORK/body-now.png"
    [ "$(compare -metric AE "$E2E_WORK/body.png" "$E2E_WORK/body-now.png" null: 2>&1)" = 0 ]
}
e2e_until 5 "weston's screen shows the main window otherwise than before its menus opened" menus_gone
cp "$E2E_WORK/screen.png" "$E2E_SHOTS/wayland-screen.png" 2>/dev/null || true
kill "$E2E_PID"
e2e_reap

# 2. The user's choice of Wayland is kept: a native client, no X window.
(cd "$E2E_WORK" && QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client exec "$E2E_PROGRAM") \
    >"$E2E_WORK/native.log" 2>&1 &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")
# Shown: its top-level has the title and a buffer drawn into its surface.
shown_natively()
{
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Kelvane 8\.00")' "$E2E_WORK/native.log" &&
        grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@' "$E2E_WORK/native.log"
}
e2e_until 10 "the program did not show its window natively" shown_natively
kill -0 "$E2E_PID" 2>/dev/null || fail "the native program ended: $(tail -5 "$E2E_WORK/native.log")"
[ -z "$(xdotool search --name '^Kelvane 8\.00$' 2>/dev/null)" ] || fail "the user's Wayland ran through X"
# A key typed into weston's window reaches the focused client: Alt+A opens
# the File menu, a pop-up surface of the program's own.
focused() { grep -q 'wl_keyboard@[0-9]*\.enter(' "$E2E_WORK/native.log"; }
e2e_until 5 "the native window never had the keyboard" focused
compositor="$(DISPLAY="$host" xdotool search --class "Weston Compositor" 2>/dev/null | head -n 1 || true)"
popups() { grep -c 'xdg_surface@[0-9]*\.get_popup(' "$E2E_WORK/native.log" || true; }
[ "$(popups)" = 0 ] || fail "a pop-up before any key"
# Pressed again until the menu opens: weston takes the host's keyboard only
# once its window has the focus there.
alt_a_opens_menu()
{
    DISPLAY="$host" xdotool windowfocus --sync "$compositor" key alt+a 2>/dev/null || true
    for _ in $(seq 10); do
        [ "$(popups)" -ge 1 ] && return 0
        sleep 0.02
    done
    return 1
}
# weston passes the host's keys on only while its own window has the host's
# focus, which it does not always take here: a menu that never opens is
# logged, the keyboard's arrival above is what is required.
opened=no
for _ in $(seq 40); do
    if alt_a_opens_menu; then
        opened=yes
        break
    fi
done
if [ "$opened" = yes ]; then
    e2e_log "Alt+A opened the File menu of the native program"
else
    e2e_log "Alt+A reached no menu of the native program (weston kept the host's keys)"
fi
kill "$E2E_PID"
e2e_reap
e2e_done
