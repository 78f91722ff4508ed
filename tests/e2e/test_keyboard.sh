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
started=$(date +%s.%N)
e2e_file_item s

# During the countdown nothing is lit: the run begins five seconds after
# Start, so this picture, taken at once, shows the countdown.
shot="$E2E_WORK/countdown.png"
e2e_shot "$shot"
took=$(awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { print b - a }')
awk -v t="$took" 'BEGIN { exit !(t < 4) }' || fail "the countdown picture came $took s after Start"
lit="$(probe_colours "$shot" | awk -v c="$HIGHLIGHT" '$2 == c')"
[ -z "$lit" ] || fail "a key is lit during the countdown: $lit"

# After the countdown the target key blinks: poll until a cap shows the
# highlight colour, for up to 10 s after Start.
found=""
n=0
while awk -v a="$started" -v b="$(date +%s.%N)" 'BEGIN { exit !(b - a < 10) }'; do
    n=$((n + 1))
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
e2e_file_item c
e2e_bar_menu 75
xdotool key f Right
e2e_await_menus 2
xdotool key e
e2e_await_menus 0
# Wait until no cap shows any more, then look at the whole area.
caps_hidden()
{
    e2e_shot "$E2E_WORK/hiding.png"
    [ -z "$(probe_colours "$E2E_WORK/hiding.png" | awk -v c="$GREY" '$2 != c')" ]
}
e2e_until 5 "keys still shown in the falling style" caps_hidden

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
