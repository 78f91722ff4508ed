#!/usr/bin/env bash
# The run history of the real program: the executable links no Qt SQL nor
# Qt Charts, and nothing of Qt SQL is mapped at start;
# a run stopped after wrong keys and the right one is in history.sqlite
# beside the settings file soon after, with the wrong keys against its
# target; a second run ended by Exit is written before the process ends; the
# file opens clean.
source "$(dirname "$0")/lib.sh" "$1"
source "$(dirname "$0")/keys.sh"
source "$(dirname "$0")/drive.sh"

DB="$E2E_FOLDER/数据库/history.sqlite"
query() { sqlite3 -readonly "$DB" "$1"; }
mapped() { grep -cE "$1" "/proc/$E2E_PID/maps" || true; }
runs_written() { [ -f "$DB" ] && [ "$(query 'SELECT COUNT(*) FROM runs' 2>/dev/null)" = "$1" ]; }

! ldd "$E2E_EXE" | grep -qE 'Qt6Sql|Qt6Charts' || fail "the executable links Qt SQL or Qt Charts"
e2e_start
[ "$(mapped 'libQt6Sql|libkelvane-history|libsqlite3')" = 0 ] ||
    fail "mapped at start: $(grep -E 'Sql|history|sqlite' "/proc/$E2E_PID/maps" | awk '{print $6}' | sort -u)"
[ ! -e "$DB" ] || fail "a history file before any run"

# First run: two wrong keys, then the blinking one; 停止.
start_run
await_target
# The same key in two pictures in a row: the first may still show the
# countdown's last frame; a picture taken while the key blinks dark keeps
# the one seen before.
steady_target() { local seen="$LIT"; lit_now || { LIT="$seen"; return 1; }; [ "$LIT" = "$seen" ]; }
e2e_until 10 "the target key did not hold still" steady_target
target="$LIT"
wrong_keys=()
for key in 81 87 69; do # Q W E
    [ "$key" = "$target" ] || wrong_keys+=("$key")
done
wrong_keys=("${wrong_keys[@]:0:2}")
xdotool key --delay 40 "$(key_name "${wrong_keys[0]}")" "$(key_name "${wrong_keys[1]}")"
e2e_until 5 "the target key stopped blinking" lit_now
[ "$LIT" = "$target" ] || fail "the target moved from $target to $LIT after wrong keys"
xdotool key "$(key_name "$target")"
file_item c
e2e_until 10 "the stopped run was not written" runs_written 1
[ "$(mapped 'libQt6Sql')" -gt 0 ] || fail "Qt SQL not mapped after a run was recorded"
[ "$(query 'SELECT ended_by FROM runs')" = stop ] || fail "ended_by: $(query 'SELECT ended_by FROM runs')"
[ "$(query 'PRAGMA journal_mode')" = wal ] || fail "journal_mode: $(query 'PRAGMA journal_mode')"
# In this style a target's code is its key's: the capital letter or digit.
row="$(query "SELECT shown, hits, misses, reaction_count FROM key_stats WHERE target = $target")"
case "$row" in
"1|1|2|1") ;;
# The same key drawn again after the hit: the Alt press that opens the File
# menu is then a wrong key against it too.
"2|1|3|1") wrong_keys+=(18) ;;
*) fail "the target $target: shown|hits|misses|reactions '$row'; all: $(query 'SELECT * FROM key_stats')" ;;
esac
wrong="$(query "SELECT group_concat(pressed || 'x' || times) FROM (SELECT * FROM wrong_keys WHERE target = $target ORDER BY pressed)")"
expected="$(printf '%s\n' "${wrong_keys[@]}" | sort -n | awk '{ printf "%s%sx1", (NR > 1 ? "," : ""), $1 }')"
[ "$wrong" = "$expected" ] || fail "wrong keys of $target: $wrong, not $expected"
[ "$(query 'SELECT hits FROM runs')" = 1 ] || fail "runs: hits $(query 'SELECT hits FROM runs')"

# Second run: the blinking key, then Exit during the run: written at exit.
start_run
await_target
xdotool key "$(key_name "$LIT")"
exit_program
runs_written 2 || fail "the run ended by Exit is not in the file: $(query 'SELECT id, ended_by FROM runs')"
[ "$(query 'SELECT ended_by FROM runs WHERE id = 2')" = exit ] || fail "ended_by: $(query 'SELECT ended_by FROM runs WHERE id = 2')"
[ "$(query 'PRAGMA integrity_check')" = ok ] || fail "integrity_check: $(query 'PRAGMA integrity_check')"
[ "$(query 'PRAGMA user_version')" = 4 ] || fail "user_version: $(query 'PRAGMA user_version')"
e2e_log "two runs written: $(query "SELECT group_concat(ended_by || ' ' || hits || '/' || count, ', ') FROM runs")"
