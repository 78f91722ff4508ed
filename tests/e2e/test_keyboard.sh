#!/usr/bin/env bash
# The on-screen keyboard of the real program: every key cap in the key
# colour at its place; after Start and the countdown the target key blinks
# in the highlight colour; a falling style hides the keyboard.
source "$(dirname "$0")/lib.sh" "$1"

source "$(dirname "$0")/keys.sh"

KEY_COLOUR="255,255,192"
HIGHLIGHT="128,255,128"
GREY="224,224,224"

e2e_start

# Every cap shows the key colour.
shot="$E2E_WORK/keys.png"
e2e_shot "$shot"
wrong="$(probe_colours "$shot" | awk -v c="$KEY_COLOUR" '$2 != c')"
[ -z "$wrong" ] || fail "caps not in the key colour (index r,g,b): $(echo $wrong)"

# Start from the File menu (Alt+A, then its access key S).
xdotool key alt+a
sleep 0.4
xdotool key s
started=$(date +%s.%N)

# During the countdown nothing is lit.
sleep 2
shot="$E2E_WORK/countdown.png"
e2e_shot "$shot"
lit="$(probe_colours "$shot" | awk -v c="$HIGHLIGHT" '$2 == c')"
[ -z "$lit" ] || fail "a key is lit during the countdown: $lit"

# After the countdown the target key blinks: poll until a cap shows the
# highlight colour.
sleep 3
found=""
for n in $(seq 40); do
    shot="$E2E_WORK/run-$n.png"
    e2e_shot "$shot"
    colours="$(probe_colours "$shot")"
    lit="$(echo "$colours" | awk -v c="$HIGHLIGHT" '$2 == c { print $1 }')"
    if [ -n "$lit" ]; then
        others="$(echo "$colours" | awk -v c="$HIGHLIGHT" -v k="$KEY_COLOUR" '$2 != c && $2 != k')"
        [ -z "$others" ] || fail "caps in neither key colour: $(echo $others)"
        [ "$(echo "$lit" | wc -l)" = 1 ] || fail "more than one key lit: $(echo $lit)"
        found="$lit"
        break
    fi
done
took=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
[ -n "$found" ] || fail "no key lit within $took s of Start"
e2e_log "key $found lit $took s after Start"

# Stop (File menu, access key C), then a falling style from the options
# menu: 桌面风格 is the first item with access key F; its falling style
# "数字和字母(大写显示)" has access key E.
xdotool key alt+a
sleep 0.4
xdotool key c
sleep 0.3
e2e_click 75 8
sleep 0.4
xdotool key f
sleep 0.2
xdotool key Right
sleep 0.4
xdotool key e
sleep 0.5

shot="$E2E_WORK/falling.png"
e2e_shot "$shot"
wrong="$(probe_colours "$shot" | awk -v c="$GREY" '$2 != c')"
[ -z "$wrong" ] || fail "keys still shown in the falling style: $(echo $wrong)"
# The whole key block is plain light grey.
read -r ox oy < <(e2e_origin)
colours="$(convert "$shot" -crop "$(((7215 - 60) / 15))x$(((4335 - 2040) / 15))+$((ox + (3780 + 60) / 15))+$((oy + (1140 + 2040) / 15))" \
    +repage -unique-colors txt:- | grep -c '^[0-9]')"
[ "$colours" = 1 ] || fail "the practice area shows $colours colours where the keys were"
[ "$(e2e_pixel 500 250 "$shot")" = "$GREY" ] || fail "practice area is not light grey"
e2e_done
