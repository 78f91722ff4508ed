#!/usr/bin/env bash
# A run of 2000 characters at level 20 under a storm of thousands of key
# presses: random text, every modifier combination, held keys, Alt+A (the
# File menu, closed again by Escape). The program keeps up and does not
# crash; the run ends by itself once enough attempts are made (the target
# key stops blinking, the falling character is gone, the count shows the
# total); the hits never exceed the count, as read from the accessibility
# bus while it lasts; the resident memory after the run is within 5 MB of
# the memory before it.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

PANEL_PY="$(dirname "$(readlink -f "$0")")/panel.py"
SETTINGS="$E2E_FOLDER/$SETTINGS_REL"
# Letters and digits, spoken names, level 20, total 2000, finger hints and
# error sound on.
write_settings "$SETTINGS" " 0" " 1" " 19" " 16" -1 -1 0 0

# The statistics panel is read over the accessibility bus when its pieces
# are installed: a session bus of our own and the bus launcher.
ATSPI=""
if e2e_accessibility_bus; then
    ATSPI=1
else
    e2e_log "no accessibility bus here (dbus-daemon, at-spi2-core, python3-pyatspi): hits and count not read"
fi

rss() { awk '/^VmRSS:/ { print $2 }' "/proc/$E2E_PID/status"; }
alive() { kill -0 "$E2E_PID" 2>/dev/null || fail "the program ended during the storm: $(tail -n 5 "$E2E_WORK/program.log")"; }

e2e_mark_unread "$SETTINGS"
e2e_start
e2e_await_read "$SETTINGS" # the remembered choices are applied
if [ -n "$ATSPI" ]; then
    /usr/bin/python3 "$PANEL_PY" watch 120 >"$E2E_WORK/panel.log" 2>"$E2E_WORK/panel.err" &
    E2E_PIDS+=($!)
fi
# The pointer rests in the practice area above the keys, where the File menu
# pops up.
e2e_click 500 110
start_run
await_target
# Taken once the run shows its first target: the sound device, the panel's
# reader and whatever loads on first use are in by then.
before=$(rss)

MODIFIERS=("" shift+ ctrl+ alt+ super+ ctrl+shift+ ctrl+alt+ alt+shift+ ctrl+alt+shift+ super+shift+)
read -r -a KEYS <<<"$(echo {a..z} {0..9} F{1..12} Tab space Return BackSpace Escape Left Right Up Down \
    Home End Prior Next Insert Delete minus equal bracketleft bracketright semicolon apostrophe grave \
    backslash comma period slash Shift_L Shift_R Control_L Control_R Alt_L Alt_R Menu KP_1 KP_Add)"

# One batch: some 500 presses.
storm_batch()
{
    local text combos=() key mod i
    text="$(head -c 2000 /dev/urandom | LC_ALL=C tr -dc '[:print:]')"
    text="${text:0:150}"
    xdotool type --delay 1 -- "$text"
    for i in $(seq 150); do
        mod="${MODIFIERS[RANDOM % ${#MODIFIERS[@]}]}"
        key="${KEYS[RANDOM % ${#KEYS[@]}]}"
        case "$mod$key" in
        alt+a) combos+=(alt+a Escape) ;; # the File menu, and away again
        ctrl+alt+BackSpace | ctrl+alt+Delete | ctrl+alt+F* | ctrl+alt+shift+F*) combos+=("$key") ;;
        *) combos+=("$mod$key") ;;
        esac
        [ $((i % 50)) = 0 ] && combos+=(alt+a Escape)
    done
    xdotool key --delay 1 "${combos[@]}"
    # Caps Lock on and off again.
    xdotool key --delay 1 Caps_Lock q w e 1 2 3 Caps_Lock
    # Held keys: the keyboard's own repeat sends more presses. ("type" takes
    # every word after it as text: it ends a command.)
    key="${KEYS[RANDOM % 36]}"
    xdotool keydown "$key" sleep 0.3 keyup "$key"
    xdotool keydown shift
    xdotool type --delay 1 "qwerty12345"
    xdotool keyup shift
    xdotool keydown ctrl keydown alt key --delay 1 q w e keyup alt keyup ctrl
}

# Whether the run has ended, as the accessibility bus shows it: the count
# reached the total and nothing falls.
ended_on_panel()
{
    local last
    last="$(tail -n 1 "$E2E_WORK/panel.log" 2>/dev/null || true)"
    [ -n "$last" ] && awk '{ exit !($1 == $3 && $4 == "[]") }' <<<"$last"
}

batches=0
mid=""
while [ "$batches" -lt 12 ]; do
    storm_batch
    batches=$((batches + 1))
    alive
    [ "$batches" = 2 ] && mid=$(rss)
    if [ -n "$ATSPI" ]; then
        # A reading of the panel taken after the batch.
        lines=$(wc -l <"$E2E_WORK/panel.log")
        read_again() { [ "$(wc -l <"$E2E_WORK/panel.log")" -ge $((lines + 2)) ]; }
        e2e_until 10 "the panel is no longer read: $(cat "$E2E_WORK/panel.err")" read_again
        ended_on_panel && break
    fi
done
e2e_log "$batches batches of about 500 presses"

# The run has ended: for over a second no key cap is lit and nothing moves
# in the practice area, Picture1 at 3720,1200 twips, 7455 x 5775 (the
# falling character is gone).
read -r ox oy < <(e2e_origin)
area="$((7455 / 15))x$((5775 / 15))+$((ox + 3720 / 15))+$((oy + 1200 / 15))"
still=0 previous=""
for n in $(seq 60); do
    shot="$E2E_WORK/end-$n.png"
    e2e_shot "$shot"
    convert "$shot" -crop "$area" +repage "$E2E_WORK/area-$n.png"
    if [ -z "$(lit_key "$shot")" ] && [ -n "$previous" ] &&
        [ "$(compare -metric AE "$previous" "$E2E_WORK/area-$n.png" null: 2>&1 || true)" = 0 ]; then
        still=$((still + 1))
    else
        still=0
        start_still=$(date +%s%N)
    fi
    previous="$E2E_WORK/area-$n.png"
    [ "$still" -ge 3 ] && [ $(($(date +%s%N) - start_still)) -gt 1200000000 ] && break
done
[ "$still" -ge 3 ] && [ $(($(date +%s%N) - start_still)) -gt 1200000000 ] ||
    fail "the run did not end: a key still blinks or something still moves"
alive
after=$(rss)
e2e_log "resident memory: ${before} kB at the first target, ${mid} kB during it, ${after} kB after it"
[ $((after - before)) -le 5120 ] || fail "resident memory grew by $((after - before)) kB over the run"

if [ -n "$ATSPI" ]; then
    [ -s "$E2E_WORK/panel.log" ] || fail "nothing read from the accessibility bus: $(cat "$E2E_WORK/panel.err")"
    bad="$(awk '$1 ~ /^[0-9]+$/ && $2 ~ /^[0-9]+$/ && $2 + 0 > $1 + 0' "$E2E_WORK/panel.log" | head -n 3)"
    [ -z "$bad" ] || fail "hits above the count on the panel (count hits total falling): $bad"
    e2e_log "panel read $(wc -l <"$E2E_WORK/panel.log") times; last: $(tail -n 1 "$E2E_WORK/panel.log")"
    ended_on_panel || fail "at the end the panel shows (count hits total falling): $(tail -n 1 "$E2E_WORK/panel.log")"
fi

only_main_window
exit_program
e2e_done
