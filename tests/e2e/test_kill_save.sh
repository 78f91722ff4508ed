#!/usr/bin/env bash
# The real program killed (SIGKILL) at a random moment while it saves its
# settings, round after round: a queue of menu choices keeps it saving about
# a hundred times a second, the kill comes 0-300 ms into it. After every kill
# the settings file is whole and is either the one before that choice or the
# one after it, and the next start reads it: its saves flip only the chosen
# line of exactly that file. A file left over from a save cut short
# is never the one the program reads, and the next start removes it.
# Then the same where the file is written in place (the file writable, its
# folder not): no kill may leave it empty or short.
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

# Whether the file has fewer than eight whole lines (or is empty).
is_short() { [ "$(grep -c $'\r$' "$1")" -lt 8 ]; }
# The first eight lines of the file, as the program reads them.
first_lines() { head -c 4096 "$1" | tr '\r' '\n' | grep -v '^$' | head -n 8 | paste -sd '|'; }

# $1 rounds at most, $2 seconds at most, $3 "whole" where every save is a
# whole file renamed into place, "in-place" where the file is written over;
# the rest is the command the program starts under. Sets rounds, kept,
# replaced and short (the empty or short files seen after a save or a kill).
kill_rounds()
{
    local limit="$1" deadline=$((SECONDS + $2)) mode="$3" old new got written attempt
    shift 3
    rounds=0 kept=0 replaced=0 short=0
    while [ "$rounds" -lt "$limit" ] && [ "$SECONDS" -lt "$deadline" ]; do
        old="$(settings_lines "$SETTINGS")"
        new="$(flipped "$old")"
        e2e_mark_unread "$SETTINGS"
        e2e_start "$@"
        # The choices below must find the remembered ones applied.
        e2e_await_read "$SETTINGS"
        [ "$(settings_lines "$SETTINGS")" = "$old" ] || fail "round $rounds: the start changed the file"
        read -r ox oy < <(e2e_origin)
        # Wait for the first save (a newer file takes the name), then check that
        # the start read this very file: the saves flip only the chosen line.
        # (On a busy machine the first queue is now and then lost before the
        # menu comes up: then it is sent once more.)
        written="$(stat -c %y "$SETTINGS")"
        for attempt in 1 2; do
            xdotool mousemove $((ox + 75)) $((oy + 8)) "${choices[@]}"
            for _ in $(seq 300); do
                [ "$(stat -c %y "$SETTINGS")" != "$written" ] && break
                sleep 0.01
            done
            [ "$(stat -c %y "$SETTINGS")" != "$written" ] && break
            e2e_log "round $rounds: no save within three seconds of the choices${attempt/2/, again}"
        done
        [ "$(stat -c %y "$SETTINGS")" != "$written" ] || fail "round $rounds: no save"
        if is_short "$SETTINGS"; then
            short=$((short + 1))
            e2e_log "round $rounds: an empty or short file between two saves"
        else
            # Written in place, the file is read here while the save may still
            # be writing it: what it holds once written is what counts.
            for _ in $(seq 100); do
                got="$(first_lines "$SETTINGS")"
                { [ "$got" = "$old" ] || [ "$got" = "$new" ]; } && break
                sleep 0.01
            done
            [ "$got" = "$old" ] || [ "$got" = "$new" ] || fail "round $rounds: after '$old' a save wrote '$got'"
        fi
        # The next save starts from here: old and new change places at each one.
        sleep "0.$(printf '%03d' $((RANDOM % 301)))"
        kill -9 "$E2E_PID"
        e2e_reap
        [ "$E2E_STATUS" = 137 ] || fail "round $rounds: the program ended with status $E2E_STATUS before the kill"

        if is_short "$SETTINGS"; then
            short=$((short + 1))
            e2e_log "round $rounds: an empty or short file: $(od -An -c "$SETTINGS" | tr -s ' ' | head -c 200)"
            write_settings "$SETTINGS" $(tr '|' ' ' <<<"$old")
        elif [ "$mode" = whole ]; then
            settings_whole "$SETTINGS" || fail "round $rounds: the file is not whole: $(od -An -c "$SETTINGS")"
        fi
        # Written in place, a kill between the new bytes and the cut to their
        # length leaves the old file's last bytes after the eight new lines.
        got="$(first_lines "$SETTINGS")"
        [ "$got" = "$old" ] || [ "$got" = "$new" ] || fail "round $rounds: the file reads '$got'"
        if [ "$got" = "$old" ]; then kept=$((kept + 1)); else replaced=$((replaced + 1)); fi
        rounds=$((rounds + 1))
    done
    [ "$rounds" -ge 10 ] || fail "only $rounds rounds in the time given"
}

kill_rounds "$ROUNDS" 45 whole
[ "$short" = 0 ] || fail "$short empty or short files in $rounds rounds"

# Whatever the kills left beside the file has another name.
others="$(find "$E2E_FOLDER/数据库" -mindepth 1 ! -name Kelvane -printf '%f ')"
e2e_log "$rounds kills: $kept left the file of the round's start, $replaced the flipped one; beside it: ${others:-nothing}"
[ -z "$(find "$E2E_FOLDER/数据库" -mindepth 1 ! -name 'Kelvane' ! -name 'Kelvane.??????')" ] ||
    fail "unexpected files in 数据库: $others"

# Written in place: the folder may not be written (which holds only for a
# user other than root, so the program runs as such a user), the file may.
e2e_log "written in place"
in_place_user=()
if [ "$(id -u)" = 0 ]; then
    id kelvane-e2e >/dev/null 2>&1 || useradd -M -s /usr/sbin/nologin kelvane-e2e
    chmod 755 "$E2E_WORK"
    mkdir -p -m 700 "$E2E_WORK/user-runtime"
    chown -R kelvane-e2e "$E2E_WORK/user-runtime" "$E2E_FOLDER"
    # setpriv runs the program itself in its place, so the kill reaches it.
    in_place_user=(setpriv --reuid=kelvane-e2e --regid=kelvane-e2e --clear-groups
        env XDG_RUNTIME_DIR="$E2E_WORK/user-runtime")
fi
inode="$(stat -c %i "$SETTINGS")"
chmod a-w "$E2E_FOLDER/数据库"
kill_rounds 20 60 in-place "${in_place_user[@]}"
chmod u+w "$E2E_FOLDER/数据库"
[ "$(stat -c %i "$SETTINGS")" = "$inode" ] || fail "the file was replaced, not written in place"
e2e_log "$rounds kills in place: $kept left the file of the round's start, $replaced the flipped one; empty or short files seen: $short"
[ "$short" = 0 ] || fail "$short empty or short files in $rounds rounds"
settings_whole "$SETTINGS" || write_settings "$SETTINGS" $(first_lines "$SETTINGS" | tr '|' ' ')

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
