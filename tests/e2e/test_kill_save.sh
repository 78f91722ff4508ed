#!/usr/bin/env bash
# The real program killed (SIGKILL) at a random moment while it saves its
# settings, round after round: a queue of menu choices keeps it saving about
# a hundred times a second, the kill comes 0-300 ms into it. After every kill
# the settings file is whole and is either the one before that choice or the
# one after it, and the next start reads it: its saves flip only the chosen
# line of exactly that file. A file left over from a save cut short
# is never the one the program reads, and the next start removes it.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

ROUNDS=30
SETTINGS="$E2E_FOLDER/$SETTINGS_REL"

# The settings lines with the error-sound tick (line 6) the other way.
flipped() { awk -F'|' -v OFS='|' '{ $6 = $6 == "-1" ? "0" : "-1"; print }' <<<"$1"; }

# Every line away from its default, so that a start that did not read the
# file would write something else.
write_settings "$SETTINGS" " 3" " 4" " 6" " 10" 0 -1 -1 -1

# One choice: the Options menu from the menu bar, its error-sound item by
# its access key. Queued sixty times over; the program works through them.
choices=()
for _ in $(seq 60); do
    choices+=(mousedown 1 mouseup 1 key --delay 0 c)
done

deadline=$((SECONDS + 45))
rounds=0 kept=0 replaced=0
while [ "$rounds" -lt "$ROUNDS" ] && [ "$SECONDS" -lt "$deadline" ]; do
    old="$(settings_lines "$SETTINGS")"
    new="$(flipped "$old")"
    e2e_mark_unread "$SETTINGS"
    e2e_start
    # The choices below must find the remembered ones applied.
    e2e_await_read "$SETTINGS"
    [ "$(settings_lines "$SETTINGS")" = "$old" ] || fail "round $rounds: the start changed the file"
    read -r ox oy < <(e2e_origin)
    xdotool mousemove $((ox + 75)) $((oy + 8)) "${choices[@]}"
    # Wait for the first save (a newer file takes the name), then check that
    # the start read this very file: the saves flip only the chosen line.
    written="$(stat -c %y "$SETTINGS")"
    for _ in $(seq 100); do
        [ "$(stat -c %y "$SETTINGS")" != "$written" ] && break
        sleep 0.01
    done
    [ "$(stat -c %y "$SETTINGS")" != "$written" ] || fail "round $rounds: no save within a second"
    got="$(settings_lines "$SETTINGS")"
    [ "$got" = "$old" ] || [ "$got" = "$new" ] || fail "round $rounds: after '$old' a save wrote '$got'"
    # The next save starts from here: old and new change places at each one.
    sleep "0.$(printf '%03d' $((RANDOM % 301)))"
    kill -9 "$E2E_PID"
    e2e_reap
    [ "$E2E_STATUS" = 137 ] || fail "round $rounds: the program ended with status $E2E_STATUS before the kill"

    settings_whole "$SETTINGS" || fail "round $rounds: the file is not whole: $(od -An -c "$SETTINGS")"
    got="$(settings_lines "$SETTINGS")"
    [ "$got" = "$old" ] || [ "$got" = "$new" ] || fail "round $rounds: the file reads '$got'"
    if [ "$got" = "$old" ]; then kept=$((kept + 1)); else replaced=$((replaced + 1)); fi
    rounds=$((rounds + 1))
done
[ "$rounds" -ge 10 ] || fail "only $rounds rounds in the time given"

# Whatever the kills left beside the file has another name.
others="$(find "$E2E_FOLDER/数据库" -mindepth 1 ! -name Kelvane -printf '%f ')"
e2e_log "$rounds kills: $kept left the file of the round's start, $replaced the flipped one; beside it: ${others:-nothing}"
[ -z "$(find "$E2E_FOLDER/数据库" -mindepth 1 ! -name 'Kelvane' ! -name 'Kelvane.??????')" ] ||
    fail "unexpected files in 数据库: $others"

# A last start with what the kills left, which removes the leftovers, and a
# proper Exit.
old="$(settings_lines "$SETTINGS")"
# One more, as a kill leaves it about once in 300 saves.
printf ' 1\r\n' >"$E2E_FOLDER/数据库/Kelvane.kLeFtO"
e2e_start
only_main_window
left="$(find "$E2E_FOLDER/数据库" -mindepth 1 ! -name Kelvane -printf '%f ')"
[ -z "$left" ] || fail "the start left beside the settings file: $left"
exit_program
[ "$(settings_lines "$SETTINGS")" = "$old" ] || fail "the last start changed the file"
e2e_done
