#!/usr/bin/env bash
# The skinned main window; the news window from the Help menu at the
# bottom-right corner of the screen with its skin and poster: the poster opens
# the news page, the title drags the window, the close hot spot fades it away.
# Without a network the program runs as usual and Help still shows it.
# The pop-up that comes by itself waits while a run is in progress and shows
# as soon as the run is stopped or ends. Under openbox it behaves the same,
# as an ordinary window kept out of task bars.
source "$(dirname "$0")/lib.sh" "$1"

# The desktop's opener, replaced by one that notes what it is given.
mkdir -p "$E2E_WORK/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s/opened.txt"\n' "$E2E_WORK" >"$E2E_WORK/bin/xdg-open"
chmod +x "$E2E_WORK/bin/xdg-open"
export PATH="$E2E_WORK/bin:$PATH"

# "r,g,b" of pixel x y of a picture.
px()
{
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
news_window() { xdotool search --name '^Form5$' 2>/dev/null | head -n 1 || true; }
# Waits for the news window to be mapped and wholly revealed (the bottom of
# its skin shows); sets NID.
wait_news()
{
    NID=""
    news_shown()
    {
        NID="$(news_window)"
        [ -n "$NID" ] && xwininfo -id "$NID" 2>/dev/null | grep -q IsViewable
    }
    e2e_until 5 "no news window appeared" news_shown
    revealed()
    {
        local x y w h
        read -r x y w h < <(news_geometry)
        e2e_shot "$E2E_WORK/reveal.png"
        [ "$(px "$E2E_WORK/reveal.png" $((x + 2)) $((y + h - 6)))" = "220,230,250" ]
    }
    e2e_until 5 "the news window was not revealed" revealed
}
# "x y width height" of the news window on the screen.
news_geometry()
{
    xwininfo -id "$NID" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}'
}
# The Help menu from its menu-bar label, then an item by its access key.
help_item()
{
    e2e_bar_menu 140
    xdotool key "$1"
    e2e_await_menus 0
}
quit()
{
    e2e_bar_menu 20
    xdotool key x
    e2e_wait_exit 2
}

e2e_start

# The whole window with its skin: the background picture, unscaled.
shot="$E2E_WORK/window.png"
import -window "$WID" "$shot"
[ "$(px "$shot" 700 10)" = "237,237,237" ] || fail "grey strip behind the menu labels: $(px "$shot" 700 10)"
[ "$(px "$shot" 770 100)" = "215,220,248" ] || fail "panel colour: $(px "$shot" 770 100)"
[ "$(px "$shot" 400 510)" = "46,74,142" ] || fail "bottom band: $(px "$shot" 400 510)"
[ -z "$(news_window)" ] || fail "the news window came before it was asked for"

help_item w
wait_news
read -r nx ny nw nh < <(news_geometry)
read -r sw sh < <(xdpyinfo | awk '/dimensions:/{split($2, d, "x"); print d[1], d[2]}')
e2e_log "news window at $nx,$ny size ${nw}x$nh on ${sw}x$sh"
[ "${nw}x$nh" = "258x261" ] || fail "news window is ${nw}x$nh"
[ $((nx + nw)) = "$sw" ] && [ $((ny + nh)) = "$sh" ] || fail "news window is not in the bottom-right corner"

news="$E2E_WORK/news.png"
e2e_shot "$news"
# Title band blue, the white cross of the close hot spot, the light-blue body
# beside the poster down to the bottom: the whole skin is revealed.
IFS=, read -r r g b <<<"$(px "$news" $((nx + 150)) $((ny + 10)))"
[ "$b" -gt $((r + 80)) ] || fail "title band is not blue: $r,$g,$b"
[ "$(px "$news" $((nx + 244)) $((ny + 8)))" = "255,255,255" ] || fail "close cross"
[ "$(px "$news" $((nx + 2)) $((ny + 30)))" = "220,230,250" ] || fail "skin body: $(px "$news" $((nx + 2)) $((ny + 30)))"
[ "$(px "$news" $((nx + 2)) $((ny + 255)))" = "220,230,250" ] || fail "bottom of the skin"

# The poster opens the news page and leaves the window open.
xdotool mousemove --sync $((nx + 120)) $((ny + 120)) click 1
e2e_until 5 "poster page not opened" grep -qx 'https://www.example.com/news' "$E2E_WORK/opened.txt"
grep -qx 'https://www.example.com/news' "$E2E_WORK/opened.txt" 2>/dev/null ||
    fail "poster page not opened: $(cat "$E2E_WORK/opened.txt" 2>/dev/null)"
[ -n "$(news_window)" ] || fail "the poster closed the news window"

# The title drags the window.
# Each step waits until the window has followed the pointer.
at_place() { [ "$(news_geometry | cut -d' ' -f1,2)" = "$1 $2" ]; }
xdotool mousemove --sync $((nx + 60)) $((ny + 10)) mousedown 1
xdotool mousemove --sync $((nx - 100)) $((ny - 50))
e2e_until 5 "the window did not follow the pointer" at_place $((nx - 160)) $((ny - 60))
xdotool mousemove --sync $((nx - 240)) $((ny - 190)) mouseup 1
e2e_until 5 "the window did not follow the pointer" at_place $((nx - 300)) $((ny - 200))
read -r mx my _ _ < <(news_geometry)
[ "$mx,$my" = "$((nx - 300)),$((ny - 200))" ] || fail "dragged to $mx,$my, not $((nx - 300)),$((ny - 200))"

# The close hot spot fades it out; then it is gone and the program goes on.
xdotool mousemove --sync $((mx + 244)) $((my + 8)) click 1
news_gone()
{
    local id
    id="$(news_window)"
    [ -z "$id" ] || ! xwininfo -id "$id" 2>/dev/null | grep -q IsViewable
}
e2e_until 3 "the news window did not close" news_gone
kill -0 "$E2E_PID" || fail "the program ended with the news window"
quit

# The pop-up due during a run. The program runs twenty times as fast as the
# clock on the wall (libfaketime), so that the pop-up, due 192-311 online
# seconds after the start, comes within 16 s; level 1 and a total of 40 make
# a run of 740 s (37 s here), begun at once. For 20 s no news window appears
# and the main window keeps the keyboard; then the run is stopped (first
# case) or ends at its total (second), and the news window comes.
faketime_lib=/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1
[ -f "$faketime_lib" ] || fail "libfaketime is not installed"
focus_is_main() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$WID" ]; }
for ending in stop total; do
    e2e_log "case a run in progress when the pop-up is due, then $ending"
    printf '%s\r\n' " 0" " 1" " 0" " 3" -1 -1 0 0 >"$E2E_FOLDER/数据库/Kelvane"
    e2e_start env LD_PRELOAD="$faketime_lib" FAKETIME="+0 x20"
    e2e_file_item s
    watch_until=$((SECONDS + 20))
    while [ "$SECONDS" -lt "$watch_until" ]; do
        [ -z "$(xdotool search --onlyvisible --name '^Form5$' 2>/dev/null)" ] ||
            fail "the news window came during the run"
        focus_is_main || fail "the main window lost the keyboard during the run"
        sleep 0.2
    done
    if [ "$ending" = stop ]; then
        e2e_file_item c
        wait_news
    else
        e2e_until 40 "no news window at the run's end" eval '[ -n "$(news_window)" ]'
        wait_news
    fi
    quit
done

# Offline: the program starts and runs as usual, and the Help item still
# shows the news window. (That offline seconds never bring it up by itself,
# the earliest after 192 s, is shown by the window tests on a manual clock.)
e2e_start unshare -n
kill -0 "$E2E_PID" || fail "the program ended offline"
[ "$(e2e_pixel 400 400)" = "224,224,224" ] || fail "practice area offline: $(e2e_pixel 400 400)"
help_item w
wait_news
quit

# Under a window manager (openbox): the news window comes in the corner,
# activated and above the main window, as an ordinary window that task bars
# and pagers leave out; it stays when the main window is minimised, the
# window manager drags it by its title, and closing it leaves the program.
command -v openbox >/dev/null || fail "openbox is not installed (scripts/setup installs it)"
openbox >"$E2E_WORK/openbox.log" 2>&1 &
E2E_PIDS+=($!)
e2e_until 5 "openbox did not start" eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
e2e_start
help_item w
wait_news
read -r nx ny nw nh < <(news_geometry)
[ "$nx,$ny ${nw}x$nh" = "$((sw - 258)),$((sh - 261)) 258x261" ] ||
    fail "under openbox the news window is ${nw}x$nh at $nx,$ny"
e2e_until 5 "under openbox the news window was not activated" eval '[ "$(xdotool getwindowfocus)" = "$NID" ]'
described="$(xprop -id "$NID" _NET_WM_WINDOW_TYPE _NET_WM_STATE)"
e2e_log "news window under openbox: $(tr '\n' ' ' <<<"$described")"
for expected in '_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_NORMAL$' _NET_WM_STATE_SKIP_TASKBAR \
    _NET_WM_STATE_SKIP_PAGER _NET_WM_STATE_ABOVE; do
    grep -q "$expected" <<<"$described" || fail "the news window is not described by $expected"
done
xdotool windowminimize --sync "$WID"
xwininfo -id "$NID" | grep -q IsViewable || fail "the news window went with the minimised main window"
xdotool windowactivate --sync "$WID"
# A drag by the title moves the window with the pointer. openbox takes the
# drag over from the program some moments after the press; a press it did
# not take over (the program and openbox passing the pointer's grab between
# them, now and then under load) is let go and made again, as a user would.
drag_by_title()
{
    local cx cy _
    read -r cx cy _ _ < <(news_geometry)
    xdotool mousemove --sync $((cx + 60)) $((cy + 10)) mousedown 1
    for _ in $(seq 10); do
        xdotool mousemove --sync $((cx - 139)) $((cy - 90))
        xdotool mousemove --sync $((cx - 140)) $((cy - 90))
        if at_place $((cx - 200)) $((cy - 100)); then
            xdotool mouseup 1
            return 0
        fi
    done
    xdotool mouseup 1
    return 1
}
e2e_until 10 "openbox did not drag the news window" drag_by_title
read -r nx ny _ _ < <(news_geometry)
xdotool mousemove --sync $((nx + 244)) $((ny + 8)) click 1
e2e_until 3 "the news window did not close" news_gone
xwininfo -id "$WID" | grep -q IsViewable || fail "closing the news window hid the main window"
quit
e2e_done
