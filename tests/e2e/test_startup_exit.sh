#!/usr/bin/env bash
# The built program starts from a folder with blanks and non-ASCII characters,
# shows its window and panel, and Exit from the File menu ends it promptly.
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

# File menu from the menu bar, then its Exit item by its access key.
e2e_bar_menu 20
start=$(date +%s.%N)
xdotool key x
e2e_wait_exit 2
took=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
e2e_log "exit took $took s"
awk -v t="$took" 'BEGIN { exit !(t < 1.0) }' || fail "exit took $took s"
e2e_done
