#!/usr/bin/env bash
# Steps a user takes through the real program's menus, and checks of what it
# leaves behind, for the end-to-end scripts that spoil its surroundings.
# Source after lib.sh and keys.sh.

SETTINGS_REL="数据库/Kelvane"

# The settings file's lines without their CR LF, joined by "|".
settings_lines()
{
    [ -f "$1" ] || {
        echo "<missing>"
        return
    }
    tr -d '\r' <"$1" | paste -sd '|'
}

# Whether $1 is a whole settings file as the program writes it: eight lines,
# each ended by CR LF; four list indices " N" inside their lists (the style
# list has a separator at 4), then four ticks "-1" or "0"; nothing more.
settings_whole()
{
    [ -f "$1" ] && [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] || return 1
    LC_ALL=C awk 'BEGIN { last[1] = 11; last[2] = 8; last[3] = 19; last[4] = 17 }
        {
            if (substr($0, length($0)) != "\r") { bad = 1 }
            line = substr($0, 1, length($0) - 1)
            if (NR <= 4) {
                if (line !~ /^ (0|[1-9][0-9]?)$/ || line + 0 > last[NR] || (NR == 1 && line + 0 == 4)) { bad = 1 }
            } else if (line != "-1" && line != "0") {
                bad = 1
            }
        }
        END { exit (bad || NR != 8) }' "$1"
}

# Writes a settings file from eight values, e.g. " 0" " 1" " 2" " 4" -1 -1 0 0.
write_settings()
{
    local file="$1"
    shift
    printf '%s\r\n' "$@" >"$file"
}

# Items by their access keys: the File menu by Alt+A at the pointer, the
# Options and Help menus from the menu bar.
file_item() { e2e_file_item "$1"; }
bar_item()
{
    e2e_bar_menu "$1"
    xdotool key "$2"
    e2e_await_menus 0
}
options_item() { bar_item 75 "$1"; }
help_item() { bar_item 140 "$1"; }

# Clicks the middle of key cap $1 (a key index of keys.sh), then moves the
# pointer on to an empty part of the keyboard frame, which hides the
# mnemonic tip again: it would cover the row above.
click_cap()
{
    local x y
    read -r x y < <(echo "$CAPS" | awk -v k="$1" '$1 == k {
        print int((3720 + 60 + $2 + $4 / 2) / 15), int((1200 - 60 + $3 + $5 / 2) / 15) }')
    e2e_click "$x" "$y"
    read -r ox oy < <(e2e_origin)
    xdotool mousemove --sync $((ox + 300)) $((oy + 400))
}

# Start from the File menu; the run begins five seconds later.
start_run()
{
    E2E_RUN_STARTED=$(date +%s)
    file_item s
}

# Whether a target key shows lit in a fresh screenshot; sets LIT.
lit_now()
{
    e2e_shot "$E2E_WORK/target.png"
    LIT="$(lit_key "$E2E_WORK/target.png")"
    [ -n "$LIT" ]
}

# Waits for the target key to blink (up to 10 s after Start); sets LIT.
await_target()
{
    local left=$((10 - ($(date +%s) - E2E_RUN_STARTED)))
    [ "$left" -gt 0 ] || left=1
    e2e_until "$left" "no target key blinked within 10 s of Start" lit_now
}

# Wrong keys, then the blinking one (it blinks already: a few seconds for
# the picture).
press_keys()
{
    xdotool key --delay 40 Tab 1 2 q w space
    e2e_until 5 "the target key stopped blinking" lit_now
    xdotool key "$(key_name "$LIT")"
}

# Only the main window is on the screen: no error box, no other window.
only_main_window()
{
    local windows names=""
    windows="$(xdotool search --onlyvisible --name . 2>/dev/null || true)"
    if [ "$windows" != "$WID" ]; then
        for w in $windows; do
            names+="'$(xdotool getwindowname "$w" 2>/dev/null || true)' "
        done
        fail "windows on the screen: $names"
    fi
}

# Exit from the File menu; the program must end by itself with status 0.
exit_program()
{
    file_item x
    e2e_wait_exit 5
    e2e_reap
    [ "$E2E_STATUS" = 0 ] || fail "the program ended with status $E2E_STATUS: $(tail -n 5 "$E2E_WORK/program.log")"
}

# A short session over every sound channel and both files the program
# writes: a practice run with its countdown, during which a mnemonic is
# clicked and the recital started, wrong keys and the blinking one, then the
# error sound switched off and the news switch on through the menus; only
# the main window may be on the screen; Exit must end the program with
# status 0. Begins with the program started. A function session_end_hook,
# if defined, runs before the Exit.
practice_session()
{
    start_run
    click_cap 71   # G: its mnemonic
    options_item w # the recital: the countdown has not yet become a run
    await_target
    press_keys
    options_item c # error sound off: saved at once
    help_item x    # news switch on: saved at once
    if declare -F session_end_hook >/dev/null; then
        session_end_hook
    fi
    only_main_window
    exit_program
}

# What the settings file holds after a session that began with the settings
# of SESSION_START (the recital ticks the music item).
SESSION_START=(" 0" " 1" " 2" " 4" -1 -1 0 0)
SESSION_SETTINGS=" 0| 1| 2| 4|-1|0|-1|0"

# Opens the Options menu's total list and chooses its last item, 自定义.
choose_custom_total()
{
    e2e_bar_menu 75
    xdotool key m
    e2e_await_menus 2
    for _ in $(seq 17); do
        xdotool key Down
    done
    xdotool key Return
    e2e_await_menus 0
}

# A screenshot taken once the screen has stopped changing: two in a row alike.
steady_shot()
{
    local previous="$1.previous.png"
    e2e_shot "$previous"
    for _ in $(seq 50); do
        e2e_shot "$1"
        [ "$(compare -metric AE "$previous" "$1" null: 2>&1 || true)" = 0 ] && return 0
        mv "$1" "$previous"
    done
    fail "the screen did not settle for $1"
}

# Screenshots of the Options menu ($1-menu.png) and of the custom-total
# dialog ($1-dialog.png), the focus moved from its text field to a button so
# that no blinking cursor shows. $2: the settings file, written a moment after
# start; the first custom choice after that is taken without a question.
shoot_menu_and_dialog()
{
    e2e_until 5 "the settings were not written" test -f "$2"
    e2e_bar_menu 75
    steady_shot "$1-menu.png"
    xdotool key Escape
    e2e_await_menus 0
    choose_custom_total
    choose_custom_total
    e2e_until 5 "no custom-total dialog" eval \
        '[ -n "$(xdotool search --onlyvisible --name "^Kelvane\$" 2>/dev/null)" ]'
    xdotool key Tab
    steady_shot "$1-dialog.png"
    xdotool key Escape
    e2e_until 5 "the custom-total dialog did not close" eval \
        '[ -z "$(xdotool search --onlyvisible --name "^Kelvane\$" 2>/dev/null)" ]'
}
