#!/usr/bin/env bash
# The built program starts from a folder with blanks and non-ASCII characters,
# shows its window and panel, and Exit from the File menu ends it promptly;
# only the left button chooses it.
source "$(dirname "$0")/lib.sh" "$1"

e2e_start

shot="$E2E_WORK/start.png"
e2e_shot "$shot"

# Statistics panel: the white value label of the level row (Frame1 at
# 600,1500 twips; Label3(0) at 1200,660 inside it: 15 twips a pixel).
[ "$(e2e_pixel 121 145 "$shot")" = "255,255,255" ] || fail "level value label is not white: $(e2e_pixel 121 145 "$shot")"
# Practice area in light grey &H00E0E0E0.
[ "$(e2e_pixel 400 400 "$shot")" = "224,224,224" ] || fail "practice area is not light grey"
# Finger bar: Command2(0) in olive.
[ "$(e2e_pixel 352 484 "$shot")" = "128,128,0" ] || fail "finger button is not olive: $(e2e_pixel 352 484 "$shot")"
# ... a raised push button: light at its top-left corner, dark at its bottom-right.
IFS=, read -r r _ _ <<<"$(e2e_pixel 340 472 "$shot")"
IFS=, read -r d _ _ <<<"$(e2e_pixel 364 496 "$shot")"
[ "$r" -ge 200 ] && [ "$d" -le 160 ] || fail "finger button edge: top-left $r, bottom-right $d"

# Pop-up menus are chosen with the left button only: the shortcut menu (a
# right click on the practice area) at the pointer, its last item Exit; the
# right and the middle button released over Exit leave the program running
# and the menu open; a left click ends the program.
e2e_click 400 400 3
menu_shown()
{
    menu="$(xdotool search --onlyvisible --class Kelvane 2>/dev/null | grep -vx "$WID" | head -n 1 || true)"
    [ -n "$menu" ]
}
e2e_until 2 "no shortcut menu" menu_shown
read -r mx my mw mh < <(xwininfo -id "$menu" | awk '/Absolute upper-left X/{x=$4}
    /Absolute upper-left Y/{y=$4} /Width:/{w=$2} /Height:/{h=$2} END{print x, y, w, h}')
xdotool mousemove --sync $((mx + mw / 2)) $((my + mh - 10))
sleep 0.2
for button in 3 2; do
    xdotool click "$button"
    sleep 0.3
    kill -0 "$E2E_PID" 2>/dev/null || fail "button $button over Exit ended the program"
    xwininfo -id "$menu" 2>/dev/null | grep -q IsViewable || fail "button $button over Exit closed the menu"
done
xdotool click 1
e2e_wait_exit 2
e2e_reap
[ "$E2E_STATUS" = 0 ] || fail "Exit from the shortcut menu ended with status $E2E_STATUS"

# File menu from the menu bar, then its Exit item by its access key.
e2e_start
e2e_bar_menu 20
start=$(date +%s.%N)
xdotool key x
e2e_wait_exit 2
took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
e2e_log "exit took $took s"
awk -v t="$took" 'BEGIN { exit !(t < 1.0) }' || fail "exit took $took s"
e2e_done
